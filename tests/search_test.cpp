// The root search, the principal-variation search and the quiescence search,
// in-process: answers, info lines, scores of terminal nodes, table entries,
// pruning and the limits of the per-ply tables.
#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <sstream>
#include <set>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "board_check.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search_helpers.h"

namespace {

using searchtest::engine;
using searchtest::moveWord;
using searchtest::searchToDepth;
using searchtest::setPosition;

// White to move is checkmated by the queen on h4. The tests use this position both as a root
// without legal moves and as a mated node inside the tree.
constexpr const char* kFoolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
// The black king on h8 is not in check, but the queen on f7 covers g8, g7 and h7, so there is no
// legal move and the score must be 0, not a mate.
constexpr const char* kStalemate = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
// White king and knight against king and queen: every move loses but the
// knight's return, which repeats the position a third time once the shuffle
// below has been played.
constexpr const char* kLostShuffle = "7k/8/8/q7/8/8/8/6NK w - - 0 1";
// Every four plies bring the starting position back. After all eight, the position reached by g1f3
// has stood twice, at plies 1 and 5, so playing g1f3 once more makes its third occurrence.
const std::vector<std::string> kShuffleTwice = {"g1f3", "h8g8", "f3g1", "g8h8", "g1f3", "h8g8", "f3g1", "g8h8"};

class Search : public ::testing::Test {
protected:
    // The search tables are shared by the whole process. Without this, an entry left by one test
    // could cut nodes in the next and change its node counts and lines.
    void SetUp() override { searchtest::clearSearchTables(); }
    Board& board() { return Board::getInstance(); }
    TransTable& table() { return *Engine::HashTable; }
    // The slot follows the board's current key, so it must be read while the board stands at the
    // node in question. Tests that call it after a search rely on that search having taken its
    // moves back.
    int32_t index() { return static_cast<int32_t>(board().hashValue % static_cast<uint64_t>(Global::HASHSIZE)); }
};

// The answers are a set because more than one move can be right, as in the case where both pawn
// moves allow the same mate.
struct MateCase {
    const char* name;
    const char* fen;
    int32_t depth;
    const char* score; // as the info line prints it
    std::set<std::string> answers;
};

TEST_F(Search, SolvesMatesAtSmallDepthAndPrintsTheMateScore) {
    // A mate in n moves takes 2n - 1 plies and is searched here to depth 2n: 2, 4 and 6 for mates
    // in 1, 2 and 3. Being mated in one takes two plies and is searched to depth 3.
    const MateCase cases[] = {
        {"rook on the back rank", "6k1/R7/8/8/8/8/8/1RK5 w - - 0 1", 2, "mate 1", {"b1b8"}},
        {"black mates on the first rank", "1rk5/8/8/8/8/8/r7/6K1 b - - 0 1", 2, "mate 1", {"b8b1"}},
        {"rook ladder, two moves", "8/6k1/R7/8/8/8/8/1RK5 w - - 0 1", 4, "mate 2", {"b1b7"}},
        {"rook ladder, three moves", "8/8/6k1/R7/8/8/8/1RK5 w - - 0 1", 6, "mate 3", {"b1b6"}},
        // Either pawn move, and black mates with Rh1.
        {"every move allows mate", "7r/8/4b3/8/8/8/P1k5/K7 w - - 0 1", 3, "mate -1", {"a2a3", "a2a4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPosition(c.fen);
        std::vector<std::string> lines;
        const std::string best = searchToDepth(c.depth, lines);
        ASSERT_FALSE(lines.empty());
        // The words on both sides pin the whole score, so "mate 1" cannot match "mate 12". Only
        // the last line is checked, since a shallower iteration may end before the mate is seen.
        EXPECT_NE(lines.back().find(std::string(" score ") + c.score + " nodes "), std::string::npos) << lines.back();
        EXPECT_TRUE(c.answers.count(best)) << best;
    }
}

TEST_F(Search, PrintsOneInfoLinePerIterationAndPlaysTheMove) {
    setPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::vector<std::string> lines;
    const std::string best = searchToDepth(4, lines);
    // After "pv" come one or more moves and then exactly one word telling how the line ended. That
    // end word is not a move, so code that replays a line has to leave it out.
    const std::regex info(
        R"(info depth (\d+) score cp -?\d+ nodes \d+ nps \d+ pv( [a-h][1-8][a-h][1-8][qrbn]?)+ (tt|standPat|searchDraw|mate))");
    // Iterations start at depth 2, so a search to depth 4 prints lines for depths 2, 3 and 4, and
    // line i carries depth i + 2.
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, info)) << lines[i];
        EXPECT_EQ(m[1].str(), std::to_string(i + 2));
    }
    // The line starts with the move played, which is now a game move.
    EXPECT_EQ(lines.back().substr(lines.back().find(" pv ") + 4, best.size()), best);
    // Turn 1 is Black: White's move has really been made on the board and is entry 0 of the game's
    // move list.
    EXPECT_EQ(board().getTurn(), 1);
    EXPECT_EQ(board().getCount(), 1);
    EXPECT_EQ(HistoryWriter::getUCIMove(board().GetBoardMove(0)), best);
    EXPECT_EQ(boardInconsistencies(board()), "");
}

TEST_F(Search, WithoutLegalMovesPlaysNothingAndAnswersNullMove) {
    for (const char* fen : {kFoolsMate, kStalemate}) {
        SCOPED_TRACE(fen);
        setPosition(fen);
        // The key is kept to show that a root without legal moves leaves the board as it was, with
        // no move counted.
        const uint64_t key = board().hashValue;
        std::vector<std::string> lines;
        EXPECT_EQ(searchToDepth(5, lines), "0000");
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(board().hashValue, key);
        EXPECT_EQ(board().getCount(), 0);
    }
}

TEST_F(Search, DepthBelowTwoPlaysTheBestMoveOfTheFirstScoring) {
    // The rook takes the queen; every other move leaves the rook to be taken.
    for (int32_t depth : {1, 0, -7}) {
        SCOPED_TRACE(depth);
        setPosition("4k3/8/8/8/3q4/8/8/3RK3 w - - 0 1");
        std::vector<std::string> lines;
        EXPECT_EQ(searchToDepth(depth, lines), "d1d4");
        // Info lines come only from iterations of depth 2 and up, so here the move is played
        // without any line being printed.
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(board().getCount(), 1);
    }
}

TEST_F(Search, RootMoveThatRepeatsAThirdTimeIsADrawAndNotSearched) {
    setPosition(kLostShuffle, kShuffleTwice);
    std::vector<std::string> lines;
    // Every other move loses, so the draw's 0 is the best score at the root. A line is still
    // printed for each of the depths 2, 3 and 4, with the move followed directly by the end word
    // rootDraw.
    EXPECT_EQ(searchToDepth(4, lines), "g1f3");
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_NE(line.find(" score cp 0 "), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" pv g1f3 rootDraw")) << line;
    }
}

TEST_F(Search, FixedDepthSearchIsRepeatable) {
    // The same position and tables give the same tree, node for node.
    const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    std::vector<std::string> first, second;
    setPosition(kiwipete);
    const std::string a = searchToDepth(5, first);
    // The first search filled the tables and played a move on the board. Both have to be reset, or
    // the second search would start from another position and with stored results.
    searchtest::clearSearchTables();
    setPosition(kiwipete);
    const std::string b = searchToDepth(5, second);
    // Only the speed depends on the clock, so it alone is cut out. The node counts stay in the
    // compared text and must match exactly.
    const std::regex nps(" nps \\d+");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(std::regex_replace(first[i], nps, ""), std::regex_replace(second[i], nps, ""));
    EXPECT_EQ(a, b);
}

// Every line printed is playable from the root: each word a legal move of
// the side to move where it stands.
TEST_F(Search, PrintedLinesArePlayable) {
    const char* fens[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
        "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
        "rq3rk1/ppp2ppp/1bnpb3/3N2B1/3NP3/7P/PPPQ1PP1/2KR3R w - - 7 14",
        "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq - 0 13",
        "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
        "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - - 6 22",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        setPosition(fen);
        std::vector<std::string> lines;
        searchToDepth(7, lines);
        for (const auto& line : lines) {
            // The search has played its best move, and the previous line has been replayed on the
            // board, so each line starts again from the root position.
            setPosition(fen);
            std::istringstream words(line.substr(line.find(" pv ") + 4));
            std::vector<std::string> pv(std::istream_iterator<std::string>{words}, {});
            ASSERT_GE(pv.size(), 2u) << line;
            // Stopping one word early leaves out the end word, which is not a move.
            for (size_t i = 0; i + 1 < pv.size(); ++i) {
                // The word is looked up on the board as it stands, so each move must be made
                // before the next one is read. A result of 0 means that no move matched.
                const int32_t m = moveWord(pv[i]);
                ASSERT_NE(m, 0) << "move " << i + 1 << " of " << line;
                board().MakeMove(m, false);
            }
        }
    }
}

TEST_F(Search, ScoreTextOfTheInfoLine) {
    // Beyond 10000 either way a score is a mate, 20000 less its distance in plies. For the winner
    // the plies are rounded up to moves: 19997 is 3 plies, (3 + 1) / 2 = 2. For the loser they are
    // halved, rounding down: -19996 is 4 plies, so -2, and -10001 is 9999 plies, so -4999. Exactly
    // 10000 is still printed as centipawns.
    const std::pair<int64_t, const char*> cases[] = {
        {23, "cp 23"},         {0, "cp 0"},           {-140, "cp -140"},       {19999, "mate 1"},
        {19997, "mate 2"},     {19995, "mate 3"},     {9999, "cp 9999"},       {10000, "cp 10000"},
        {10001, "mate 5000"},  {-19998, "mate -1"},   {-19996, "mate -2"},     {-10000, "cp -10000"},
        {-10001, "mate -4999"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(Engine::scoreText(score), text) << score;
}

// ---- the node search

TEST_F(Search, MatedNodeScoresItsPlyAndStoresTheMateForAnyPly) {
    setPosition(kFoolsMate);
    Engine::thisDepth = 2;
    // Max raises thisDepth on entry and leaves it raised for its caller to reset. Called at 2, the
    // node stands at ply 3, and being mated there scores -20000 + 3 = -19997.
    EXPECT_EQ(engine().Max(-1, 1, -21000, 21000, false, true, false, false), -19997);
    EXPECT_EQ(Engine::thisDepth, 3);
    ASSERT_EQ(table().hasHash(index()), 0);
    EXPECT_EQ(table().getType(index(), 0), 4);
    // The value is stored without its ply. The same position can be reached at different distances
    // from the root, so the ply is added again on reading: at ply 5 the entry gives -19995.
    EXPECT_EQ(table().getValue(index(), 0), -20000);
    EXPECT_EQ(Engine::PV[2][3], Engine::MATE_PV);

    // Read back deeper, from the table: one node, whatever the depth asked.
    Engine::thisDepth = 4;
    const int64_t before = Engine::nodes;
    // The last argument keeps ordinary entries from cutting, as the table test below shows, yet
    // this entry still answers. The result of a node without legal moves does not depend on depth,
    // so the depth of 9 does not matter either.
    EXPECT_EQ(engine().Max(-1, 9, -21000, 21000, false, true, false, true), -19995);
    EXPECT_EQ(Engine::nodes - before, 1);
}

TEST_F(Search, StalematedNodeScoresZeroAndEndsItsRowAsADraw) {
    setPosition(kStalemate);
    Engine::thisDepth = 1;
    EXPECT_EQ(engine().Max(1, 2, -50, 50, false, false, false, false), 0);
    EXPECT_EQ(table().getType(index(), 0), 4);
    EXPECT_EQ(table().getValue(index(), 0), 0);
    // A node entered with thisDepth n writes row n of PV from column n + 1. With no move to store,
    // the end marker comes first, and lengthPV holds the marker's column, here 2.
    EXPECT_EQ(Engine::PV[1][2], Engine::SEARCHDRAW_PV);
    EXPECT_EQ(Engine::lengthPV[1], 2);
}

TEST_F(Search, TableEntriesCutTheNodeAndCountItTwice) {
    struct Case {
        const char* name;
        int32_t type;
        int64_t stored;
        int32_t storedDepth;
        int64_t alpha, beta;
        bool noHashCut;
        bool cuts;
    };
    // Each node is searched to depth 3 with window 0 to 100. A bound cuts only from its own side
    // of the window, an exact value only inside it, and a stored depth of 2 is too shallow for any
    // cut.
    const Case cases[] = {
        {"lower bound at beta", Engine::HASH_BETA, 300, 5, 0, 100, false, true},
        {"upper bound at alpha", Engine::HASH_ALPHA, -300, 5, 0, 100, false, true},
        {"exact inside the window", Engine::HASH_EXACT, 50, 5, 0, 100, false, true},
        {"exact outside the window", Engine::HASH_EXACT, 150, 5, 0, 100, false, false},
        {"too shallow", Engine::HASH_BETA, 300, 2, 0, 100, false, false},
        {"internal deepening ignores it", Engine::HASH_BETA, 300, 5, 0, 100, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPosition("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
        // The entry is planted under the key of the very position about to be searched, so the
        // node finds it on its first look at the table.
        table().addHash(index(), 0, c.stored, c.storedDepth, c.type, 0, 0);
        Engine::thisDepth = 1;
        Engine::nodes = 0;
        const int64_t v = engine().Max(-1, 3, c.alpha, c.beta, false, false, false, c.noHashCut);
        if (c.cuts) {
            EXPECT_EQ(v, c.stored);
            EXPECT_EQ(Engine::nodes, 2);
        } else {
            EXPECT_GT(Engine::nodes, 2);
        }
        if (c.cuts && c.type == Engine::HASH_EXACT) {
            // An exact value inside the window becomes part of the printed line, so the row must
            // be closed with its own end word.
            EXPECT_EQ(Engine::PV[1][2], Engine::TT_PV);
        }
    }
}

TEST_F(Search, NullMoveFailHighStoresALowerBoundWithoutAMove) {
    // White is a queen up: passing still beats a low beta. (Black needs a man
    // besides its king, or no side may pass.)
    setPosition("4k3/4p3/8/8/8/8/8/3QK3 w - - 0 1");
    Engine::thisDepth = 1;
    // The window is a single point wide and far below White's real score, so passing the move is
    // enough to fail high. The entry then carries the searched depth of 3, a lower bound and no
    // move.
    const int64_t v = engine().Max(-1, 3, -1000, -999, false, false, false, false);
    EXPECT_GE(v, -999);
    ASSERT_EQ(table().hasHash(index()), 0);
    EXPECT_EQ(table().getMove(index(), 0), 0);
    EXPECT_EQ(table().getType(index(), 0), Engine::HASH_BETA);
    EXPECT_EQ(table().getDepth(index(), 0), 3);
    EXPECT_EQ(table().getNullFail(index(), 0), 0);
}

TEST_F(Search, MoveThatRepeatsThePositionScoresZeroAndEndsTheRowAsADraw) {
    // Two occurrences are enough below the root.
    setPosition(kLostShuffle, {"g1f3", "h8g8", "f3g1", "g8h8"});
    Engine::thisDepth = 0;
    // After four plies the position reached by g1f3 has stood once, so the move makes the second
    // occurrence. That already scores 0 here, while the root waits for the third. All other moves
    // lose, so 0 is the best score.
    EXPECT_EQ(engine().Max(-1, 2, -21000, 21000, false, false, false, false), 0);
    EXPECT_EQ(Engine::PV[0][1], moveWord("g1f3"));
    EXPECT_EQ(Engine::PV[0][2], Engine::SEARCHDRAW_PV);
    EXPECT_EQ(Engine::lengthPV[0], 2);
}

TEST_F(Search, LineReachingTheLastPlyStopsThereWithAValidRow) {
    // Deep in a line the node search and the quiescence search return the
    // static evaluation at the last ply the tables hold.
    setPosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const int64_t eval = Evaluation2::getEval(-1, -21000, 21000);
    for (bool quiescence : {false, true}) {
        SCOPED_TRACE(quiescence);
        // The call raises thisDepth to MAX_PLY - 1, the last ply. The node must return there,
        // whatever depth is left, because one ply further would be outside the per-ply tables.
        Engine::thisDepth = Engine::MAX_PLY - 2;
        const int64_t v = quiescence ? engine().Quies(-1, 3, -21000, 21000)
                                     : engine().Max(-1, 6, -21000, 21000, false, false, false, false);
        EXPECT_EQ(v, eval);
        EXPECT_EQ(Engine::thisDepth, Engine::MAX_PLY - 1);
        EXPECT_EQ(Engine::PV[Engine::MAX_PLY - 2][Engine::MAX_PLY - 1], Engine::STANDPAT_PV);
    }
    // A search started a few plies above the limit runs into it and returns.
    for (int32_t start : {Engine::MAX_PLY - 6, Engine::MAX_PLY - 3}) {
        Engine::thisDepth = static_cast<int8_t>(start);
        engine().Max(-1, 8, -21000, 21000, false, false, false, false);
        // Each child raises thisDepth too, so a value of start + 1 shows that every deeper ply was
        // undone on the way back, even though the line was broken off at the limit.
        EXPECT_EQ(Engine::thisDepth, start + 1);
        EXPECT_EQ(boardInconsistencies(board()), "");
    }
}

// ---- the quiescence search

class Quiescence : public Search {
protected:
    // The position's exact evaluation, kept in the exact table so that the
    // quiescence search stands pat on it whatever its window.
    int64_t exactEval(const char* fen) {
        setPosition(fen);
        return Evaluation2::getEval(board().getTurn(), -30000, 30000);
    }
};

TEST_F(Quiescence, CapturesThatCannotReachAlphaAreSkipped) {
    struct Case {
        const char* name;
        const char* fen;
        // How far alpha lies above the standing evaluation, which is what a capture has to make up
        // to be worth searching.
        int64_t alphaAboveStandPat;
        bool searched;
    };
    // Taking the knight with a pawn gains 325 - 100 = 225: enough when alpha is 200 above the
    // evaluation, not when it is 300 above. Taking a pawn with the bishop counts 100 - 325 = -225,
    // yet the lone pawn is searched because its exchange value of 100 reaches alpha.
    const Case cases[] = {
        // exd5 exd5: gain 225, exchange 225.
        {"pawn takes a defended knight, 300 short", "4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", 300, false},
        {"pawn takes a defended knight, 200 short", "4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", 200, true},
        // Bxg6: gain -225; exchange 100 alone, -225 against the h-pawn.
        {"bishop takes a lone pawn, at alpha", "4k3/8/6p1/8/8/3B4/8/4K3 w - - 0 1", 0, true},
        {"bishop takes a defended pawn, at alpha", "4k3/7p/6p1/8/8/3B4/8/4K3 w - - 0 1", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t standPat = exactEval(c.fen);
        const int64_t alpha = standPat + c.alphaAboveStandPat;
        Engine::thisDepth = 1;
        Engine::nodes = 0;
        const int64_t v = engine().Quies(-1, 0, alpha, alpha + 1000);
        if (c.searched) {
            EXPECT_GT(Engine::nodes, 1);
        } else {
            // One node is the position itself, so no capture was played, and the result is alpha
            // and not the lower standing evaluation.
            EXPECT_EQ(Engine::nodes, 1);
            EXPECT_EQ(v, alpha);
        }
    }
}

TEST_F(Quiescence, QuietPositionStandsPatAndEndsItsRowThere) {
    const int64_t standPat = exactEval("4k3/8/8/3p4/8/8/3P4/4K3 w - - 0 1");
    Engine::thisDepth = 2;
    EXPECT_EQ(engine().Quies(-1, 0, standPat - 10, standPat + 10), standPat);
    EXPECT_EQ(Engine::PV[2][3], Engine::STANDPAT_PV);
    EXPECT_EQ(Engine::lengthPV[2], 3);
    // At or above beta it returns at once.
    Engine::thisDepth = 2;
    Engine::nodes = 0;
    // Beta now lies 10 below the evaluation. The result is the evaluation itself and not beta, and
    // the single node shows that no capture was tried.
    EXPECT_EQ(engine().Quies(-1, 0, standPat - 20, standPat - 10), standPat);
    EXPECT_EQ(Engine::nodes, 1);
}

TEST_F(Quiescence, CheckmateIsSeenBelowItsFirstPlyOnly) {
    setPosition(kFoolsMate);
    Engine::thisDepth = 0;
    // The second argument counts plies inside the quiescence search. From 1 on a mate is
    // recognised, here at ply 1 as -20000 + 1. With 0 the same position gets an ordinary score, so
    // a mate at the first ply must be found by the caller.
    EXPECT_EQ(engine().Quies(-1, 1, -21000, 21000), -19999);
    Engine::thisDepth = 0;
    EXPECT_GT(engine().Quies(-1, 0, -21000, 21000), -19000);
}

} // namespace
