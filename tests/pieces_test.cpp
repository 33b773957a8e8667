#include <gtest/gtest.h>

#include <string>

#include "board_check.h"
#include "eval_positions.h"
#include "search/evaluation.h"

namespace {

using E = Evaluation2;

void resetPieceTerms() {
    for (auto& row : E::boardAttacks) row.fill(0);
    E::centre = E::develop = E::castle = E::trapped = 0;
    E::mobility = {0, 0};
    E::rookEval = {0, 0};
    E::wKingPos = Board::pieceList[Global::PIECE_KING][0];
    E::bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
    // The mobility areas need the pawn attack sets.
    E::SetPawnAttack(0);
    E::SetPawnAttack(1);
}

uint64_t areaOf(int colour) {
    const Board& b = Board::getInstance();
    return colour == 0 ? ~(E::boardAttacks[1][E::PAWN_BOARD] | b.whitepieces)
                       : ~(E::boardAttacks[0][E::PAWN_BOARD] | b.blackpieces);
}

TEST(DevelopmentBonus, CastleStatesAndQueenAtHome) {
    struct Case {
        std::string men;
        int wCastle, bCastle;
        int32_t castle, develop;
    };
    const Case cases[] = {
        {"Ke1 Qd1 ke8 qd8", Global::CASTLED, Global::NO_CASTLE, -40, 0},
        {"Ke1 Qd1 ke8 qd8", Global::SHORT_CASTLE, Global::BOTH_CASTLE, 10, 0},
        {"Ke1 Qd1 ke8 qd8", Global::LONG_CASTLE, Global::NO_CASTLE, -10, -20},
        {"Ke1 Qe2 ke8 qd8", Global::BOTH_CASTLE, Global::CASTLED, 20, 0},
        {"Ke1 ke8", Global::BOTH_CASTLE, Global::SHORT_CASTLE, -10, 0},
        {"Ke1 ke8 qd8", Global::NO_CASTLE, Global::LONG_CASTLE, 10, 20},
    };
    for (const Case& c : cases) {
        setPosition(c.men, -1, c.wCastle, c.bCastle);
        resetPieceTerms();
        E::setDevelopmentBonus();
        EXPECT_EQ(E::castle, c.castle) << c.men << " " << c.wCastle << "/" << c.bCastle;
        EXPECT_EQ(E::develop, c.develop) << c.men << " " << c.wCastle << "/" << c.bCastle;
    }
}

TEST(TrapPenalties, ShutInBishopsAndBoxedRooks) {
    struct Case {
        std::string men;
        int wCastle, bCastle;
        int32_t trapped;
    };
    const Case cases[] = {
        {"Ba7 pb6 pc7 Ke1 ke8", 0, 0, 150},
        {"Ba7 pb6 Ke1 ke8", 0, 0, 0},
        {"Bh7 pf7 pg6 Ke1 ke8", 0, 0, 150},
        {"bh2 Pf2 Pg3 Ke1 ke8", 0, 0, -150},
        {"ba2 Pc2 Pb3 Ke1 ke8", 0, 0, -150},
        {"Ra1 Kc1 ke8", Global::NO_CASTLE, 0, 50},
        {"Ra1 Kc1 ke8", Global::CASTLED, 0, 0}, // only without castle state
        {"Rh2 Kf1 ke8", Global::NO_CASTLE, 0, 50},
        {"Rb1 Ke1 ke8", Global::NO_CASTLE, 0, 0}, // king not beside the corner
        {"ra8 kd8 Ke1", 0, Global::NO_CASTLE, -50},
        {"rg7 kg8 Ke1", 0, Global::NO_CASTLE, -50},
        {"Ra1 Rb2 Kd1 ke8", Global::NO_CASTLE, 0, 50}, // one pattern, counted once
        {"Ba7 pb6 pc7 Bh7 pf7 pg6 Rh1 Kg1 ke8", Global::NO_CASTLE, 0, 350},
    };
    for (const Case& c : cases) {
        setPosition(c.men, -1, c.wCastle, c.bCastle);
        resetPieceTerms();
        E::setTrapPenalties();
        EXPECT_EQ(E::trapped, c.trapped) << c.men;
    }
}

TEST(MinorAndQueenTerms, SquareValueDistanceMobilityAndCentre) {
    enum Kind { KNIGHT, BISHOP, QUEEN };
    struct Case {
        std::string men;
        Kind kind;
        int colour;
        const char* kingSquare; // the enemy king for minors, the own king for queens
        int32_t sum, mobilityMG, develop, centre;
    };
    const Case cases[] = {
        // Square value -2, seven steps to g8; a3, c3, d2 in the area: entry 0.
        {"Nb1 Kg1 kg8", KNIGHT, 0, "g8", -9, 0, 20, 0},
        // 6 - 4; eight targets: 17 for white.
        {"Nd4 Kg1 kg8", KNIGHT, 0, "g8", 2, -17, 0, 0},
        // b4 takes a3 and c3 out of the area: one square, -10 for white.
        {"Nb1 pb4 Kg1 kg8", KNIGHT, 0, "g8", -9, 10, 20, 0},
        {"nb8 Ke1 ke8", KNIGHT, 1, "e1", -9, 0, -20, 0},
        // Square value 4 on black's third rank, five steps to e1; d4 and e5.
        {"nc6 Ke1 ke8", KNIGHT, 1, "e1", -1, 17, 0, 2},
        // Thirteen targets but g1 holds the own king: 12, entry 17; e5.
        {"Bd4 Kg1 kg8", BISHOP, 0, "g8", -4, -17, 0, -1},
        {"Bc1 Ke1 ke8", BISHOP, 0, "e8", -7, -13, 20, 0},
        // Twenty targets less the own king on g1: 19, entry 18; d4 and d5.
        {"Qd1 Kg1 kg8", QUEEN, 0, "g1", -9, -18, 0, -2},
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        resetPieceTerms();
        const int king = squareOf(c.kingSquare);
        const uint64_t area = areaOf(c.colour);
        const int32_t sum = c.kind == KNIGHT   ? E::GetKnightEval(c.colour, area, king)
                            : c.kind == BISHOP ? E::GetBishopEval(c.colour, area, king)
                                               : E::GetQueenEval(c.colour, area, king);
        EXPECT_EQ(sum, c.sum) << c.men;
        EXPECT_EQ(E::mobility[E::MIDDLE_GAME], c.mobilityMG) << c.men;
        EXPECT_EQ(E::mobility[E::END_GAME], c.mobilityMG) << c.men;
        EXPECT_EQ(E::develop, c.develop) << c.men;
        EXPECT_EQ(E::centre, c.centre) << c.men;
    }
}

TEST(MinorAndQueenTerms, AttackSetsGoToTheirSlots) {
    setPosition("Nb1 Bc1 Qd1 Ke1 ke8");
    resetPieceTerms();
    const uint64_t area = areaOf(0);
    E::GetKnightEval(0, area, squareOf("e8"));
    E::GetBishopEval(0, area, squareOf("e8"));
    E::GetQueenEval(0, area, squareOf("e1"));
    const uint64_t knight = bitOf("a3") | bitOf("c3") | bitOf("d2");
    const uint64_t bishop = bitOf("b2") | bitOf("a3") | bitOf("d2") | bitOf("e3") | bitOf("f4") |
                            bitOf("g5") | bitOf("h6");
    const uint64_t queen = bitOf("c1") | bitOf("e1") | bitOf("c2") | bitOf("b3") | bitOf("a4") |
                           bitOf("e2") | bitOf("f3") | bitOf("g4") | bitOf("h5") | bitOf("d2") |
                           bitOf("d3") | bitOf("d4") | bitOf("d5") | bitOf("d6") | bitOf("d7") |
                           bitOf("d8");
    EXPECT_EQ(E::boardAttacks[0][E::KNIGHT_BOARD], knight);
    EXPECT_EQ(E::boardAttacks[0][E::BISHOP_BOARD], bishop);
    EXPECT_EQ(E::boardAttacks[0][E::QUEEN_BOARD], queen);
    EXPECT_EQ(E::boardAttacks[0][E::ALL_BOARD], knight | bishop | queen);
    EXPECT_EQ(E::boardAttacks[1][E::ALL_BOARD], 0u);
}

TEST(RookTerms, FilesRanksAndTheRookBefore) {
    struct Case {
        const char* what;
        std::string men;
        int colour;
        int32_t mg, eg; // from the colour's own view
    };
    const Case cases[] = {
        // d7: 35 + 20 - 3; e7: 35 + 60 + 20 - 2.
        {"doubled on the seventh", "Rd7 Re7 Kg1 kg8", 0, 165, 165},
        {"doubled on the seventh with the queen", "Rd7 Re7 Qa7 Kg1 kg8", 0, 365, 365},
        // Semi-open, near the king (x2), own queen behind: 25 + 20 - 5; 40 - 5.
        {"queen behind on a semi-open file", "Rd3 Qd1 pd6 Kg1 ke8", 0, 40, 35},
        // Own queen ahead, open file on the king's file: 12 + 40 - 7; 40 - 7.
        {"queen ahead on an open file", "Re1 Qe4 Kg1 ke8", 0, 45, 33},
        // a1: 20 - 7; a2: 20 + 20 - 7.
        {"doubled on an open file", "Ra1 Ra2 Kg1 kh8", 0, 46, 46},
        // d1: 20 - 7 / 40 - 7; d2: 40 + 20 - 6 / 40 + 40 - 6.
        {"doubled on a semi-open file near the king", "Rd1 Rd2 pd7 Kg1 ke8", 0, 67, 107},
        {"own pawn on the file", "Rd1 Pd2 Kg1 ke8", 0, -7, -7},
        // Only neighbours in list order compare: a2 follows h1.
        {"three rooks, a2 after h1", "Ra1 Rh1 Ra2 Kc3 ke8", 0, 40, 40},
        {"three rooks, a2 after a1", "Ra1 Ra2 Rh1 Kc3 ke8", 0, 60, 60},
        // Black's seventh rank is rank 2: 35 + 20 - 2.
        {"black rook on its seventh", "re2 kg8 Kg1", 1, 53, 53},
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        resetPieceTerms();
        const Board& b = Board::getInstance();
        if (c.colour == 0)
            E::GetRookEval(0, b.whitequeen, areaOf(0), b.whitepawns, b.blackpawns, E::bKingPos);
        else
            E::GetRookEval(1, b.blackqueen, areaOf(1), b.blackpawns, b.whitepawns, E::wKingPos);
        EXPECT_EQ(E::rookEval[E::MIDDLE_GAME], c.mg) << c.what;
        EXPECT_EQ(E::rookEval[E::END_GAME], c.eg) << c.what;
    }
}

TEST(RookTerms, MobilityAndCentreInBlacksView) {
    // A rook on d1 with kings g1, g8: d2-d8, a1-c1, e1-f1 (g1 is the own
    // king, outside the area): 12 squares, entry 16; d4 and d5.
    setPosition("Rd1 Kg1 kg8");
    resetPieceTerms();
    const Board& b = Board::getInstance();
    E::GetRookEval(0, b.whitequeen, areaOf(0), b.whitepawns, b.blackpawns, E::bKingPos);
    EXPECT_EQ(E::mobility[E::MIDDLE_GAME], -16);
    EXPECT_EQ(E::mobility[E::END_GAME], -16);
    EXPECT_EQ(E::centre, -2);
}

} // namespace
