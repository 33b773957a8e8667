#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "board_check.h"
#include "eval_positions.h"
#include "platform/failure.h"
#include "platform/output.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

using E = Evaluation2;

const char* kStartMen =
    "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
    "pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8";

constexpr int32_t kWide = 1000000; // a window no estimate leaves

std::vector<std::string> dumpLines() {
    std::string out;
    Output::capture = &out;
    E::printEvalTerms();
    Output::capture = nullptr;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(out.substr(start, nl - start));
    return lines;
}

int32_t evalIndex() {
    return static_cast<int32_t>(Board::getInstance().hashValue %
                                static_cast<uint64_t>(E::EvalTable->size));
}

class EvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
    }
    Board& b = Board::getInstance();
};

TEST_F(EvaluationTest, StartPositionScoresTheTempoAndDumpsEveryTerm) {
    EXPECT_EQ(E::getEval(-1, -2000, 2000), 30);
    const std::vector<std::string> expected = {
        "score is 30",           "material is 0",          "pawn score mid is 0",
        "pawn score end is 0",   "weak attack is 0",       "mobility middle is 0",
        "mobility end is 0",     "center is 0",            "develop is 0",
        "castle is 0",           "trapped is 0",           "king safety is 0",
        "tempo is -30",          "hung is 0",              "passbits are 0",
        "pass score mid is 0",   "pass score end is 0",    "bishop eval is 0",
        "knight eval is 0",      "rook eval mid is 0",     "rook eval end is 0",
        "queen eval is 0",       "pawn shield is 0",       "end game coefficient is 0.0",
        "total value is 8000",
    };
    EXPECT_EQ(dumpLines(), expected);

    // The exact table is keyed by the position alone: black's dump finds
    // white's result and leaves white's terms in place.
    EXPECT_EQ(E::getEval(1, -2000, 2000), 30);
    EXPECT_EQ(E::tempo, -30);
    EXPECT_EQ(dumpLines(), expected);

    // From empty tables black gets the tempo for itself.
    E::clearEvalHash();
    EXPECT_EQ(E::getEval(1, -2000, 2000), 30);
    EXPECT_EQ(E::tempo, 30);
}

TEST_F(EvaluationTest, HandCheckedBlendOfALonePawn) {
    // White a2 against a bare king, end game weight 1. Pawn: 0/7 square,
    // isolated on an open file -9/-5, black view 9/5. Passed: phase 1 7/15,
    // phase 2 (free path) 5: black view -7/-20. Material -100, tempo -30.
    // mid 2, end -15, flat -130: -145, turned to white's view.
    setPosition("Ke1 ke8 Pa2", -1);
    EXPECT_EQ(E::getEval(-1, -2000, 2000), 145);
    EXPECT_EQ(E::pawnScore, (std::array<int32_t, 2>{9, 5}));
    EXPECT_EQ(E::passScore, (std::array<int32_t, 2>{-7, -20}));
    EXPECT_EQ(E::material, -100);
    EXPECT_EQ(E::endGameCoefficient, 1.0f);

    setPosition("Ke1 ke8 Pa2", 1);
    EXPECT_EQ(E::getEval(1, -2000, 2000), -85); // flat -70

    // With 4400 on the board the weights are about 0.54 and 0.46 and king
    // safety is scored (3 for each king): 2 x 0.538 - 15 x 0.462 - 130.
    setPosition("Ke1 ke8 Pa2", -1);
    const int32_t real = b.totalValue;
    b.totalValue = 4400;
    EXPECT_EQ(E::getEval(-1, -2000, 2000), 135);
    b.totalValue = real;
    EXPECT_NEAR(E::endGameCoefficient, 0.4615385f, 1e-6);
    EXPECT_EQ(E::kingSafety, 0);
}

TEST_F(EvaluationTest, PhaseBlendAndTheKingSafetyLimit) {
    struct Case {
        int32_t onBoard;
        float low, high;    // the coefficient lies in [low, high]
        const char* text;   // its dump text when exact, else null
        bool kingSafety;
    };
    const Case cases[] = {
        {8000, 0.0f, 0.0f, "0.0", true},
        {6801, 0.0f, 0.0f, "0.0", true},
        {6800, 3.6e-8f, 3.7e-8f, nullptr, true}, // 0.85 taken in single precision
        {3175, 0.6971f, 0.6972f, nullptr, true},
        {3160, 0.70000005f, 0.70000005f, "0.70000005", false},
        {3150, 0.7019f, 0.7020f, nullptr, false},
        {1600, 1.0f, 1.0f, "1.0", false},
        {0, 1.0f, 1.0f, "1.0", false},
    };
    for (const Case& c : cases) {
        // White's king faces a queen (75), black's nothing (3).
        setPosition("Kg1 Pf2 Pg2 Ph2 kg8 qh4", -1);
        const int32_t real = b.totalValue;
        b.totalValue = c.onBoard;
        E::getEval(-1, -kWide, kWide);
        b.totalValue = real;
        EXPECT_GE(E::endGameCoefficient, c.low) << c.onBoard;
        EXPECT_LE(E::endGameCoefficient, c.high) << c.onBoard;
        EXPECT_EQ(E::midGameCoefficient, 1.0f - E::endGameCoefficient) << c.onBoard;
        if (c.text) {
            EXPECT_EQ(E::coefficientText(E::endGameCoefficient), c.text) << c.onBoard;
        }
        EXPECT_EQ(E::kingSafety, c.kingSafety ? 72 : 0) << c.onBoard;
    }
}

TEST_F(EvaluationTest, NoMaterialValuesGiveNoNumberAndAZeroScore) {
    // With every piece value 0 both totals are 0 and the phase is 0 / 0.
    setPosition("Kg1 Pf2 Pg2 Ph2 kg8 qh4", -1);
    const int32_t saved = Global::totalValue, real = b.totalValue;
    Global::totalValue = 0;
    b.totalValue = 0;
    const int32_t score = E::getEval(-1, -kWide, kWide);
    Global::totalValue = saved;
    b.totalValue = real;
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(std::isnan(E::endGameCoefficient));
    EXPECT_EQ(E::coefficientText(E::endGameCoefficient), "NaN");
    EXPECT_EQ(E::kingSafety, 0);
}

TEST(CoefficientText, ShortestRoundTripWithAPoint) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.0"}, {1.0f, "1.0"}, {0.5f, "0.5"}, {0.70000005f, "0.70000005"},
        {0.7f, "0.7"}, {3.0e-8f, "0.00000003"}, {0.25390625f, "0.25390625"},
    };
    for (const Case& c : cases) EXPECT_EQ(E::coefficientText(c.v), c.text);
}

TEST_F(EvaluationTest, DrawnMaterialScoresZeroAndStoresNothing) {
    for (const char* men : {"Ke1 ke8", "Ke1 Nb1 ke8", "Ke1 Bc1 ke8 nb8"}) {
        for (int side : {-1, 1}) {
            setPosition(men, side);
            E::tempo = 12345; // must survive
            EXPECT_EQ(E::getEval(side, -kWide, kWide), 0) << men;
            EXPECT_EQ(E::getEval(side, 5000, 6000), 0) << men;
            EXPECT_EQ(E::tempo, 12345) << men;
            EXPECT_GT(E::material, 100000) << men;
            EXPECT_FALSE(E::EvalTable->hasEvalHash(evalIndex(), b.hashValue)) << men;
            EXPECT_FALSE(E::EvalTableLazy->hasEvalHash(evalIndex(), b.hashValue)) << men;
        }
    }
}

TEST_F(EvaluationTest, NoPawnsLeavesThePawnTableAlone) {
    // An empty pawn entry has key 0, the pawn key of a board without pawns:
    // such an entry must not be taken for these pawns.
    setPosition("Ke1 Rd4 ke8 nc6", -1);
    ASSERT_EQ(b.getPawnHash(), 0u);
    E::PawnTable->addPawnHash(0, 0, 123, 456, 7, 0xFF, 1, 2);
    const std::vector<uint64_t> before = E::PawnTable->Table;
    E::getEval(-1, -kWide, kWide);
    EXPECT_EQ(E::PawnTable->Table, before);
    EXPECT_EQ(E::pawnScore, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(E::passBits, 0u);
    EXPECT_EQ(E::boardAttacks[0][E::PAWN_BOARD], 0u);
    // The piece terms still count: the black knight's -1 (see the piece tests).
    EXPECT_EQ(E::knightEval, -1);
}

TEST_F(EvaluationTest, PawnTableStoresOnAMissAndIsTrustedOnAHit) {
    setPosition("Ke1 ke8 Pc4 Pd3 pe5", -1);
    const uint64_t key = b.getPawnHash();
    const int32_t index = static_cast<int32_t>(key % static_cast<uint64_t>(E::PawnTable->size));
    E::getEval(-1, -kWide, kWide);
    ASSERT_TRUE(E::PawnTable->hasPawnHash(index, key));
    // Black view of the structure of the pawn tests: -2 - 8, 7 - 10.
    EXPECT_EQ(E::PawnTable->getPawnValueMiddle(index), -10);
    EXPECT_EQ(E::PawnTable->getPawnValueEnd(index), -3);
    EXPECT_EQ(E::PawnTable->getPawnPassed(index), bitOf("c4"));
    // White's attack set holds d5 and e4, black's d4.
    EXPECT_EQ(E::PawnTable->getPawnCenterScore(index), -1);
    EXPECT_EQ(E::PawnTable->getWhitePawnAttack(index),
              bitOf("b5") | bitOf("d5") | bitOf("c4") | bitOf("e4"));
    EXPECT_EQ(E::PawnTable->getBlackPawnAttack(index), bitOf("d4") | bitOf("f4"));

    // A made-up entry for the same pawns is read as it stands.
    E::clearEvalHash();
    E::PawnTable->addPawnHash(index, key, 321, -123, 5, bitOf("a5"), bitOf("h3"), bitOf("a6"));
    E::getEval(-1, -kWide, kWide);
    EXPECT_EQ(E::pawnScore, (std::array<int32_t, 2>{321, -123}));
    EXPECT_EQ(E::passBits, bitOf("a5"));
    EXPECT_EQ(E::boardAttacks[0][E::PAWN_BOARD], bitOf("h3"));
    EXPECT_EQ(E::boardAttacks[1][E::PAWN_BOARD], bitOf("a6"));
}

TEST_F(EvaluationTest, LazyCutReturnsABoundAndStoresTheEstimate) {
    // Material -2600 (bishop pair included), nothing else but the tempo.
    const char* men = "Ke1 Qd4 Rc3 Rf3 Bc4 Bf4 ke8";
    struct Case {
        int side;
        int32_t result, stored;
    };
    const Case cases[] = {{-1, 2530, 2630}, {1, -2470, -2570}};
    for (const Case& c : cases) {
        setPosition(men, c.side);
        E::finalScore = 777;
        E::knightEval = 55;
        EXPECT_EQ(E::getEval(c.side, -2000, 2000), c.result);
        ASSERT_TRUE(E::EvalTableLazy->hasEvalHash(evalIndex(), b.hashValue));
        EXPECT_EQ(E::EvalTableLazy->getEvalValue(evalIndex()), c.stored);
        EXPECT_FALSE(E::EvalTable->hasEvalHash(evalIndex(), b.hashValue));
        // The dump shows the reset terms and what the last full evaluation left.
        EXPECT_EQ(E::mobility, (std::array<int32_t, 2>{0, 0}));
        EXPECT_EQ(E::finalScore, 777);
        EXPECT_EQ(E::knightEval, 55);
        EXPECT_EQ(E::tempo, 30 * c.side);
        // A later call finds the lazy entry and cuts at once.
        EXPECT_EQ(E::getEval(c.side, -2000, 2000), c.result);
    }
}

TEST_F(EvaluationTest, LazyEntriesInsideTheWindowAreIgnored) {
    struct Case {
        int32_t stored, result;
    };
    // Window -2000, 2000: below needs e + 100 < -2000, above e - 100 >= 2000.
    const Case cases[] = {
        {500, 30}, {-2100, 30}, {-2101, -2001}, {2100, 2000}, {2099, 30}, {2200, 2100},
    };
    for (const Case& c : cases) {
        b.newGame();
        E::EvalTableLazy->addEvalHash(evalIndex(), b.hashValue, c.stored);
        EXPECT_EQ(E::getEval(-1, -2000, 2000), c.result) << c.stored;
    }
}

TEST_F(EvaluationTest, AResultIsStoredForThePositionWhateverSideAsked) {
    setPosition("Ke1 Ra1 ke8 pe5", -1);
    const int32_t forBlack = E::getEval(1, -kWide, kWide);
    EXPECT_EQ(E::getEval(-1, -kWide, kWide), forBlack);
    E::clearEvalHash();
    const int32_t forWhite = E::getEval(-1, -kWide, kWide);
    EXPECT_NE(forWhite, forBlack);
    // The tempo is the only side-dependent term: the two differ by 60 once
    // turned to one view.
    EXPECT_EQ(forWhite + forBlack, 60);
}

TEST_F(EvaluationTest, NewGameClearsTheEvaluationTables) {
    E::getEval(-1, -2000, 2000);
    const int32_t index = evalIndex();
    const uint64_t pawnKey = b.getPawnHash();
    const int32_t pawnIndex =
        static_cast<int32_t>(pawnKey % static_cast<uint64_t>(E::PawnTable->size));
    ASSERT_TRUE(E::EvalTable->hasEvalHash(index, b.hashValue));
    ASSERT_TRUE(E::PawnTable->hasPawnHash(pawnIndex, pawnKey));
    E::EvalTableLazy->addEvalHash(index, b.hashValue, 1);
    b.newGame();
    EXPECT_FALSE(E::EvalTable->hasEvalHash(index, b.hashValue));
    EXPECT_FALSE(E::EvalTableLazy->hasEvalHash(index, b.hashValue));
    EXPECT_FALSE(E::PawnTable->hasPawnHash(pawnIndex, pawnKey));
}

TEST_F(EvaluationTest, ResizingReplacesTheTablesAtTheNewSizes) {
    const int32_t evalSize = Global::EvalHASHSIZE, pawnSize = Global::PawnHASHSIZE;
    Global::EvalHASHSIZE = 1000;
    Global::PawnHASHSIZE = 500;
    E::reSizeEvalHash();
    E::reSizePawnHash();
    EXPECT_EQ(E::EvalTable->size, 1000);
    EXPECT_EQ(E::EvalTableLazy->size, 1000);
    EXPECT_EQ(E::EvalTable->Table3.size(), 2000u);
    EXPECT_EQ(E::PawnTable->size, 500);
    EXPECT_EQ(E::getEval(-1, -2000, 2000), 30);
    EXPECT_TRUE(E::EvalTable->hasEvalHash(evalIndex(), b.hashValue));

    Global::EvalHASHSIZE = 0;
    EXPECT_THROW(E::reSizeEvalHash(), EngineFailure);
    Global::EvalHASHSIZE = evalSize;
    Global::PawnHASHSIZE = pawnSize;
    E::reSizeEvalHash();
    E::reSizePawnHash();
    EXPECT_EQ(E::EvalTable->size, evalSize);
}

TEST_F(EvaluationTest, ACentreCountBeyondTheTableTakesItsLastEntry) {
    // Nine white queens and eight knights, reachable by FEN: eight queens see
    // three centre squares each, c3 two, the knights on c6, f3 and f6 two
    // each and the other five one each: 37 in all.
    setPosition("Qc4 Qc5 Qf4 Qf5 Qd3 Qe3 Qd6 Qe6 Qc3 Nc6 Nf3 Nf6 Nb3 Ne2 Nd2 Nb4 Ng4 Ka1 kh8",
                -1);
    E::getEval(-1, -kWide, kWide);
    EXPECT_EQ(E::centre, -45);
}

TEST_F(EvaluationTest, PawnsOnTheirFirstOrLastRankStayOnTheBoard) {
    // The placement primitives accept these; nothing may be read off the board.
    setPosition("Pe8 Pa1 pd1 ph8 Kc3 kf6", -1);
    E::getEval(-1, -kWide, kWide);
    EXPECT_EQ(E::passBits, bitOf("e8") | bitOf("a1") | bitOf("d1") | bitOf("h8"));
    EXPECT_EQ(E::boardAttacks[0][E::PAWN_BOARD], bitOf("b2"));
    EXPECT_EQ(E::boardAttacks[1][E::PAWN_BOARD], bitOf("g7"));
}

// ---- colour mirror

// The position with ranks flipped and colours exchanged, men in the same
// order so that every piece list keeps its order.
std::vector<PlacedMan> mirrored(const std::vector<PlacedMan>& men) {
    std::vector<PlacedMan> out;
    for (const PlacedMan& m : men) out.push_back({m.square ^ 56, pieceCode(colourOf(m.piece) ^ 1, kindOf(m.piece))});
    return out;
}

struct MirrorPosition {
    std::vector<PlacedMan> men;
    int turn, wCastle, bCastle;
};

// The evaluation treats the colours differently in two places, both in king
// safety:
//  - a white king on rank 7 or 8 gets a zone of two or one ranks, while a
//    black king on rank 2 or 1 gets ranks 1 to 3;
//  - white's zone is moved down as a signed value, so a zone holding h8
//    fills rank 8 into the squares that count attacker kinds.
// Positions with a white king above rank 5 or a black king below rank 4 are
// therefore left out; every other difference is a fault.
bool kingsWhereColoursAgree(const std::vector<PlacedMan>& men) {
    for (const PlacedMan& m : men) {
        if (m.piece == Global::PIECE_KING && rankOf(m.square) > 4) return false;
        if (m.piece == pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING) && rankOf(m.square) < 3) return false;
    }
    return true;
}

// Random men within the material key's limits: a king, up to eight pawns on
// ranks 2 to 7, up to two rooks, knights and bishops and one queen a side.
MirrorPosition randomPosition(std::mt19937& rng) {
    for (;;) {
        MirrorPosition p;
        bool used[64] = {};
        auto freeSquare = [&](int lowRank, int highRank) {
            for (;;) {
                const int sq = std::uniform_int_distribution<int>(lowRank * 8, highRank * 8 + 7)(rng);
                if (!used[sq]) {
                    used[sq] = true;
                    return sq;
                }
            }
        };
        auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n)(rng); };
        p.men.push_back({freeSquare(0, 4), Global::PIECE_KING});
        p.men.push_back({freeSquare(3, 7), pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING)});
        for (int colour = 0; colour < 2; ++colour) {
            for (int i = upTo(8); i > 0; --i)
                p.men.push_back({freeSquare(1, 6), pieceCode(colour, Global::PIECE_PAWN)});
            for (int type : {Global::PIECE_ROOK, Global::PIECE_KNIGHT, Global::PIECE_BISHOP})
                for (int i = upTo(2); i > 0; --i) p.men.push_back({freeSquare(0, 7), pieceCode(colour, type)});
            if (upTo(1)) p.men.push_back({freeSquare(0, 7), pieceCode(colour, Global::PIECE_QUEEN)});
        }
        std::shuffle(p.men.begin() + 2, p.men.end(), rng);
        const int states[] = {0, 1, 2, 4, 6};
        p.wCastle = states[upTo(4)];
        p.bCastle = states[upTo(4)];
        p.turn = upTo(1) ? 1 : -1;
        if (kingsWhereColoursAgree(p.men)) return p;
    }
}

// The positions of random legal games from the start, each as men in
// piece-list order with side to move and castle states. Positions with a
// second queen of one colour are left out: the material key reads it as
// other men, and the queen correction restores the balance but not the
// imbalance terms the table took from those men.
std::vector<MirrorPosition> randomGamePositions(int games) {
    ensureStartUp();
    Board& b = Board::getInstance();
    std::vector<MirrorPosition> positions;
    for (int g = 0; g < games; ++g) {
        b.newGame();
        while (Main::theSearch->RandomSearch() == 0) {
            if (b.numberWhiteQueens > 1 || b.numberBlackQueens > 1) continue;
            MirrorPosition p;
            for (int piece = 0; piece < 12; ++piece)
                for (int i = 0; i < Board::pieceTotals[piece]; ++i)
                    p.men.push_back({Board::pieceList[piece][i], piece});
            p.turn = b.turn;
            p.wCastle = b.wCastle;
            p.bCastle = b.bCastle;
            if (kingsWhereColoursAgree(p.men)) positions.push_back(p);
        }
    }
    return positions;
}

TEST(ColourMirror, MirroredPositionsScoreTheSameForTheSideToMove) {
    ensureStartUp();
    std::vector<MirrorPosition> positions;
    const struct {
        const char* men;
        int turn, wCastle, bCastle;
    } handMade[] = {
        {kStartMen, -1, 6, 6},
        {"Kg1 Pf2 Pg2 Ph2 kg8 qh4", -1, 1, 0},
        {"Rd7 Re7 Qa7 Kg1 kg8 pf7 pg6", 1, 0, 1},
        {"Ba7 pb6 pc7 Ra1 Kc1 ke8 Pe4 Pd3", -1, 0, 2},
        {"Ke1 Ng1 ke8 nd4 pe4 Pc4 Pd3 pd6", -1, 4, 6},
        {"Pd6 Ke5 kc8 pa5 Pb3", 1, 0, 0},
        {"Ke1 Qd4 Rc3 Rf3 Bc4 Bf4 ke8", -1, 0, 0},
        {"Rd3 Qd1 pd6 Kg1 ke8 Nc3 bb4 pa6 Pa2", 1, 1, 1},
    };
    for (const auto& h : handMade) positions.push_back({parseMen(h.men), h.turn, h.wCastle, h.bCastle});
    std::mt19937 rng(20240611);
    for (int i = 0; i < 3000; ++i) positions.push_back(randomPosition(rng));
    const std::vector<MirrorPosition> played = randomGamePositions(12);
    ASSERT_GT(played.size(), 500u);
    positions.insert(positions.end(), played.begin(), played.end());

    // Small tables, cleared before every evaluation, keep the caches out of it.
    const int32_t evalSize = Global::EvalHASHSIZE, pawnSize = Global::PawnHASHSIZE;
    Global::EvalHASHSIZE = 4093;
    Global::PawnHASHSIZE = 2039;
    E::reSizeEvalHash();
    E::reSizePawnHash();

    int compared = 0;
    for (const MirrorPosition& p : positions) {
        ASSERT_TRUE(kingsWhereColoursAgree(p.men));
        for (const auto& [alpha, beta] : {std::pair{-kWide, kWide}, std::pair{-2000, 2000},
                                          std::pair{-40, 40}}) {
            setPosition(p.men, p.turn, p.wCastle, p.bCastle);
            const int32_t original = E::getEval(p.turn, alpha, beta);
            setPosition(mirrored(p.men), -p.turn, p.bCastle, p.wCastle);
            const int32_t mirror = E::getEval(-p.turn, alpha, beta);
            ASSERT_EQ(original, mirror) << "position " << compared << " window " << alpha;
        }
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(positions.size()));
    Global::EvalHASHSIZE = evalSize;
    Global::PawnHASHSIZE = pawnSize;
    E::reSizeEvalHash();
    E::reSizePawnHash();
}

} // namespace
