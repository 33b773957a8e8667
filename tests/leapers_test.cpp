/*
 * Compares the knight, king, pawn, castling and distance lookups with answers worked out in the
 * test itself. Expected sets are 64-bit boards, built from square names or from coordinate
 * offsets, with a1 as bit 0 and h8 as bit 63. The table tests need just the start-up that the
 * fixture runs. The two pawn-move tests first place men on the shared Board, because those results
 * depend on occupancy and on the en passant fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "board/board.h"
#include "board/movehelper.h"
#include "board_check.h"

namespace {

// ORs one bit per name, so a repeated name changes nothing and an empty list gives 0.
uint64_t squares(std::initializer_list<const char*> names) {
    uint64_t b = 0;
    for (const char* n : names) b |= bitOf(n);
    return b;
}

// Every square at a (file, rank) offset the predicate accepts, by coordinates.
template <typename Pred>
uint64_t byOffset(int sq, Pred accept) {
    uint64_t b = 0;
    for (int t = 0; t < 64; ++t) {
        // File and rank distances are taken separately, so a step that wraps from the h-file to
        // the a-file shows up as df 7 and no leaper predicate accepts it.
        int df = std::abs(fileOf(t) - fileOf(sq)), dr = std::abs(rankOf(t) - rankOf(sq));
        if (accept(df, dr)) b |= 1ULL << t;
    }
    return b;
}

class LeapersTest : public ::testing::Test {
protected:
    void SetUp() override { ensureStartUp(); }
    Board& b = Board::getInstance();
};

TEST_F(LeapersTest, KnightAndKingTablesNeverWrapAcrossTheEdge) {
    for (int sq = 0; sq < 64; ++sq) {
        EXPECT_EQ(Board::getKnightMoves(sq),
                  byOffset(sq, [](int df, int dr) { return (df == 1 && dr == 2) || (df == 2 && dr == 1); }))
            << sq;
        // The df + dr > 0 term drops the king's own square, which would otherwise pass with both
        // distances 0.
        EXPECT_EQ(MoveHelper::getKingPosition(sq),
                  byOffset(sq, [](int df, int dr) { return df <= 1 && dr <= 1 && df + dr > 0; }))
            << sq;
    }
    EXPECT_EQ(Board::getKnightMoves(squareOf("a1")), squares({"b3", "c2"}));
    EXPECT_EQ(Board::getKnightMoves(squareOf("h8")), squares({"g6", "f7"}));
    EXPECT_EQ(Board::getKnightMoves(squareOf("e4")),
              squares({"d6", "f6", "c5", "g5", "c3", "g3", "d2", "f2"}));
    EXPECT_EQ(MoveHelper::getKingPosition(squareOf("a1")), squares({"a2", "b1", "b2"}));
    EXPECT_EQ(MoveHelper::getKingPosition(squareOf("h8")), squares({"g8", "g7", "h7"}));
}

TEST_F(LeapersTest, PawnTables) {
    // The four sets depend on the square alone, not on any men. A push set includes the double
    // step just from the colour's own starting rank: e2 gives White e3 and e4 but Black only e1.
    struct Case {
        const char* sq;
        uint64_t whitePush, whiteAttack, blackPush, blackAttack;
    } cases[] = {
        {"a1", squares({"a2"}), squares({"b2"}), 0, 0}, // no pawn stands there, yet a push
        {"e2", squares({"e3", "e4"}), squares({"d3", "f3"}), squares({"e1"}), squares({"d1", "f1"})},
        {"a2", squares({"a3", "a4"}), squares({"b3"}), squares({"a1"}), squares({"b1"})},
        {"h2", squares({"h3", "h4"}), squares({"g3"}), squares({"h1"}), squares({"g1"})},
        {"d5", squares({"d6"}), squares({"c6", "e6"}), squares({"d4"}), squares({"c4", "e4"})},
        {"e7", squares({"e8"}), squares({"d8", "f8"}), squares({"e6", "e5"}), squares({"d6", "f6"})},
        {"h7", squares({"h8"}), squares({"g8"}), squares({"h6", "h5"}), squares({"g6"})},
        {"e8", 0, 0, 0, squares({"d7", "f7"})},
    };
    for (const auto& c : cases) {
        const int sq = squareOf(c.sq);
        EXPECT_EQ(Board::WhitePawnMoveBoard[sq], c.whitePush) << c.sq;
        EXPECT_EQ(Board::getWPawnAttack(sq), c.whiteAttack) << c.sq;
        EXPECT_EQ(Board::BlackPawnMoveBoard[sq], c.blackPush) << c.sq;
        EXPECT_EQ(Board::getBPawnAttack(sq), c.blackAttack) << c.sq;
    }
}

TEST_F(LeapersTest, WhitePawnMovesInThePosition) {
    b.newGame();
    EXPECT_EQ(b.getWPawnMoves(squareOf("e2")), squares({"e3", "e4"}));
    // A man on the far square takes away the double step and leaves e3; the man then put on e3
    // leaves no push at all.
    b.setBoard(squareOf("e4"), man::BN);
    EXPECT_EQ(b.getWPawnMoves(squareOf("e2")), squares({"e3"}));
    b.setBoard(squareOf("e3"), man::WN);
    EXPECT_EQ(b.getWPawnMoves(squareOf("e2")), 0u);

    // Captures take black men only, the king too; en passant onto d6.
    placeMenOnEmptyBoard({{"e5", man::WP}, {"d5", man::BP}, {"f6", man::BK}, {"e6", man::WN}});
    // passantB names the square behind a black pawn that has just moved two steps. d6 itself is
    // empty here, so this field alone brings it into the result, while the own knight on e6 blocks
    // the push.
    b.passantB = squareOf("d6");
    EXPECT_EQ(b.getWPawnMoves(squareOf("e5")), squares({"d6", "f6"}));
    placeMenOnEmptyBoard({{"e5", man::WP}, {"d6", man::WN}, {"f6", man::BR}});
    // d6 now holds an own knight and drops out; e6 is an empty push square and f6 a capture.
    EXPECT_EQ(b.getWPawnMoves(squareOf("e5")), squares({"e6", "f6"}));
    // A rank-1 square keeps its single push when the square ahead is empty.
    placeMenOnEmptyBoard({{"c1", man::WP}});
    EXPECT_EQ(b.getWPawnMoves(squareOf("c1")), squares({"c2"}));
}

TEST_F(LeapersTest, BlackPawnMovesInThePosition) {
    b.newGame();
    EXPECT_EQ(b.getBPawnMoves(squareOf("d7")), squares({"d6", "d5"}));
    b.setBoard(squareOf("d5"), man::WN);
    EXPECT_EQ(b.getBPawnMoves(squareOf("d7")), squares({"d6"}));
    b.setBoard(squareOf("d6"), man::BN);
    EXPECT_EQ(b.getBPawnMoves(squareOf("d7")), 0u);

    placeMenOnEmptyBoard({{"d4", man::BP}, {"e4", man::WP}, {"c3", man::WK}, {"d3", man::BN}});
    // The mirror case: e3 lies behind the white pawn on e4, and the black knight on d3 stops the
    // push.
    b.passantW = squareOf("e3");
    EXPECT_EQ(b.getBPawnMoves(squareOf("d4")), squares({"c3", "e3"}));
    placeMenOnEmptyBoard({{"a2", man::BP}, {"b1", man::WQ}});
    EXPECT_EQ(b.getBPawnMoves(squareOf("a2")), squares({"a1", "b1"}));
}

// The argument is the first-rank byte, a1 as bit 0 and h1 as bit 7. 0x91 is a1, e1 and h1, giving
// 0x44, the king targets c1 and g1. 0x13 adds b1 to a1 and e1 and gives nothing: b1 must be empty
// for the long side although the king never crosses it.
TEST_F(LeapersTest, CastlingLookupReadsFirstRankOccupancy) {
    const struct {
        int occupancy;
        uint64_t targets;
    } cases[] = {
        {0x90, 0x40}, {0x91, 0x44}, {0x11, 0x04}, {0xF1, 0x04}, {0x9F, 0x40}, {0x8F, 0x00},
        {0xB0, 0x00}, {0xD0, 0x00}, {0x13, 0x00}, {0x15, 0x00}, {0x19, 0x00}, {0x00, 0x00},
        {0xFF, 0x00}, {0x10, 0x00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveHelper::getKingCastle(c.occupancy), c.targets) << std::hex << c.occupancy;
}

// The distance is the larger of the file and rank differences: b1 to g3 is 5 files and 2 ranks, so
// 5. Both argument orders are checked because the result must be symmetric.
TEST_F(LeapersTest, DistanceCountsKingSteps) {
    const struct {
        const char *a, *b;
        int steps;
    } cases[] = {{"a1", "h8", 7}, {"e4", "e4", 0}, {"b1", "g3", 5}, {"a8", "h1", 7},
                 {"e4", "e8", 4}, {"c2", "d1", 1}, {"h1", "a1", 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Board::getDistance(squareOf(c.a), squareOf(c.b)), c.steps) << c.a << c.b;
        EXPECT_EQ(Board::getDistance(squareOf(c.b), squareOf(c.a)), c.steps) << c.b << c.a;
    }
}

} // namespace
