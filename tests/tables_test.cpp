/*
 * Checks the lookup tables in Global against hand-written bitboards and against one another, along
 * with the small helpers for piece codes, castle states and counting bits. Squares are numbered
 * from a1 = 0 along each rank to h8 = 63, and a bitboard has one bit per square. The TablesTest
 * cases go through a fixture that calls ensureStartUp before any table is read. The TablesLiteral
 * cases do without that call. Loops over all 64 squares test rules such as edges and symmetry,
 * while single literals fix the direction and numbering that those rules leave open.
 */
#include <gtest/gtest.h>

#include <bit>
#include <utility>

#include "board/tables.h"
#include "board_check.h"

namespace {

// The constant must be 64 bits wide, because shifting a plain int by 32 or more is undefined. The
// square has to be 0 to 63.
constexpr uint64_t bit(int sq) { return 1ULL << sq; }
// For "e4" this gives (4 - 1) * 8 + 4 = 28. The text is not checked, so it must be a lower-case
// file letter followed by a rank digit.
constexpr int sqOf(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override { ensureStartUp(); }
};

TEST_F(TablesTest, SingleSquareMasks) {
    EXPECT_EQ(Global::set_Mask[0], 1ULL);
    EXPECT_EQ(Global::set_Mask[63], 0x8000000000000000ULL);
    EXPECT_EQ(Global::fileMasks[0], 0x0101010101010101ULL);
    EXPECT_EQ(Global::rankMasks[7], 0xFF00000000000000ULL);
}

TEST_F(TablesTest, RaysStopAtTheEdgeAndNeverHoldTheirOrigin) {
    for (int sq = 0; sq < 64; ++sq) {
        for (auto* rays : {&Global::plus9, &Global::plus7, &Global::plus8, &Global::plus1})
            EXPECT_EQ((*rays)[sq] & bit(sq), 0u) << sq;
        // From the h-file a step of 1 or 9 would wrap to the a-file: h1 is 7, and 7 + 1 = 8 is a2.
        // These rays must therefore be empty.
        if (fileOf(sq) == 7) {
            EXPECT_EQ(Global::plus9[sq], 0u) << sq;
            EXPECT_EQ(Global::plus1[sq], 0u) << sq;
        }
        // The same wrap on the other side: a2 is 8, and 8 + 7 = 15 is h2.
        if (fileOf(sq) == 0) {
            EXPECT_EQ(Global::plus7[sq], 0u) << sq;
        }
        if (rankOf(sq) == 7) {
            EXPECT_EQ(Global::plus8[sq], 0u) << sq;
        }
    }
    EXPECT_EQ(Global::plus9[sqOf("a1")], 0x8040201008040200ULL);
    EXPECT_EQ(Global::plus7[sqOf("h1")], 0x0102040810204000ULL);
    EXPECT_EQ(Global::plus1[sqOf("a1")], 0xFEULL);
    EXPECT_EQ(Global::plus8[sqOf("e4")], bit(sqOf("e5")) | bit(sqOf("e6")) | bit(sqOf("e7")) | bit(sqOf("e8")));
}

TEST_F(TablesTest, DiagonalLines) {
    EXPECT_EQ(Global::diag1Masks[0], bit(sqOf("a1")));
    EXPECT_EQ(Global::diag1Masks[14], bit(sqOf("h8")));
    EXPECT_EQ(Global::diag2Masks[0], bit(sqOf("a8")));
    EXPECT_EQ(Global::diag2Masks[14], bit(sqOf("h1")));
    EXPECT_EQ(Global::diag2Masks[7], 0x8040201008040201ULL);
    EXPECT_EQ(Global::diag1Masks[7], 0x0102040810204080ULL);
    EXPECT_EQ(Global::Diag1Length[sqOf("a1")], 1);
    EXPECT_EQ(Global::Diag1Length[sqOf("h1")], 8);
    EXPECT_EQ(Global::Diag2Length[sqOf("a1")], 8);
    EXPECT_EQ(Global::Diag2Length[sqOf("h1")], 1);
    for (int sq = 0; sq < 64; ++sq) {
        // Ties three tables together: the line number of a square must pick a mask with as many
        // squares as the length stored for that square.
        EXPECT_EQ(std::popcount(Global::diag1Masks[Global::Diag1Groups[sq]]), Global::Diag1Length[sq]);
        EXPECT_EQ(std::popcount(Global::diag2Masks[Global::Diag2Groups[sq]]), Global::Diag2Length[sq]);
    }
}

TEST_F(TablesTest, PassedPawnMasks) {
    // Clearing the low 16 bits removes ranks 1 and 2, which leaves six squares on each of the two
    // files, 12 in all. A pawn on the a-file has a neighbour on one side only, and nothing may
    // wrap to the h-file.
    const uint64_t a3a8b3b8 = (Global::fileMasks[0] | Global::fileMasks[1]) & ~0xFFFFULL;
    EXPECT_EQ(Global::whitePassedPawnMasks[sqOf("a2")], a3a8b3b8);
    EXPECT_EQ(std::popcount(Global::whitePassedPawnMasks[sqOf("a2")]), 12);
    EXPECT_EQ(Global::whitePassedPawnMasks[sqOf("e1")], 0u);
    EXPECT_EQ(Global::whitePassedPawnMasks[sqOf("e8")], 0u);
    const uint64_t g1g6h1h6 = (Global::fileMasks[6] | Global::fileMasks[7]) & 0x0000FFFFFFFFFFFFULL;
    EXPECT_EQ(Global::blackPassedPawnMasks[sqOf("h7")], g1g6h1h6);
    // Index 0 is White and 1 is Black, in these tables and in the mask_ tables below.
    for (int sq = 0; sq < 64; ++sq) {
        EXPECT_EQ(Global::passed_masks[0][sq], Global::whitePassedPawnMasks[sq]);
        EXPECT_EQ(Global::passed_masks[1][sq], Global::blackPassedPawnMasks[sq]);
        EXPECT_EQ(Global::mask_in_front[0][sq], Global::plus8[sq]);
    }
}

TEST_F(TablesTest, FileAndRankMasks) {
    for (int sq = 0; sq < 64; ++sq) {
        const int rank = rankOf(sq);
        if (rank == 7) {
            EXPECT_EQ(Global::mask_forward[0][sq], 0u);
        }
        if (rank == 0) {
            EXPECT_EQ(Global::mask_forward[1][sq], 0u);
        }
        // The squares in front, those behind and the square itself must make up the whole file.
        // Since White's rear is Black's front, the next check carries this over to the other
        // colour.
        EXPECT_EQ(Global::mask_in_front[1][sq] | Global::mask_behind[1][sq] | bit(sq),
                  Global::fileMasks[fileOf(sq)]);
        EXPECT_EQ(Global::mask_behind[0][sq], Global::mask_in_front[1][sq]);
        EXPECT_EQ(Global::mask_forward[0][sq] & Global::rankMasks[rank], 0u);
    }
    // The forward masks span all eight files and leave out the square's own rank: ranks 3 to 8 for
    // White on d2, ranks 1 and 2 for Black on d3.
    EXPECT_EQ(Global::mask_forward[0][sqOf("d2")], ~0xFFFFULL);
    EXPECT_EQ(Global::mask_forward[1][sqOf("d3")], 0xFFFFULL);
    EXPECT_EQ(Global::neighbour_files[0], Global::fileMasks[1]);
    EXPECT_EQ(Global::neighbour_files[7], Global::fileMasks[6]);
    EXPECT_EQ(Global::neighbour_files[4], Global::fileMasks[3] | Global::fileMasks[5]);
}

TEST(TablesLiteral, RookTrapsAndPieceTables) {
    EXPECT_EQ(Global::bRookTrap[0], bit(sqOf("a7")) | bit(sqOf("b7")) | bit(sqOf("a8")) | bit(sqOf("b8")));
    EXPECT_EQ(Global::bRookTrap[1], bit(sqOf("g7")) | bit(sqOf("h7")) | bit(sqOf("g8")) | bit(sqOf("h8")));
    // The start position's material key is the largest: 2 of each minor and
    // rook, 1 queen and 8 pawns a side.
    int key = 0;
    for (int p = 0; p < 12; ++p) {
        // The counts are indexed by kindOf, so their order must follow the piece kinds, with the
        // pawn last as kind 5. Both colours add to the same key.
        const int count[6] = {2, 2, 2, 1, 1, 8};
        key += count[kindOf(p)] * Global::materialOffset[p];
    }
    EXPECT_EQ(key, 236195);
}

// Codes 0 to 5 are white's kinds, 6 to 11 black's; only the castle states
// that still allow a castle count as rights.
TEST(TablesLiteral, PieceCodesAndCastleRights) {
    for (int p = 0; p < 12; ++p) {
        EXPECT_EQ(colourOf(p), p < 6 ? Global::COLOUR_WHITE : Global::COLOUR_BLACK) << p;
        EXPECT_EQ(pieceCode(colourOf(p), kindOf(p)), p) << p;
    }
    EXPECT_EQ(pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN), 11);
    // A code of -1 comes back unchanged and does not turn into one of the kinds 0 to 5.
    EXPECT_EQ(kindOf(-1), -1);
    const std::pair<int32_t, bool> states[] = {{Global::NO_CASTLE, false},   {Global::CASTLED, false},
                                               {Global::SHORT_CASTLE, true}, {Global::LONG_CASTLE, true},
                                               {Global::BOTH_CASTLE, true}};
    for (const auto& [state, right] : states) EXPECT_EQ(hasCastleRight(state), right) << state;
}

TEST(TablesLiteral, BitCount) {
    struct Case {
        uint64_t set;
        int32_t men;
    };
    // The sets cover the empty board, both end bits, alternating bits and groups of four, and the
    // full board, whose count of 64 must not be cut short.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {1ULL << 63, 1},
        {0x8000000000000001ULL, 2},
        {0xFFULL, 8},
        {0x5555555555555555ULL, 32},
        {0xAAAAAAAAAAAAAAAAULL, 32},
        {0xF0F0F0F0F0F0F0F0ULL, 32},
        {0xFFFF00000000FFFFULL, 32},
        {0x7FFFFFFFFFFFFFFFULL, 63},
        {~0ULL, 64},
    };
    for (const Case& c : cases) EXPECT_EQ(Global::bitCount(c.set), c.men) << std::hex << c.set;
}

} // namespace
