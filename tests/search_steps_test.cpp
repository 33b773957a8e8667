// The node search's razoring, futility, check extension and late-move
// reduction, and the root's fail-low time state, on small positions whose
// outcome the rules fix: the node's score, its table entry, the nodes it
// counts and which children it searched to full depth, all worked out by
// hand. A wrong margin or condition in any of these steps changes a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/board.h"
#include "platform/output.h"
#include "search/search.h"
#include "search_helpers.h"

namespace {

using searchtest::engine;
using searchtest::setPosition;

// Kings and locked pawns on the a-, d- and h-files, material even: white has
// five king moves, none a capture, a check or a passed pawn's move; black
// has four men. Without null moves (pawns and kings only) every node below
// is plain to count.
constexpr const char* kLocked = "4k3/8/8/p2p3p/P2P3P/8/8/4K3 w - - 0 1";
// The same without the h-pawns: black has three men.
constexpr const char* kLockedThreeMen = "4k3/8/8/p2p4/P2P4/8/8/4K3 w - - 0 1";
// kLocked with a loose black knight beside the white king (white 325
// down): Kxe2 is white's only capture, and black has none after it.
constexpr const char* kLooseKnight = "4k3/8/8/p2p3p/P2P3P/8/4n3/4K3 w - - 0 1";
// A rook against three pawns (white 200 up); Rb8 is white's only check, and
// it mates on the back rank.
constexpr const char* kBackRank = "6k1/5ppp/8/8/8/8/8/1R5K w - - 0 1";
// White, a rook and a bishop down, is mated by Rh1 whatever it plays.
constexpr const char* kLost = "7r/8/4b3/8/8/8/P1k5/K7 w - - 0 1";
// White mates at once with Rb8.
constexpr const char* kMateInOne = "6k1/R7/8/8/8/8/8/1RK5 w - - 0 1";

constexpr int64_t kAny = INT64_MIN; // the row leaves this open

class SearchSteps : public ::testing::Test {
protected:
    void SetUp() override { searchtest::clearSearchTables(); }
    static Board& board() { return Board::getInstance(); }
    static TransTable& table() { return *Engine::HashTable; }
    static int32_t index() {
        return static_cast<int32_t>(board().hashValue % static_cast<uint64_t>(Global::HASHSIZE));
    }
    // The legal moves of the side to move whose position holds a table
    // entry: a node of the full-width search stores one, a quiescence node
    // none.
    static int32_t childrenWithEntries() {
        const int side = board().getTurn();
        MoveList list;
        const int32_t count = engine().GetAllMoves(side, list);
        int32_t found = 0;
        for (int32_t i = 0; i < count; ++i) {
            board().MakeMove(list[i], false);
            if (!engine().inCheck(side) && table().hasHash(index()) != 1) ++found;
            board().UnMake(list[i], false);
        }
        return found;
    }
};

TEST_F(SearchSteps, PruningExtensionAndReductionDecideTheNode) {
    struct Case {
        const char* name;
        const char* fen;
        int64_t material; // the mover's material score, the pruning steps' measure
        int32_t depth;
        int64_t alpha, beta;
        bool noPrune;
        int64_t score;
        int32_t entryType, entryDepth;
        int64_t nodes;
        int64_t childEntries;
    };
    constexpr int32_t kUpper = Engine::HASH_ALPHA;
    constexpr int32_t kLower = Engine::HASH_BETA;
    const Case cases[] = {
        // Razored to depth 2, where 900 short is futile as well: all five king
        // moves are skipped, alpha comes back as an upper bound of depth 2.
        {"razored: depth 3, 900 short of alpha", kLocked, 0, 3, 900, 901, false, 900, kUpper, 2, 1, 0},
        // Depth 3 stays: the node of each king move is cut by its first
        // reply, whose own node is futile (899 short at depth 1), so
        // 1 + 5 x 2 nodes; every child stores an entry.
        {"899 short: not razored", kLocked, 0, 3, 899, 900, false, kAny, kUpper, 3, 11, 5},
        {"the opponent has only three men: not razored", kLockedThreeMen, 0, 3, 900, 901, false, kAny, kUpper, 3,
         11, 5},
        // The caller's noPrune keeps depth 3.
        {"razoring is off at a noPrune node", kLocked, 0, 3, 900, 901, true, kAny, kUpper, 3, kAny, kAny},
        // Every quiet move leaves material 200 short: all skipped.
        {"futile: depth 1, 200 short", kLocked, 0, 1, 200, 201, false, 200, kUpper, 1, 1, 0},
        // Five quiescence nodes, each standing pat without a capture.
        {"depth 1, 199 short: every move searched", kLocked, 0, 1, 199, 200, false, kAny, kUpper, 1, 6, 0},
        {"futile: depth 2, 500 short", kLocked, 0, 2, 500, 501, false, 500, kUpper, 2, 1, 0},
        // Not futile: searched and counted as in the null-window row below.
        {"depth 2, 499 short: every move searched", kLocked, 0, 2, 499, 500, false, kAny, kUpper, 2, 10, 4},
        // Kxe2 leaves material even, 200 above alpha: searched, it stands pat
        // near 0 and raises alpha; the four quiet moves stay 325 down and are
        // skipped, so the exact score is stored as a lower bound only.
        {"a capture raises alpha while quiet moves are skipped", kLooseKnight, -325, 1, -125, 875, false, kAny,
         kLower, 1, 2, 0},
        // The first four moves go to depth 1 (each cut by its first reply's
        // stand pat: 2 nodes); the fifth quiet move is reduced to a
        // quiescence node, which stores nothing: 1 + 4 x 2 + 1 nodes.
        {"a null window reduces the quiet moves after the fourth", kLocked, 0, 2, 900, 901, true, kAny, kUpper, 2, 10,
         4},
        // Rb8+ is searched at depth 1 instead of by the quiescence search,
        // which would stand pat: the mate at ply 2 scores 20000 - 2, above
        // beta.
        {"a check is extended: mate found at depth 1", kBackRank, 200, 1, -1000, 15000, false, 19998, kLower, 1, kAny,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPosition(c.fen);
        searchtest::clearSearchTables();
        const int side = board().getTurn();
        ASSERT_EQ(board().GetMaterialScore(side), c.material);
        ASSERT_FALSE(engine().inCheck(side));
        Engine::thisDepth = 0;
        const int64_t score = engine().Max(side, c.depth, c.alpha, c.beta, false, false, c.noPrune, false);
        if (c.score != kAny) {
            EXPECT_EQ(score, c.score);
        }
        const int32_t slot = table().hasHash(index());
        ASSERT_NE(slot, 1);
        EXPECT_EQ(table().getType(index(), slot), c.entryType);
        EXPECT_EQ(table().getDepth(index(), slot), c.entryDepth);
        if (c.nodes != kAny) {
            EXPECT_EQ(Engine::nodes, c.nodes);
        }
        if (c.childEntries != kAny) {
            EXPECT_EQ(childrenWithEntries(), c.childEntries);
        }
    }
}

// An infinite search never ends on its clock, so its budgets may lie below
// zero: then every fail-low finds the deadline too near, whatever the clock
// reads, and moves both budgets by a fixed step. With both at -10 the extra
// time is 0.6 x -10 = -6: the planned time becomes -10 + 2 x -6 = -22 and the
// larger budget -10 + 3 x -6 = -28; a second fail-low adds 0.6 x -28 = -16
// (truncated) to these: -60 and -76.
TEST_F(SearchSteps, RootFailLowMovesTheBudgets) {
    struct Case {
        const char* name;
        const char* fen;
        int32_t maxDepth;
        int64_t searchTime, larger;
    };
    const Case cases[] = {
        // The first move of depth 2 scores far below the start score 0.
        {"material down at depth 2", kLost, 2, -22, -28},
        // Depth 3 sees the mate: its first move falls again.
        {"the mate comes into view at depth 3", kLost, 3, -60, -76},
        // The first move mates, far above the last score, at either depth.
        {"mate in one", kMateInOne, 3, -10, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPosition(c.fen);
        searchtest::clearSearchTables();
        std::string lines;
        Output::capture = &lines;
        engine().search(-10, -10, c.maxDepth, true);
        Output::capture = nullptr;
        EXPECT_EQ(Engine::searchTime, c.searchTime);
        EXPECT_EQ(Engine::maximumRootGetAScoreTime, c.larger);
        // Once a root move has a score the deadline is the planned time again.
        EXPECT_EQ(Engine::endTime - Engine::startTime, c.searchTime);
    }
}

} // namespace
