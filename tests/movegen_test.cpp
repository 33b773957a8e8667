#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/tables.h"
#include "board_check.h"
#include "movegen_helpers.h"
#include "search/search.h"

namespace {

using G = Global;
constexpr int WP = G::PIECE_PAWN, WN = G::PIECE_KNIGHT, WR = G::PIECE_ROOK, WK = G::PIECE_KING;
constexpr int BP = pieceCode(G::COLOUR_BLACK, WP), BN = pieceCode(G::COLOUR_BLACK, WN),
              BB = pieceCode(G::COLOUR_BLACK, G::PIECE_BISHOP), BR = pieceCode(G::COLOUR_BLACK, WR),
              BQ = pieceCode(G::COLOUR_BLACK, G::PIECE_QUEEN), BK = pieceCode(G::COLOUR_BLACK, WK);

// History counters are process-wide; every test leaves them empty.
class MoveGenTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& row : Engine::Hist) row.fill(0);
        for (auto& row : Engine::Hist2) row.fill(0);
    }
    MoveList list{};
};

int32_t find(const std::vector<int32_t>& moves, const char* squares) {
    for (int32_t m : moves)
        if (MoveFunctions::getFrom(m) == sq(squares) && MoveFunctions::getTo(m) == sq(squares + 2)) return m;
    return 0;
}

TEST_F(MoveGenTest, StartPositionQuietMovesKeepGenerationOrder) {
    // A new game lists each kind's men in ascending squares (a FEN lists them
    // as it reads them, h to a).
    ensureStartUp();
    Board::getInstance().newGame();
    EXPECT_EQ(engine().getCaptures(-1, list), 0);
    ASSERT_EQ(engine().getMoves(-1, list, 0), 20);
    std::vector<int32_t> expected;
    for (char f = 'a'; f <= 'h'; ++f)
        expected.push_back(mv((std::string{f, '2', f, '3'}).c_str(), WP, -1, G::ORDINARY_MOVE));
    for (char f = 'a'; f <= 'h'; ++f)
        expected.push_back(mv((std::string{f, '2', f, '4'}).c_str(), WP, -1, G::DOUBLE_PAWN));
    for (const char* k : {"b1a3", "b1c3", "g1f3", "g1h3"}) expected.push_back(mv(k, WN, -1, G::ORDINARY_MOVE));
    EXPECT_EQ(firstOf(list, 20), expected) << moveNames(firstOf(list, 20));

    // Black's order: pushes, then knights; nothing else can move.
    ASSERT_EQ(engine().getMoves(1, list, 0), 20);
    EXPECT_EQ(list[0], mv("a7a6", BP, -1, G::ORDINARY_MOVE));
    EXPECT_EQ(list[8], mv("a7a5", BP, -1, G::DOUBLE_PAWN));
    EXPECT_EQ(list[16], mv("b8a6", BN, -1, G::ORDINARY_MOVE));
    EXPECT_EQ(list[19], mv("g8h6", BN, -1, G::ORDINARY_MOVE));
}

// One capture of every kind, with the default piece values: generation order
// is knights, king, pawn captures (toward a, then toward h), promotion
// pushes; the sort orders them by key.
TEST_F(MoveGenTest, CaptureKeysOrderTheCaptureList) {
    setFen("r6k/1P6/8/3q1pP1/2P2N2/8/3r4/4K3 w - f6 0 1");
    ASSERT_EQ(engine().getCaptures(-1, list), 6);
    const std::vector<int32_t> expected = {
        mv("g5f6", WP, -1, G::EN_PASSANT_CAP),   // 100 + 4
        mv("e1d2", WK, BR, G::ORDINARY_CAPTURE), // 500 + 0
        mv("b7b8", WP, -1, G::PROMO_Q),          // 700
        mv("f4d5", WN, BQ, G::ORDINARY_CAPTURE), // 900 + 3
        mv("c4d5", WP, BQ, G::ORDINARY_CAPTURE), // 900 + 4
        mv("b7a8", WP, BR, G::PROMO_Q),          // 500 + 700
    };
    EXPECT_EQ(firstOf(list, 6), expected) << moveNames(firstOf(list, 6));
}

TEST_F(MoveGenTest, CaptureMoveTypesFollowTheCastleRights) {
    struct Case {
        const char* fen;
        int32_t move;
        int wCastle; // -1: as the FEN gives it
    };
    const Case cases[] = {
        // Knight takes the rook on h8 while black keeps a right: the right goes.
        {"4kb1r/8/6N1/3p4/8/2N5/8/4K3 w k - 0 1", mv("g6h8", WN, BR, G::CAPTURE_ROOK_LOSE_CASTLE), -1},
        {"4kb1r/8/6N1/3p4/8/2N5/8/4K3 w k - 0 1", mv("g6f8", WN, BB, G::ORDINARY_CAPTURE), -1},
        {"4kb1r/8/6N1/3p4/8/2N5/8/4K3 w k - 0 1", mv("c3d5", WN, BP, G::ORDINARY_CAPTURE), -1},
        {"4kb1r/8/6N1/3p4/8/2N5/8/4K3 w - - 0 1", mv("g6h8", WN, BR, G::ORDINARY_CAPTURE), -1},
        // King captures lose the rights, unless already castled.
        {"4k3/8/8/8/8/8/3n4/R3K2R w KQ - 0 1", mv("e1d2", WK, BN, G::MOVE_KING_LOSE_CASTLE), -1},
        {"4k3/8/8/8/8/8/3n4/R3K2R w KQ - 0 1", mv("e1d2", WK, BN, G::ORDINARY_CAPTURE), G::CASTLED},
        // A rook capture from any square while a right is kept.
        {"4k3/8/8/3p4/8/8/8/R2RK2R w Q - 0 1", mv("d1d5", WR, BP, G::MOVE_ROOK_LOSE_CASTLE), -1},
    };
    for (const auto& c : cases) {
        Board& b = setFen(c.fen);
        if (c.wCastle >= 0) b.wCastle = c.wCastle;
        const int32_t n = engine().getCaptures(-1, list);
        const auto moves = firstOf(list, n);
        EXPECT_NE(std::find(moves.begin(), moves.end(), c.move), moves.end())
            << c.fen << " lacks " << moveName(c.move) << " in " << moveNames(moves);
    }
}

TEST_F(MoveGenTest, QuietMoveTypesFollowTheCastleRights) {
    // White keeps the queen-side right only; d1 is occupied, so no castling.
    setFen("4k3/8/8/3p4/8/8/8/R2RK2R w Q - 0 1");
    const int32_t n = engine().getMoves(-1, list, 0);
    const auto moves = firstOf(list, n);
    const std::pair<const char*, int> types[] = {
        {"a1b1", G::MOVE_ROOK_LOSE_CASTLE}, {"a1a5", G::MOVE_ROOK_LOSE_CASTLE},
        {"d1d2", G::ORDINARY_MOVE},         {"h1h5", G::ORDINARY_MOVE},
        {"h1g1", G::ORDINARY_MOVE},         {"e1f2", G::MOVE_KING_LOSE_CASTLE},
    };
    for (const auto& [squares, type] : types) {
        const int32_t m = find(moves, squares);
        ASSERT_NE(m, 0) << squares;
        EXPECT_EQ(MoveFunctions::moveType(m), type) << squares;
    }
    for (int32_t m : moves) EXPECT_NE(MoveFunctions::moveType(m), G::LONG_CASTLE) << moveName(m);
}

TEST_F(MoveGenTest, CastlingLooksAtRightsTableAndCrossedSquaresOnly) {
    struct Case {
        const char* fen;
        int side;
        std::vector<std::string> castles; // the castling moves generated
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", -1, {"e1c1", "e1g1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 1, {"e8c8", "e8g8"}},
        // The king's own square is not looked at: a checked king still castles.
        {"k3r3/8/8/8/8/8/8/4K2R w K - 0 1", -1, {"e1g1"}},
        // Crossing an attacked square (f1, then d8) forbids it; b1 may be attacked.
        {"1r3r1k/7p/8/8/8/8/8/R3K2R w KQ - 0 1", -1, {"e1c1"}},
        {"r3k2r/8/8/8/8/8/8/3RK2R b kq - 0 1", 1, {"e8g8"}},
        // A piece on b1 blocks the queen side; rights decide the rest.
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", -1, {"e1g1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", -1, {"e1c1"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1", 1, {"e8g8"}},
    };
    for (const auto& c : cases) {
        setFen(c.fen);
        const int32_t n = engine().getMoves(c.side, list, 0);
        std::vector<std::string> castles;
        for (int32_t i = 0; i < n; ++i) {
            const int type = MoveFunctions::moveType(list[i]);
            if (type == G::SHORT_CASTLE || type == G::LONG_CASTLE)
                castles.push_back(moveName(list[i]).substr(0, 4));
        }
        EXPECT_EQ(castles, c.castles) << c.fen;
    }
}

TEST_F(MoveGenTest, QuietKeysComeFromTheMoversHistory) {
    setFen("4k2r/8/8/8/8/8/8/4K3 b k - 0 1");
    Engine::Hist[sq("e8")][sq("g8")] = 7;  // black's table: the castle goes last
    Engine::Hist2[sq("h8")][sq("h1")] = 99; // white's table is not black's
    const int32_t n = engine().getMoves(1, list, 0);
    ASSERT_GT(n, 1);
    EXPECT_EQ(list[n - 1], mv("e8g8", BK, -1, G::SHORT_CASTLE));
    EXPECT_EQ(Engine::moveOrder[n - 1], 7);
    EXPECT_EQ(Engine::moveOrder[n - 2], 0);

    // A negative counter sorts its move to the front.
    Engine::Hist[sq("h8")][sq("h2")] = -3;
    engine().getMoves(1, list, 0);
    EXPECT_EQ(list[0], mv("h8h2", BR, -1, G::MOVE_ROOK_LOSE_CASTLE));
}

TEST_F(MoveGenTest, AllMovesKeepCapturesBelowQuietMoves) {
    // A quiet move with a history far above any capture key still comes
    // behind every capture.
    setFen("4k3/8/8/3p4/4P3/8/8/4K2R w K - 0 1");
    Engine::Hist2[sq("h1")][sq("h7")] = 30000;
    const int32_t c = engine().getCaptures(-1, list);
    const int32_t n = engine().GetAllMoves(-1, list);
    ASSERT_EQ(c, 1);
    EXPECT_EQ(list[0], mv("e4d5", WP, BP, G::ORDINARY_CAPTURE));
    for (int32_t i = c; i < n; ++i)
        EXPECT_EQ((list[i] >> 16) & 15, 0) << "quiet segment holds a capture: " << moveName(list[i]);
    EXPECT_EQ(list[n - 1], mv("h1h7", WR, -1, G::MOVE_ROOK_LOSE_CASTLE));
}

TEST_F(MoveGenTest, NoUnderPromotionAndNoBlockedPromotionPush) {
    setFen("3n2k1/3P4/8/8/8/8/8/4K3 w - - 0 1");
    // d7 cannot push (d8 occupied) and captures nothing; no en passant is set.
    EXPECT_EQ(engine().getCaptures(-1, list), 0);
    setFen("2n3k1/3P4/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_EQ(engine().getCaptures(-1, list), 2);
    EXPECT_EQ(list[0], mv("d7d8", WP, -1, G::PROMO_Q));
    EXPECT_EQ(list[1], mv("d7c8", WP, BN, G::PROMO_Q));
}

// The legal list is the candidate list in its order, less the moves that
// leave the king attacked: the moves a filter of every pseudo-legal move
// keeps.
TEST_F(MoveGenTest, LegalMovesAreTheCandidatesThatKeepTheKingSafeInTheirOrder) {
    struct Case {
        const char* fen;
        size_t dropped;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        // The knight is pinned to its king.
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", 6},
        // Taking en passant would open the rank to the rook.
        {"8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", 1},
        // The king may not step onto the rook's file.
        {"r3k2r/8/8/8/8/8/8/R3KR2 b kq - 0 1", 2},
        // In check: the evasions, legal already.
        {"4k3/8/8/b7/8/8/8/4K2R w - - 0 1", 0},
    };
    for (const auto& c : cases) {
        setFen(c.fen);
        const int side = Board::getInstance().getTurn();
        MoveList candidates;
        const auto all = firstOf(candidates, engine().candidateMoves(side, candidates));
        const auto legal = firstOf(list, engine().legalMoves(side, list));
        auto reference = legalByFiltering();
        std::sort(reference.begin(), reference.end());
        std::vector<int32_t> expected;
        for (int32_t m : all)
            if (std::binary_search(reference.begin(), reference.end(), m)) expected.push_back(m);
        EXPECT_EQ(legal, expected) << c.fen << "\n got      " << moveNames(legal) << "\n expected "
                                   << moveNames(expected);
        EXPECT_EQ(all.size() - legal.size(), c.dropped) << c.fen;
    }
}

struct SortCase {
    std::vector<int32_t> keys;
    std::vector<int> order; // original indices after the sort
};

// Moves carry their original index, so the order shows stability.
void runSort(const SortCase& c, void (*sort)(int32_t, int32_t, MoveList&), int32_t start) {
    MoveList moves{};
    const int32_t end = start + static_cast<int32_t>(c.keys.size());
    for (int32_t i = 0; i < end; ++i) {
        moves[i] = 1000 + i;
        Engine::moveOrder[i] = i < start ? -99 : c.keys[i - start];
    }
    sort(start, end, moves);
    for (int32_t i = 0; i < start; ++i) EXPECT_EQ(moves[i], 1000 + i) << "entry before start moved";
    for (size_t i = 0; i < c.order.size(); ++i) {
        EXPECT_EQ(moves[start + i], 1000 + start + c.order[i]) << "position " << i;
        EXPECT_EQ(Engine::moveOrder[start + i], c.keys[c.order[i]]) << "key left its move";
    }
}

TEST(MoveSorts, AreStableAndAscending) {
    const SortCase cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{3, 1, 2}, {1, 2, 0}},
        {{0, 0, 0, 0}, {0, 1, 2, 3}},
        {{2, 1, 2, 1, 0}, {4, 1, 3, 0, 2}},
        {{-5, 700, 104, 104, -5, 1200}, {0, 4, 2, 3, 1, 5}},
        {{9, 8, 7, 6, 5}, {4, 3, 2, 1, 0}},
    };
    for (int32_t start : {0, 3}) {
        for (const auto& c : cases) {
            runSort(c, Engine::sortMoves, start);
            runSort(c, Engine::sortCaps, start);
        }
    }
}

TEST(MoveSorts, ScoreSortLeavesTheKeyArrayAlone) {
    MoveList moves{};
    std::array<int32_t, MAX_MOVES> scores{};
    const std::vector<int32_t> given = {40, -10, 40, 5};
    for (int32_t i = 0; i < 4; ++i) {
        moves[i] = 1000 + i;
        scores[i] = given[i];
        Engine::moveOrder[i] = 77;
    }
    Engine::sortMoves(0, 4, moves, scores);
    EXPECT_EQ(std::vector<int32_t>(moves.begin(), moves.begin() + 4), (std::vector<int32_t>{1001, 1003, 1000, 1002}));
    EXPECT_EQ(std::vector<int32_t>(scores.begin(), scores.begin() + 4), (std::vector<int32_t>{-10, 5, 40, 40}));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Engine::moveOrder[i], 77);
}

} // namespace
