#include <gtest/gtest.h>

#include <string>

#include "board_check.h"
#include "eval_positions.h"
#include "search/evaluation.h"

namespace {

using E = Evaluation2;

const char* kStartMen =
    "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
    "pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8";

struct Structure {
    int32_t whiteMG, whiteEG, blackMG, blackEG;
    uint64_t passBits;
};

// Each colour's pawn structure from its own point of view, computed as the
// driver does: both pawn attack sets first.
Structure scorePawns(const std::string& men) {
    setPosition(men);
    const Board& b = Board::getInstance();
    for (auto& row : E::boardAttacks) row.fill(0);
    E::centre = 0;
    E::passBits = 0;
    E::SetPawnAttack(0);
    E::SetPawnAttack(1);
    Structure s{};
    E::pawnScore = {0, 0};
    E::GetPawnsScore(0, b.whitepawns, b.blackpawns);
    s.whiteMG = E::pawnScore[E::MIDDLE_GAME];
    s.whiteEG = E::pawnScore[E::END_GAME];
    E::pawnScore = {0, 0};
    E::GetPawnsScore(1, b.blackpawns, b.whitepawns);
    s.blackMG = E::pawnScore[E::MIDDLE_GAME];
    s.blackEG = E::pawnScore[E::END_GAME];
    s.passBits = E::passBits;
    return s;
}

TEST(PawnStructure, HandCheckedPositions) {
    struct Case {
        const char* what;
        std::string men;
        Structure expected;
    };
    const Case cases[] = {
        // Square values of rank 2 (-20) plus a chain bonus for all eight (72).
        {"start position", kStartMen, {52, 58, 52, 58, 0}},
        // e2: -10/8 square, doubled -10/-20, isolated on an open file -15/-15;
        // e3: 10/10 square, isolated -15/-15. Both passed.
        {"doubled and isolated", "Ke1 ke8 Pe2 Pe3", {-40, -32, 0, 0, bitOf("e2") | bitOf("e3")}},
        // e2 pays twice the doubled values, e3 once, e4 nothing.
        {"tripled", "Ke1 ke8 Pe2 Pe3 Pe4",
         {-62, -65, 0, 0, bitOf("e2") | bitOf("e3") | bitOf("e4")}},
        // Isolated but not on an open file: no extra half.
        {"isolated facing a pawn", "Ke1 ke8 Pa2 pa7", {-6, -1, -6, -1, 0}},
        // d3: 10/10 square, weak (e5 one rank beyond the c4 stop) on an open
        // file -15/-15, no supporter. c4: 3/15 square, chained 10, passed.
        // e5: 13/22 square, isolated on an open file -15/-15.
        {"backward pawn", "Ke1 ke8 Pc4 Pd3 pe5", {8, 10, -2, 7, bitOf("c4")}},
        // c4: 3/15, chained 10, candidate 10/17 (one supporter d4, one
        // opponent d6). d4: 13/22, chained 10, not on an open file.
        // d6: 10/10 square, isolated -10/-10 on a closed file.
        {"candidate", "Ke1 ke8 Pc4 Pd4 pd6", {46, 54, 0, 0, 0}},
        // d4 is attacked by e5 and stands on an open file, so it reaches the
        // candidate test: 13/22 + 10/17. c2 is passed: 0/7.
        {"attacked pawn as candidate", "Ke1 ke8 Pc2 Pd4 pe5", {23, 46, -2, 7, bitOf("c2")}},
        // d4 has an own pawn behind on a neighbour file and a closed file:
        // only its square value 13/22. c2 is not weak (no enemy pawn near the
        // d4 stop) and has no supporter: 0/7. d7: -10/8, isolated -10/-10.
        {"pawn with a neighbour behind", "Ke1 ke8 Pc2 Pd4 pd7", {13, 29, -20, -2, 0}},
    };
    for (const Case& c : cases) {
        const Structure s = scorePawns(c.men);
        EXPECT_EQ(s.whiteMG, c.expected.whiteMG) << c.what;
        EXPECT_EQ(s.whiteEG, c.expected.whiteEG) << c.what;
        EXPECT_EQ(s.blackMG, c.expected.blackMG) << c.what;
        EXPECT_EQ(s.blackEG, c.expected.blackEG) << c.what;
        EXPECT_EQ(s.passBits, c.expected.passBits) << c.what;
    }
}

TEST(PawnStructure, AttackSetsAndCentreShare) {
    setPosition(kStartMen);
    for (auto& row : E::boardAttacks) row.fill(0);
    E::centre = 0;
    E::SetPawnAttack(0);
    EXPECT_EQ(E::boardAttacks[0][E::PAWN_BOARD], 0x0000000000FF0000ULL);
    EXPECT_EQ(E::boardAttacks[0][E::ALL_BOARD], 0x0000000000FF0000ULL);
    EXPECT_EQ(E::centre, 0);

    // The set counts squares, not attackers: c3 and e3 both attack d4, d3
    // attacks e4, so white has two centre squares; black's e6 attacks d5.
    setPosition("Ke1 ke8 Pc3 Pd3 Pe3 pe6");
    for (auto& row : E::boardAttacks) row.fill(0);
    E::centre = 0;
    E::SetPawnAttack(0);
    EXPECT_EQ(E::centre, -2);
    E::SetPawnAttack(1);
    EXPECT_EQ(E::centre, -1);
    EXPECT_EQ(E::boardAttacks[1][E::PAWN_BOARD], bitOf("d5") | bitOf("f5"));
}

struct PassCase {
    const char* what;
    std::string men;
    int colour;
    int32_t mg, eg; // passScore afterwards, black's view
};

// Passed pawns as GetPawnsScore finds them, then the first phase.
void runPhase1(const PassCase& c) {
    scorePawns(c.men);
    const Board& b = Board::getInstance();
    E::wKingPos = Board::pieceList[Global::PIECE_KING][0];
    E::bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
    E::passScore = {0, 0};
    E::GetPassedPawnScorePhase1(E::passBits & (c.colour == 0 ? b.whitepawns : b.blackpawns),
                                c.colour);
}

TEST(PassedPawns, FirstPhaseBonuses) {
    const PassCase cases[] = {
        // 80; 200 + (-1 x 200) / 20 + (200 x 7) / 20.
        {"rank 7 with the king beside the queening square", "Pd7 Ke7 ka1", 0, -80, -260},
        // e6: 38; 90 - 540/20 + 360/20 = 81. e5: 25; 47/3 = 15, 15 - 75/20 + 60/20 = 15.
        {"own pawn ahead divides the rear pawn's bonus", "Pe6 Pe5 Kh1 ka8", 0, -63, -96},
        // d5 with e4 one rank behind: 25 + 25/6, 47 + 47/6 = 54, 54 - 270/20 + 216/20 = 51.
        // e4: 17; 35 - 140/20 + 105/20 = 33.
        {"neighbour one rank behind", "Pd5 Pe4 Kh1 kh8", 0, -46, -84},
        // Each of d4, e4 beside the other: 25 + 25/4, 47 + 47/4 = 58;
        // d4: 58 - 290/20 + 174/20 = 52; e4: 58 - 290/20 + 232/20 = 55.
        {"black pawns side by side", "pd4 pe4 Ka1 kh8", 1, 62, 107},
    };
    for (const PassCase& c : cases) {
        runPhase1(c);
        EXPECT_EQ(E::passScore[E::MIDDLE_GAME], c.mg) << c.what;
        EXPECT_EQ(E::passScore[E::END_GAME], c.eg) << c.what;
    }
}

TEST(PassedPawns, SecondPhaseByHowFreeThePathIs) {
    struct Case {
        const char* what;
        std::string men;
        int colour;
        uint64_t passed, whiteAll, blackAll;
        int32_t eg;
    };
    const uint64_t d8 = bitOf("d8");
    // d7 (bonus 200), own king d6 two steps from d8, enemy king a1 seven:
    // a share g gives g - 2g/20 + 7g/20.
    const Case cases[] = {
        {"free path: 200/3", "Pd7 Kd6 ka1", 0, bitOf("d7"), 0, 0, -83},
        {"attacked and defended: 200/5", "Pd7 Kd6 ka1", 0, bitOf("d7"), d8, d8, -50},
        {"attacked, undefended, nothing of ours on it: 200/7", "Pd7 Kd6 ka1", 0, bitOf("d7"), 0,
         d8, -35},
        {"attacked, undefended, own rook on it", "Pd7 Rd8 Kd6 ka1", 0, bitOf("d7"), 0, d8, 0},
        {"enemy man on the path, undefended", "Pd7 nd8 Kd6 ka1", 0, bitOf("d7"), 0, 0, -35},
        {"enemy man on the path, defended", "Pd7 nd8 Kd6 ka1", 0, bitOf("d7"), d8, 0, -50},
        // d6: 90/3 = 30, /3 for the own pawn ahead = 10; kings h1 and a1 six
        // steps from d7: 10. d7: 66 - 462/20 + 462/20 = 66.
        {"own pawn ahead", "Pd6 Pd7 Kh1 ka1", 0, bitOf("d6") | bitOf("d7"), 0, 0, -76},
        // Black e2, own king e3 two steps from e1, enemy king a8 seven.
        {"black pawn, free path", "pe2 ke3 Ka8", 1, bitOf("e2"), 0, 0, 83},
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        for (auto& row : E::boardAttacks) row.fill(0);
        E::boardAttacks[0][E::ALL_BOARD] = c.whiteAll;
        E::boardAttacks[1][E::ALL_BOARD] = c.blackAll;
        E::wKingPos = Board::pieceList[Global::PIECE_KING][0];
        E::bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
        E::passScore = {0, 0};
        E::GetPassedPawnScorePhase2(c.passed, c.colour);
        EXPECT_EQ(E::passScore[E::MIDDLE_GAME], 0) << c.what;
        EXPECT_EQ(E::passScore[E::END_GAME], c.eg) << c.what;
    }
}

TEST(PassedPawns, PassedTestLooksOnlyAhead) {
    struct Case {
        std::string men;
        int side;
        const char* square;
        bool passed;
    };
    const Case cases[] = {
        {"Ke1 ke8", -1, "e4", true}, // no white pawn needed on the square
        {"Ke1 ke8 pd6", -1, "e4", false},
        {"Ke1 ke8 pe3", -1, "e4", true}, // behind
        {"Ke1 ke8 pg5", -1, "e4", true}, // not a neighbour file
        {"Ke1 ke8 Pf3", 1, "e5", false},
        {"Ke1 ke8 Pe6", 1, "e5", true},
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        EXPECT_EQ(E::isPassedPawn(c.side, squareOf(c.square)), c.passed) << c.men;
    }
}

} // namespace
