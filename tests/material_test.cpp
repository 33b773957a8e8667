#include <gtest/gtest.h>

#include "board/board.h"
#include "board_check.h"
#include "position_setup.h"

namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
    }
    void TearDown() override {
        Global::values = {500, 325, 325, 900, 2000, 100, 500, 325, 325, 900, 2000, 100};
        b.InitializeMaterialArray();
        b.newGame();
    }
    Board& b = Board::getInstance();
};

constexpr int DRAW = Global::materialDraw;

// Balances black minus white, with the default values; kings on e1 and e8.
TEST_F(MaterialTest, BalancesOfHandPickedMaterial) {
    struct Row {
        const char* men;
        int expected;
    };
    const Row rows[] = {
        {"", DRAW},                    // king against king
        {"Nb1", DRAW},                 // a lone knight
        {"Bc1 nb8", DRAW},             // bishop against knight
        {"Nb1 Ng1", DRAW},             // two knights, either colour
        {"nb8 ng8", DRAW},
        {"Nb1 Ng1 nb8 bc8", DRAW},     // two knights against a knight and a bishop
        {"nb8 ng8 Nb1 Bc1", DRAW},
        {"Ra1", -500},
        {"Bc1 Bf1", -700},             // the pair counts
        {"Bc1 Bf1 nb8", -375},
        {"Pa2 nb8", 0},                // a lone pawn against a lone minor
        {"pa7 Bc1", 0},
        {"Ra1 nb8 bc8", 0},            // rook against two minors
        {"Nb1 Bc1 ra8", 0},
        {"Nb1 Bc1 bc8", 0},            // two minors against one
        {"Nb1 Ng1 bc8", DRAW},         // two knights against a minor
        {"Qd1 Ra1 nb8 ng8", -750},
        {"Bc1 Bf1 nb8 ng8", -50},
        {"bc8 bf8 Nb1 Ng1", 50},
        {"Ra1 Pa2 nb8 bc8", 75},       // rook and pawn against two minors
        {"Qd1 ra8 bc8 pa7", -50},      // queen against rook, minor and pawn
        {"Pa2 Pb2 Pc2 Pd2 nb8 pa7", 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.men);
        testpos::setUp({r.men});
        EXPECT_EQ(b.GetRawMaterialScore(), r.expected);
    }
    b.newGame();
    EXPECT_EQ(Board::materialKey, 236195);
    EXPECT_EQ(b.GetRawMaterialScore(), 0);
}

TEST_F(MaterialTest, ScoreBySideAndForDrawnMaterial) {
    testpos::setUp({"Ra1"});
    EXPECT_EQ(b.GetMaterialScore(-1), 500);
    EXPECT_EQ(b.GetMaterialScore(1), -500);
    testpos::setUp({""});
    EXPECT_EQ(b.GetRawMaterialScore(), DRAW);
    EXPECT_EQ(b.GetMaterialScore(-1), 0);
    EXPECT_EQ(b.GetMaterialScore(1), 0);
}

// A second queen carries into the next key digit; the correction gives back
// the true balance, black minus white.
TEST_F(MaterialTest, SecondQueensAreCorrected) {
    struct Row {
        const char* men;
        int adjust, balance;
    };
    const Row rows[] = {
        {"Qd1 Qe2", -2700, -1800},
        {"Qd1 Qe2 qd8", -800, -900},
        {"Qd1 Qe2 qd8 qe7", -800, 0},
        {"Qd1 qd8 qe7", 1900, 900},
        {"qd8 qe7", 1900, 1800},
        // Beyond two no correction: the key reads as a queen and a pawn.
        {"Qa1 Qb1 Qc1 qd8", 0, -1000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.men);
        testpos::setUp({r.men});
        EXPECT_EQ(b.materialAdjust, r.adjust);
        EXPECT_EQ(b.GetRawMaterialScore(), r.balance);
    }
}

// Promoting every pawn reaches nine queens a side; the correction table
// covers them, and taking the promotions back restores the board.
TEST_F(MaterialTest, NineQueensBySide) {
    for (const int colour : {0, 1}) {
        SCOPED_TRACE(colour);
        testpos::setUp({colour == 0 ? "Qd1 Pa7 Pb7 Pc7 Pd7 Pe7 Pf7 Pg7 Ph7 ka5"
                                    : "qd8 pa2 pb2 pc2 pd2 pe2 pf2 pg2 ph2 Ka4",
                        colour == 0 ? -1 : 1});
        std::vector<int> made;
        for (int file = 0; file < 8; ++file) {
            const int from = colour == 0 ? 48 + file : 8 + file;
            const int to = colour == 0 ? 56 + file : file;
            const int m = MoveFunctions::makeMove(to, from, colour == 0 ? 5 : 11, -1, Global::PROMO_Q);
            b.MakeMove(m, false);
            made.push_back(m);
            b.SwitchTurn(); // the same side promotes again
            ASSERT_EQ(boardInconsistencies(b), "");
        }
        EXPECT_EQ(colour == 0 ? b.numberWhiteQueens : b.numberBlackQueens, 9);
        EXPECT_EQ(b.materialAdjust, 0);
        for (int i = 7; i >= 0; --i) {
            b.SwitchTurn();
            b.UnMake(made[i], false);
        }
        EXPECT_EQ(colour == 0 ? b.numberWhiteQueens : b.numberBlackQueens, 1);
        EXPECT_EQ(boardInconsistencies(b), "");
    }
}

// More men than the key's digits hold (nine pawns) fall outside the table:
// the balance is then the plain count.
TEST_F(MaterialTest, MaterialBeyondTheTableIsCounted) {
    testpos::setUp({"pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 pa6 Ra1"});
    EXPECT_GE(Board::materialKey, Board::MATERIAL_KEYS);
    EXPECT_EQ(b.GetRawMaterialScore(), 400);
    EXPECT_EQ(b.GetMaterialScore(-1), -400);
}

TEST_F(MaterialTest, RebuildFollowsThePieceValues) {
    EXPECT_EQ(Global::totalValue, 8000);
    EXPECT_EQ(b.totalValue, 8000);
    Global::values[0] = Global::values[6] = 600;
    b.InitializeMaterialArray();
    b.newGame();
    EXPECT_EQ(Global::totalValue, 8400);
    EXPECT_EQ(b.totalValue, 8400);
    testpos::setUp({"Ra1"});
    EXPECT_EQ(b.GetRawMaterialScore(), -600);
    // Values from outside wrap instead of overflowing: 16 x (2^31 - 1) is -16.
    Global::values[5] = Global::values[11] = 2147483647;
    b.InitializeMaterialArray();
    b.newGame();
    EXPECT_EQ(Global::totalValue, 6784);
    EXPECT_EQ(b.totalValue, 6784);
}

// With equal values the table is its own colour mirror: both entries drawn,
// or one the negation of the other.
TEST_F(MaterialTest, TableIsColourSymmetric) {
    const int weights[10] = {1, 3, 9, 27, 81, 243, 729, 1458, 2916, 26244};
    const int radix[10] = {3, 3, 3, 3, 3, 3, 2, 2, 9, 9};
    int failures = 0;
    for (int key = 0; key < Board::MATERIAL_KEYS && failures < 5; ++key) {
        int digits[10], rest = key;
        for (int d = 0; d < 10; ++d) {
            digits[d] = rest % radix[d];
            rest /= radix[d];
        }
        int mirror = 0;
        for (int d = 0; d < 10; d += 2) mirror += digits[d] * weights[d + 1] + digits[d + 1] * weights[d];
        const int a = Board::materialValues[key], m = Board::materialValues[mirror];
        const bool ok = (a == DRAW && m == DRAW) || (a != DRAW && m == -a);
        if (!ok) {
            ++failures;
            ADD_FAILURE() << "key " << key << " holds " << a << ", its mirror " << mirror << " " << m;
        }
    }
}

} // namespace
