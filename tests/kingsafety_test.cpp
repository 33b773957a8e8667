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

uint64_t squares(std::initializer_list<const char*> names) {
    uint64_t set = 0;
    for (const char* n : names) set |= bitOf(n);
    return set;
}

TEST(KingZone, ThreeFilesOverTheKingsRanks) {
    struct Case {
        std::string men; // the king under test is the first man
        int colour;
        uint64_t zone;
    };
    const Case cases[] = {
        {"Ke1 ke8", 0, squares({"d1", "e1", "f1", "d2", "e2", "f2", "d3", "e3", "f3"})},
        {"ke8 Ke1", 1, squares({"d6", "e6", "f6", "d7", "e7", "f7", "d8", "e8", "f8"})},
        {"Ka1 ke8", 0, squares({"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3"})},
        {"Kd6 ke8", 0, squares({"c6", "d6", "e6", "c7", "d7", "e7", "c8", "d8", "e8"})},
        // Near rank 8 white keeps only the ranks that exist.
        {"Kh7 ka1", 0, squares({"f7", "g7", "h7", "f8", "g8", "h8"})},
        {"Kg8 ka1", 0, squares({"f8", "g8", "h8"})},
        // A black king on rank 1 or 2 takes ranks 1 to 3.
        {"kg1 Ka8", 1, squares({"f1", "g1", "h1", "f2", "g2", "h2", "f3", "g3", "h3"})},
        {"kb2 Ka8", 1, squares({"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3"})},
        {"kh5 Ka8", 1, squares({"f3", "g3", "h3", "f4", "g4", "h4", "f5", "g5", "h5"})},
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        for (auto& row : E::boardAttacks) row.fill(0);
        E::wKingPos = Board::pieceList[Global::PIECE_KING][0];
        E::bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
        E::SetKingEval(c.colour);
        EXPECT_EQ(c.colour == 0 ? E::whiteKingZone : E::blackKingZone, c.zone) << c.men;
        const int king = c.colour == 0 ? E::wKingPos : E::bKingPos;
        EXPECT_EQ(E::boardAttacks[c.colour][E::KING_BOARD], MoveHelper::getKingPosition(king));
        EXPECT_EQ(E::boardAttacks[c.colour][E::ALL_BOARD], MoveHelper::getKingPosition(king));
    }
}

TEST(KingSafety, DangerFromAttacksOnTheZone) {
    struct Case {
        const char* what;
        std::string men;
        int colour;
        int32_t expected;
    };
    const Case cases[] = {
        // No attack: only the back-rank value 2.
        {"start position, white", kStartMen, 0, 3},
        {"start position, black", kStartMen, 1, 3},
        {"king in the open", "Ke4 ke8", 0, 0},
        // h3 h2 g3 f2 attacked (4); h2 and f2 also by the king alone (2);
        // queen kind 1; back rank 2: 9.
        {"queen against the castled king", "Kg1 Pf2 Pg2 Ph2 kg8 qh4", 0, 75},
        {"the same, colours exchanged", "kg8 pf7 pg7 ph7 Kg1 Qh5", 1, 75},
        // f8 g8 h8 attacked, each twice: 6; rook kind adds 0.
        {"rook on the eighth against a king on h7", "Kh7 ka1 re8", 0, 25},
        // d3 f3 (pawn e4) and e2 f3 (knight d4) reach the zone: 3, all twice;
        // pawn and minor kinds 1; back rank 2: 9.
        {"pawn and knight", "Ke1 ke8 nd4 pe4", 0, 75},
        // A knight on g1 defends e2 and f3; e2 is also the king's, so it still
        // counts twice, f3 once: 5 + 1 + 2.
        {"defended by a knight", "Ke1 Ng1 ke8 nd4 pe4", 0, 50},
        // f7 f8 (king e8) and g8 h7 (knight f6) twice: 8. The rook on a8
        // reaches only rank 8 outside the zone, which the downward shift fills
        // in for a zone holding h8: kinds 6 adds 2.
        {"rank 8 filled in below a zone holding h8", "Kh7 nf6 ra8 ke8", 0, 100},
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        buildAttacks();
        const int32_t danger =
            c.colour == 0 ? E::GetKingSafety(0, E::wKingPos, E::whiteKingZone)
                          : E::GetKingSafety(1, E::bKingPos, E::blackKingZone);
        EXPECT_EQ(danger, c.expected) << c.what;
    }
}

TEST(KingSafety, PawnShieldInsideTheZone) {
    struct Case {
        std::string men;
        int colour;
        int32_t expected;
    };
    const Case cases[] = {
        {kStartMen, 0, 39},
        {kStartMen, 1, 39},
        {"Kg1 Pf2 Pg2 Ph2 kg8", 0, 39},
        {"Kg1 Pf3 Pg2 Ph4 kg8", 0, 18}, // h4 lies outside the zone
        {"kg8 pf6 pg7 ph7 Kg1", 1, 31},
        {"Kg1 kg8 pf2", 0, 0}, // only own pawns count
    };
    for (const Case& c : cases) {
        setPosition(c.men);
        buildAttacks();
        const Board& b = Board::getInstance();
        const int32_t shield =
            c.colour == 0 ? E::GetKingPawnShield(0, E::whiteKingZone, b.whitepawns)
                          : E::GetKingPawnShield(1, E::blackKingZone, b.blackpawns);
        EXPECT_EQ(shield, c.expected) << c.men;
    }
}

TEST(KingSafety, EndGameKingCentralisation) {
    struct Case {
        std::string men;
        int32_t expected;
    };
    const Case cases[] = {{kStartMen, 0}, {"Ke1 kd5", 10}, {"Kd4 ka8", -10}, {"Kb2 kc3", 3}};
    for (const Case& c : cases) {
        setPosition(c.men);
        E::wKingPos = Board::pieceList[Global::PIECE_KING][0];
        E::bKingPos = Board::pieceList[pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)][0];
        EXPECT_EQ(E::GetEndGameKing(), c.expected) << c.men;
    }
}

} // namespace
