/*
 * Checks the board's attack queries against small hand-made positions and then against each other
 * on random ones. Most tests walk a table of cases: each case sets its men on the board, asks one
 * query about one square and compares the returned square set or flag with the expected one. The
 * board is a single shared object, so the fixture prepares it before a test and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board_check.h"

namespace {

using Men = std::initializer_list<std::pair<const char*, int>>;

// Bit 0 is a1 and bit 63 is h8, so d3 and f3 give bits 19 and 21. An empty list gives 0.
uint64_t squares(std::initializer_list<const char*> names) {
    uint64_t b = 0;
    for (const char* n : names) b |= bitOf(n);
    return b;
}

// GoogleTest builds a new fixture for each test, but b refers to the same board every time. The
// reference is bound while the fixture is constructed, so getInstance() runs before SetUp.
class AttacksTest : public ::testing::Test {
protected:
    void SetUp() override { ensureStartUp(); }
    void TearDown() override { b.newGame(); }
    Board& b = Board::getInstance();
};

// getAttackBoard answers for whichever man stands on the square, so the query takes no colour. Own
// men that are hit count too, which makes the result a set of attacked and defended squares rather
// than of playable moves.
TEST_F(AttacksTest, AttackBoardOfEachKindOfMan) {
    const struct {
        Men men;
        const char* sq;
        uint64_t attacks;
    } cases[] = {
        {{{"e1", man::WK}}, "e4", 0}, // empty square
        // Pawns attack their capture squares whatever stands there, never their pushes.
        {{{"e2", man::WP}, {"d3", man::WN}, {"f3", man::BN}, {"e3", man::BR}}, "e2", squares({"d3", "f3"})},
        {{{"a2", man::WP}}, "a2", squares({"b3"})},
        {{{"h7", man::BP}}, "h7", squares({"g6"})},
        {{{"e5", man::BP}}, "e5", squares({"d4", "f4"})},
        {{{"a1", man::WK}}, "a1", squares({"a2", "b1", "b2"})},
        {{{"h8", man::BK}}, "h8", squares({"g8", "g7", "h7"})},
        {{{"b1", man::BN}, {"d2", man::BP}}, "b1", squares({"a3", "c3", "d2"})},
        // Sliders stop on the first man of either colour, own men included.
        {{{"a1", man::WR}, {"a3", man::WP}, {"c1", man::BB}}, "a1", squares({"a2", "a3", "b1", "c1"})},
        {{{"c1", man::BB}, {"e3", man::BP}}, "c1", squares({"b2", "a3", "d2", "e3"})},
        {{{"a1", man::WQ}, {"a2", man::WP}, {"b1", man::BN}, {"c3", man::WP}}, "a1", squares({"a2", "b1", "b2", "c3"})},
        {{{"h8", man::BQ}, {"h7", man::BP}, {"g8", man::BR}, {"g7", man::WP}}, "h8", squares({"h7", "g8", "g7"})},
    };
    for (const auto& c : cases) {
        placeMenOnEmptyBoard(c.men);
        EXPECT_EQ(b.getAttackBoard(squareOf(c.sq)), c.attacks) << c.sq;
    }
}

// The result mixes both colours, so a caller must mask it with one side's men, as getSEE does. In
// the pawn case only d5 and f3 hit e4: the pawns on e5 and e3 stand straight ahead of it, and the
// white pawn on f5 attacks e6 and g6.
TEST_F(AttacksTest, Attack2FindsEveryAttackerOfBothColours) {
    const struct {
        const char* name;
        Men men;
        const char* sq;
        uint64_t attackers;
    } cases[] = {
        {"rook and knight", {{"e1", man::WR}, {"f6", man::BN}, {"e8", man::BR}, {"e6", man::BP}}, "e4", squares({"e1", "f6"})},
        {"rook behind rook is blocked", {{"e1", man::WR}, {"e2", man::BR}, {"a7", man::BB}}, "e4", squares({"e2"})},
        {"pawns of both colours", {{"d5", man::BP}, {"f3", man::WP}, {"e5", man::BP}, {"e3", man::WP}, {"f5", man::WP}}, "e4", squares({"d5", "f3"})},
        {"kings and queens", {{"d3", man::WK}, {"f5", man::BK}, {"h4", man::WQ}, {"e8", man::BQ}}, "e4", squares({"d3", "f5", "h4", "e8"})},
        {"the man on the square is not its own attacker", {{"e4", man::WQ}, {"e5", man::BQ}}, "e4", squares({"e5"})},
        {"a black pawn attacks rank 1", {{"b2", man::BP}, {"a2", man::WP}}, "a1", squares({"b2"})},
        {"no white pawn attacks rank 1", {{"b1", man::WP}, {"b2", man::WP}}, "a1", 0},
    };
    for (const auto& c : cases) {
        placeMenOnEmptyBoard(c.men);
        EXPECT_EQ(b.getAttack2(squareOf(c.sq)), c.attackers) << c.name;
    }
}

// The exchange evaluator clears capturers from bitboard alone: the man
// behind then shows up, and the cleared man is still reported.
TEST_F(AttacksTest, Attack2SeesThroughMenClearedFromTheOccupancy) {
    placeMenOnEmptyBoard({{"e1", man::WR}, {"e2", man::WR}, {"b1", man::WB}, {"c2", man::BP}, {"h7", man::BQ}, {"g6", man::WN}});
    const int e4 = squareOf("e4");
    EXPECT_EQ(b.getAttack2(e4), squares({"e2"}));
    // The XOR clears the bit only because e2 is occupied. The rook stays in its piece set, so the
    // lookup from e4 now runs through e2 to e1 and reports both rooks. This is why the exchange
    // code masks out attackers it has already seen.
    b.bitboard ^= bitOf("e2");
    EXPECT_EQ(b.getAttack2(e4), squares({"e1", "e2"}));
    // Opens the diagonal to the bishop on b1. The black pawn on c2 attacks b1 and d1, so c2 itself
    // never joins the set.
    b.bitboard ^= bitOf("c2");
    EXPECT_EQ(b.getAttack2(e4), squares({"e1", "e2", "b1"}));
    b.bitboard ^= bitOf("g6");
    EXPECT_EQ(b.getAttack2(e4), squares({"e1", "e2", "b1", "h7"}));
}

// Both queries are asked about empty squares here. In the last case the rook on a1 does not count
// as attacking f1, though it would reach that square once the king left e1, so testing a king's
// step along a line needs the king taken out of the occupancy first.
TEST_F(AttacksTest, SideAttackTests) {
    const struct {
        const char* name;
        Men men;
        const char* sq;
        bool byBlack, byWhite; // isWhiteAttacked, isBlackAttacked
    } cases[] = {
        {"black pawn d5", {{"d5", man::BP}}, "e4", true, false},
        {"white pawn d5 attacks c6 and e6", {{"d5", man::WP}}, "e4", false, false},
        {"white pawn d3", {{"d3", man::WP}}, "e4", false, true},
        {"black pawn on rank 2", {{"g2", man::BP}}, "h1", true, false},
        {"white pawn cannot reach rank 1", {{"g1", man::WP}, {"g2", man::WP}}, "h1", false, false},
        {"black pawn cannot reach rank 8", {{"g8", man::BP}, {"g7", man::BP}}, "h8", false, false},
        {"bishop", {{"a8", man::BB}, {"h1", man::WB}}, "d5", true, true},
        {"queen on a diagonal", {{"b7", man::BQ}}, "d5", true, false},
        {"queen on a file", {{"d1", man::WQ}}, "d5", false, true},
        {"rook blocked", {{"d1", man::WR}, {"d3", man::BP}}, "d5", false, false},
        {"rook", {{"a5", man::BR}}, "d5", true, false},
        {"knight", {{"c3", man::WN}, {"f7", man::BN}}, "d5", false, true},
        {"king", {{"e6", man::BK}}, "d5", true, false},
        // The king itself blocks the rank while it still stands on e1.
        {"king shields the square behind it", {{"e1", man::WK}, {"a1", man::BR}}, "f1", false, true},
    };
    for (const auto& c : cases) {
        placeMenOnEmptyBoard(c.men);
        EXPECT_EQ(b.isWhiteAttacked(squareOf(c.sq)), c.byBlack) << c.name;
        EXPECT_EQ(b.isBlackAttacked(squareOf(c.sq)), c.byWhite) << c.name;
    }
}

// In random positions, the reverse lookups agree with the forward attack
// sets of every man, and the side tests with the attackers' colours.
TEST_F(AttacksTest, ReverseQueriesAgreeWithEveryMansAttackSet) {
    // The seed is fixed and the raw output is reduced with %, because the standard fixes the
    // mt19937 sequence but not the results of its distributions. The game number in a failure
    // message therefore names the same position on every platform.
    std::mt19937 rng(1234);
    for (int game = 0; game < 300; ++game) {
        placeMenOnEmptyBoard({});
        // Gives 2 to 31 tries, and a try that hits an occupied square is skipped, so fewer men may
        // stand. Kings may be missing or repeated and pawns may stand on the end ranks, so the
        // queries must not rely on a legal position.
        const int count = 2 + static_cast<int>(rng() % 30);
        for (int i = 0; i < count; ++i) {
            const int sq = static_cast<int>(rng() % 64);
            if (Board::piece_in_square[sq] == -1) b.setBoard(sq, static_cast<int>(rng() % 12));
        }
        for (int sq = 0; sq < 64; ++sq) {
            uint64_t attackers = 0;
            // Builds the reverse set by asking every square whether its man attacks sq. Empty
            // squares have an empty attack set and add nothing.
            for (int from = 0; from < 64; ++from)
                if (b.getAttackBoard(from) & (1ULL << sq)) attackers |= 1ULL << from;
            ASSERT_EQ(b.getAttack2(sq), attackers) << "game " << game << " square " << sq;
            ASSERT_EQ(b.isWhiteAttacked(sq), (attackers & b.blackpieces) != 0) << "game " << game << " square " << sq;
            ASSERT_EQ(b.isBlackAttacked(sq), (attackers & b.whitepieces) != 0) << "game " << game << " square " << sq;
        }
    }
}

// Pawns count here by their pushes and not by their captures, the opposite of getAttack2. The
// colour of a man on the target is not looked at: the white rook on e2 is reported for e4 although
// a white pawn stands there. In the slider case the pawn on g4 shuts out the rook on h4.
TEST_F(AttacksTest, MovesToTakesPushesOntoEmptySquaresAndNeverKings) {
    const struct {
        const char* name;
        Men men;
        const char* sq;
        uint64_t movers;
    } cases[] = {
        {"double step", {{"e2", man::WP}}, "e4", squares({"e2"})},
        {"double step blocked", {{"e2", man::WP}, {"e3", man::BN}}, "e4", 0},
        {"occupied square takes no pawn", {{"e2", man::WP}, {"e3", man::BN}, {"g2", man::WN}}, "e3", squares({"g2"})},
        {"single step", {{"e3", man::WP}}, "e4", squares({"e3"})},
        {"pawn captures do not count", {{"d3", man::WP}, {"f5", man::BP}}, "e4", 0},
        {"black double step", {{"d7", man::BP}, {"a5", man::WR}}, "d5", squares({"d7", "a5"})},
        {"black double step blocked", {{"d7", man::BP}, {"d6", man::WP}}, "d5", 0},
        {"black single step", {{"c4", man::BP}, {"c2", man::WP}}, "c3", squares({"c4", "c2"})},
        {"no double step onto rank 5 for white", {{"e3", man::WP}}, "e5", 0},
        {"kings never", {{"d3", man::WK}, {"f5", man::BK}, {"h1", man::BB}}, "e4", squares({"h1"})},
        {"sliders and knights of both colours", {{"e1", man::WQ}, {"c3", man::BN}, {"a8", man::WB}, {"h4", man::BR}, {"g4", man::BP}}, "e4",
         squares({"e1", "c3", "a8"})},
        {"pawn on the square itself", {{"e4", man::WP}, {"e2", man::WR}}, "e4", squares({"e2"})},
    };
    for (const auto& c : cases) {
        placeMenOnEmptyBoard(c.men);
        EXPECT_EQ(b.getMovesTo(squareOf(c.sq)), c.movers) << c.name;
    }
}

// An empty set gives 64, which is no square, so callers must test for it before using the result
// as an index. isPinned can compare directly, since 64 never equals the square it expects.
TEST(GetPos, LowestSetSquare) {
    const struct {
        uint64_t board;
        int pos;
    } cases[] = {{0, 64}, {bitOf("h8"), 63}, {bitOf("a1") | bitOf("h8"), 0}, {bitOf("e4") | bitOf("f7"), 28}};
    for (const auto& c : cases) EXPECT_EQ(Board::getPos(c.board), c.pos) << std::hex << c.board;
}

} // namespace
