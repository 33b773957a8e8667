/*
 * Checks the static exchange value of single moves, the pin test and the sorting of capture lists.
 * The exchange and pin tests run through tables of cases: each case puts a position on the shared
 * board with setFen, cuts its move text into two squares and compares one call with a result known
 * beforehand. The SEE functions are given squares and a side but no board, so the position must be
 * set before each call. The sorting test needs no position.
 */
#include <gtest/gtest.h>

#include "board/tables.h"
#include "movegen_helpers.h"
#include "search/see.h"

namespace {

using G = Global;

// Side is -1 for White and 1 for Black, and the expected value is seen from the side making the
// move.
struct ExchangeCase {
    const char* what;
    const char* fen;
    int side;
    const char* move; // from and to squares
    int type;
    int32_t expected;
};

// Values worked out by hand with the default piece values.
TEST(StaticExchange, ValuesOfCapturesAndPromotions) {
    // Values used are pawn 100, knight and bishop 325, rook 500 and queen 900. With the second
    // rook behind, the trade runs 500 - 500 + 500 = 500; without it, 500 - 500 = 0. A promotion
    // adds the new piece less the pawn: 900 - 100 = 800, and 500 more when it takes a rook. If the
    // new queen is lost, 800 - 900 = -100.
    const ExchangeCase cases[] = {
        {"pawn takes knight defended by a pawn", "7k/8/2p5/3n4/4P3/8/8/K7 w - - 0 1", -1, "e4d5",
         G::ORDINARY_MOVE, 225},
        {"knight takes pawn defended by a pawn", "7k/8/2p5/3p4/5N2/8/8/K7 w - - 0 1", -1, "f4d5",
         G::ORDINARY_MOVE, -225},
        {"undefended bishop", "b6k/8/8/8/8/8/8/R5K1 w - - 0 1", -1, "a1a8", G::ORDINARY_MOVE, 325},
        {"rook behind rook joins as an x-ray", "r6r/8/4k3/8/8/4K3/R7/R7 w - - 0 1", -1, "a2a8",
         G::ORDINARY_MOVE, 500},
        {"without the x-ray the rooks trade", "r6r/8/4k3/8/8/4K3/R7/8 w - - 0 1", -1, "a2a8",
         G::ORDINARY_MOVE, 0},
        {"queen promotion on a free square", "8/P6k/8/8/8/8/8/K7 w - - 0 1", -1, "a7a8", G::PROMO_Q, 800},
        {"the new queen is taken", "7r/P7/8/8/8/8/8/K5k1 w - - 0 1", -1, "a7a8", G::PROMO_Q, -100},
        {"knight promotion on a free square", "8/P6k/8/8/8/8/8/K7 w - - 0 1", -1, "a7a8", G::PROMO_N, 225},
        {"promotion that takes a rook", "r6k/1P6/8/8/8/8/8/K7 w - - 0 1", -1, "b7a8", G::PROMO_Q, 1300},
        {"en passant, rook behind the captured pawn recaptures last", "3r3k/8/8/3pP3/8/8/8/3R3K w - d6 0 1",
         -1, "e5d6", G::EN_PASSANT_CAP, 100},
        {"en passant, the defender's rook takes back", "3r3k/8/8/3pP3/8/8/8/7K w - d6 0 1", -1, "e5d6",
         G::EN_PASSANT_CAP, 0},
        {"black: pawn takes knight defended by a pawn", "k7/8/8/4p3/3N4/2P5/8/7K b - - 0 1", 1, "e5d4",
         G::ORDINARY_MOVE, 225},
        {"black en passant", "7k/8/8/8/3pP3/8/8/7K b - e3 0 1", 1, "d4e3", G::EN_PASSANT_CAP, 100},
        {"the king as the last capturer", "7k/8/4p3/3p4/2PK4/8/8/8 w - - 0 1", -1, "c4d5", G::ORDINARY_MOVE,
         100},
    };
    for (const auto& c : cases) {
        Board& b = setFen(c.fen);
        // The exchange is worked out on the shared board, so its set of all pieces must be the
        // same after the call, or whatever uses the board next would see missing men.
        const uint64_t before = b.bitboard;
        // The target square is passed before the origin. In "e4d5", move + 2 points at "d5", and
        // sq reads just two characters, so the longer text does no harm.
        EXPECT_EQ(SEE::getSEE(c.side, sq(c.move + 2), sq(c.move), c.type), c.expected) << c.what;
        EXPECT_EQ(b.bitboard, before) << c.what << ": all-pieces set not restored";
    }
}

struct PinCase {
    const char* what;
    const char* fen;
    int side;
    const char* move;
    bool pinned;
};

TEST(PinTest, OnlyMovesOffTheLineOfAnEnemySliderArePinned) {
    // A man is pinned only when it stands alone between its king and an enemy slider that moves
    // along that line, and the move leaves the line. Sliding along it or taking the slider is
    // allowed, and a second man in between lifts the pin. The king's own moves never count as
    // pinned here.
    const PinCase cases[] = {
        {"the king itself", "4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e1d1", false},
        {"along the line, away from the king", "4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e4e5", false},
        {"along the line, towards the king", "4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e4e2", false},
        {"taking the pinning rook", "4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e4e8", false},
        {"off the line", "4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e4d4", true},
        {"a second man between", "4r2k/8/8/8/4R3/4R3/8/4K3 w - - 0 1", -1, "e4d4", false},
        {"only a knight on the line", "4n2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e4d4", false},
        {"knight between king and bishop", "7k/8/8/b7/8/8/3N4/4K3 w - - 0 1", -1, "d2b3", true},
        {"knight between king and bishop, other target", "7k/8/8/b7/8/8/3N4/4K3 w - - 0 1", -1, "d2f3", true},
        {"a bishop is no danger on a file", "4b2k/8/8/8/4R3/8/8/4K3 w - - 0 1", -1, "e4d4", false},
        {"on a rank", "7k/8/8/8/8/8/8/K1N3r1 w - - 0 1", -1, "c1d3", true},
        {"black: bishop on the other diagonal", "4k3/3b4/8/1B6/8/8/8/7K b - - 0 1", 1, "d7e6", true},
        {"black: along the diagonal", "4k3/3b4/8/1B6/8/8/8/7K b - - 0 1", 1, "d7c6", false},
        {"black: queen on the h1-a8 diagonal", "7k/6p1/8/8/8/8/8/Q6K b - - 0 1", 1, "g7g6", true},
    };
    for (const auto& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(SEE::isPinned(c.side, sq(c.move + 2), sq(c.move)), c.pinned) << c.what;
    }
}

TEST(ExchangeListSort, SortsTheRangeOnly) {
    SEE::ExchangeList list{};
    // An entry holds a value above six low bits. Sorting the plain integers therefore orders by
    // value first and by the low bits among equals: 100 << 6 | 1 is 6401 and comes before 6403.
    const int32_t given[] = {7, 900 << 6, 100 << 6 | 3, 325 << 6 | 9, 100 << 6 | 1, 5};
    for (int i = 0; i < 6; ++i) list[i] = given[i];
    // The end index is not included: entries 1 to 4 are sorted. The 7 and the 5 at the ends are
    // smaller than those between them, so the 5 would move if the range reached too far.
    SEE::SortCaptures(1, 5, list);
    const int32_t expected[] = {7, 100 << 6 | 1, 100 << 6 | 3, 325 << 6 | 9, 900 << 6, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i], expected[i]) << i;
    SEE::SortCaptures(2, 3, list); // fewer than two entries: unchanged
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i], expected[i]) << i;
}

} // namespace
