/*
 * Checks the rook, bishop and queen lookups against a slow walk along each ray. A check writes an
 * occupancy straight into the shared board's bitboard and then calls the lookups, which take just
 * a square and read the occupancy from there. That puts the bitboard out of step with the rest of
 * the board, so the fixture starts a new game after each test. Further tests look at the masks,
 * the row widths and the stored entries behind the lookups.
 */
#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <random>

#include "board/board.h"
#include "board_check.h"

namespace {

// Attack set by walking each ray square by square, for the cross-check.
uint64_t walkRays(int sq, uint64_t occupancy, std::initializer_list<std::pair<int, int>> dirs) {
    uint64_t attacks = 0;
    for (auto [df, dr] : dirs) {
        // The walk starts one step away, so the square itself is never in the set, and it ends
        // when either coordinate leaves 0 to 7.
        for (int f = fileOf(sq) + df, r = rankOf(sq) + dr; f >= 0 && f < 8 && r >= 0 && r < 8;
             f += df, r += dr) {
            attacks |= 1ULL << (r * 8 + f);
            // The square is added before this test, so the first man met is part of the attack set
            // whatever its colour.
            if (occupancy & (1ULL << (r * 8 + f))) break;
        }
    }
    return attacks;
}
uint64_t rookByWalk(int sq, uint64_t occ) { return walkRays(sq, occ, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}); }
uint64_t bishopByWalk(int sq, uint64_t occ) { return walkRays(sq, occ, {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}); }

uint64_t squares(std::initializer_list<const char*> names) {
    uint64_t b = 0;
    for (const char* n : names) b |= bitOf(n);
    return b;
}

class MagicsTest : public ::testing::Test {
protected:
    void SetUp() override { ensureStartUp(); }
    void TearDown() override { b.newGame(); } // the tests write bitboard directly

    // Checks the three lookups on sq against the ray walk for one occupancy.
    void expectLookupsMatch(int sq, uint64_t occupancy) {
        b.bitboard = occupancy;
        const uint64_t rook = rookByWalk(sq, occupancy), bishop = bishopByWalk(sq, occupancy);
        // A failed ASSERT leaves just this helper, not the calling test, which is why the loops
        // below ask HasFatalFailure.
        ASSERT_EQ(b.getMagicRookMoves(sq), rook) << "square " << sq << " occupancy " << std::hex << occupancy;
        ASSERT_EQ(b.getMagicBishopMoves(sq), bishop) << "square " << sq << " occupancy " << std::hex << occupancy;
        ASSERT_EQ(b.getQueenMoves(sq), rook | bishop) << "square " << sq << " occupancy " << std::hex << occupancy;
    }
    Board& b = Board::getInstance();
};

// Every subset of every mask, so every row entry is reached; the men outside
// the mask (edges, the square itself, other lines) must not change anything.
TEST_F(MagicsTest, EveryMaskSubsetMatchesTheRayWalk) {
    // The fixed seed gives the same occupancies on each run, so a failure can be repeated.
    std::mt19937_64 rng(20240611);
    for (int sq = 0; sq < 64; ++sq) {
        for (const uint64_t mask : {Board::rMask[sq], Board::bMask[sq]}) {
            uint64_t subset = 0;
            do {
                const uint64_t outside = rng() & ~mask;
                expectLookupsMatch(sq, subset);
                expectLookupsMatch(sq, subset | outside);
                // Steps to the next larger subset of the mask and wraps to 0 after the full one.
                // For mask 0b101 the order is 0, 1, 4, 5, 0. As 0 is both first and last, the loop
                // has to test at its end.
                subset = (subset - mask) & mask;
            } while (subset != 0 && !HasFatalFailure());
        }
    }
}

TEST_F(MagicsTest, RandomOccupanciesOfEveryDensityMatchTheRayWalk) {
    std::mt19937_64 rng(7);
    for (int sq = 0; sq < 64; ++sq) {
        for (int i = 0; i < 3000 && !HasFatalFailure(); ++i) {
            // AND of several draws thins the board, OR fills it.
            uint64_t occ = rng();
            // The expected share of occupied squares is 1/8, 1/4, 1/2 and 3/4 for the four cases
            // in turn.
            switch (i % 4) {
            case 0: occ &= rng() & rng(); break;
            case 1: occ &= rng(); break;
            case 2: break;
            default: occ |= rng(); break;
            }
            expectLookupsMatch(sq, occ);
        }
    }
}

TEST_F(MagicsTest, MasksAndWidths) {
    // b1 to g1 and a2 to a7, 12 squares. The far ends h1 and a8 are left out because a man there
    // cannot shorten the ray.
    EXPECT_EQ(Board::rMask[squareOf("a1")], 0x000101010101017EULL);
    EXPECT_EQ(Board::rMask[squareOf("d4")], 0x0008080876080800ULL);
    EXPECT_EQ(Board::rMask[squareOf("h8")], 0x7E80808080808000ULL);
    EXPECT_EQ(Board::bMask[squareOf("a1")], 0x0040201008040200ULL);
    EXPECT_EQ(Board::bMask[squareOf("d4")], 0x0040221400142200ULL);
    for (int sq = 0; sq < 64; ++sq) {
        // The shift equals the number of mask squares: 12 for a rook on a1, which makes 1 << 12 =
        // 4096 entries in that row.
        EXPECT_EQ(Board::rookShift[sq], std::popcount(Board::rMask[sq])) << sq;
        EXPECT_EQ(Board::bishopShift[sq], std::popcount(Board::bMask[sq])) << sq;
    }
}

// Entry 0 is the empty-board attack; a one-to-one multiplier leaves no
// entry unfilled, and no attack set is empty.
TEST_F(MagicsTest, EveryRowEntryIsFilled) {
    for (int sq = 0; sq < 64; ++sq) {
        EXPECT_EQ(Board::rookTable[sq][0], rookByWalk(sq, 0)) << sq;
        EXPECT_EQ(Board::bishopTable[sq][0], bishopByWalk(sq, 0)) << sq;
        for (int i = 0; i < (1 << Board::rookShift[sq]); ++i)
            ASSERT_NE(Board::rookTable[sq][i], 0u) << sq << " " << i;
        for (int i = 0; i < (1 << Board::bishopShift[sq]); ++i)
            ASSERT_NE(Board::bishopTable[sq][i], 0u) << sq << " " << i;
    }
}

TEST_F(MagicsTest, LookupsReadTheOccupancyOfTheMoment) {
    const struct {
        const char* name;
        std::initializer_list<const char*> men;
        const char* sq;
        uint64_t rook, bishop;
    } cases[] = {
        {"empty board, a1", {}, "a1", 0x01010101010101FEULL, 0x8040201008040200ULL},
        // Blockers on the last square of a ray are in the set and change nothing.
        {"a1 with a8 and h1", {"a8", "h1"}, "a1", 0x01010101010101FEULL, 0x8040201008040200ULL},
        {"d4 with d6 and d7", {"d6", "d7"}, "d4", squares({"d5", "d6", "d3", "d2", "d1", "a4", "b4", "c4", "e4", "f4", "g4", "h4"}), 0x8041221400142241ULL},
        {"own square occupied", {"d4"}, "d4", 0x08080808F7080808ULL, 0x8041221400142241ULL},
        {"bishop boxed in", {"c3", "e3", "c5", "e5", "d3", "d5", "c4", "e4"}, "d4", squares({"d3", "d5", "c4", "e4"}), squares({"c3", "e3", "c5", "e5"})},
    };
    for (const auto& c : cases) {
        // Cleared for each row, since the men are ORed in and those of the previous row would
        // remain.
        b.bitboard = 0;
        for (const char* m : c.men) b.bitboard |= bitOf(m);
        EXPECT_EQ(b.getMagicRookMoves(squareOf(c.sq)), c.rook) << c.name;
        EXPECT_EQ(b.getMagicBishopMoves(squareOf(c.sq)), c.bishop) << c.name;
        EXPECT_EQ(b.getQueenMoves(squareOf(c.sq)), c.rook | c.bishop) << c.name;
    }
    b.bitboard = 0;
    // On an empty board the rook has 7 + 7 squares from a1 and the bishop 7; the queen on d4 has
    // 14 + 13 = 27.
    EXPECT_EQ(std::popcount(b.getMagicRookMoves(squareOf("a1"))), 14);
    EXPECT_EQ(std::popcount(b.getMagicBishopMoves(squareOf("a1"))), 7);
    EXPECT_EQ(std::popcount(b.getQueenMoves(squareOf("d4"))), 27);
}

} // namespace
