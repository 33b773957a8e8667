// The staged move supply of a search node: the order of its stages, the
// moves it hands out once only, the killer table and its checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "search/search.h"
#include "search_helpers.h"

namespace {

using searchtest::engine;
using searchtest::moveWord;
using searchtest::setPosition;

// The stage is copied from the node right after the call that gave the move, so it is the stage
// this move came from.
struct Handed {
    int32_t move;
    int32_t stage;
    bool testLegal;
};

// Runs a node's supply to its end and compares the result with the plain generators. Killer rows,
// the hash table and the ply counter are static members of Engine, so the tables are cleared
// before each test, and a test sets thisDepth itself before it fills or reads a killer row.
class MoveSupply : public ::testing::Test {
protected:
    void SetUp() override { searchtest::clearSearchTables(); }
    Board& board() { return Board::getInstance(); }
    // Hash table slot of the position now on the board, so call it only after setPosition.
    int32_t index() { return static_cast<int32_t>(board().hashValue % static_cast<uint64_t>(Global::HASHSIZE)); }

    // Every move the node hands out, without searching any of them.
    std::vector<Handed> allMoves(int32_t depth, bool inCheck) {
        // No move is made between the calls, so the board stays as it is and no cutoff ends the
        // supply early. The loop stops when nextMove returns false, which must come after the last
        // stage.
        Engine::NodeMoves node;
        const int side = board().getTurn();
        engine().startMoves(node, side, depth, -21000, 21000, inCheck, index());
        std::vector<Handed> handed;
        int32_t m;
        bool testLegal;
        while (engine().nextMove(node, side, m, testLegal)) handed.push_back({m, node.stage, testLegal});
        return handed;
    }

    // The reference list: evasions when in check, otherwise the pseudo-legal moves. The caller has
    // to pass the true check state, since GetAllMoves does not leave out moves that ignore a
    // check.
    std::vector<int32_t> generated(bool inCheck) {
        MoveList list;
        const int side = board().getTurn();
        const int32_t n = inCheck ? engine().getCheckEscapes(side, list) : engine().GetAllMoves(side, list);
        return {list.begin(), list.begin() + n};
    }

    // A multiset ignores the order but keeps duplicates, so a move handed out by two stages makes
    // the comparison fail.
    static std::multiset<int32_t> words(const std::vector<Handed>& handed) {
        std::multiset<int32_t> s;
        for (const auto& h : handed) s.insert(h.move);
        return s;
    }
};

// Fills every stage of a node that is not in check: a table move, a mate killer, a good capture, a
// plain killer, quiet moves and two bad captures. The table move and both killers are quiet moves
// that the generator lists too, so the supply has to skip them when it reaches the quiet stage.
TEST_F(MoveSupply, StagesComeInOrderAndNoMoveComesTwice) {
    // exd5 breaks even (good); Nxd5 and Qxd5 lose to cxd5 (bad).
    setPosition("4k3/8/2p5/3p4/4P3/2N5/8/3QK1N1 w - - 0 1");
    const int32_t hashMove = moveWord("g1f3");
    const int32_t mateKiller = moveWord("d1g4");
    const int32_t killer = moveWord("g1h3");
    Engine::HashTable->addHash(index(), hashMove, 0, 1, Engine::HASH_ALPHA, 0, 0);
    // thisDepth picks the killer row, here 3; it is separate from the depth of 2 passed to
    // allMoves.
    Engine::thisDepth = 3;
    Engine::killerMoves[3] = {killer, MoveFunctions::setValue(mateKiller, Engine::MATE_KILLER_MARK)};

    const auto handed = allMoves(2, false);
    const auto all = generated(false);
    // Equal size and equal words together mean that nothing is lost and nothing comes twice.
    ASSERT_EQ(handed.size(), all.size());
    EXPECT_EQ(words(handed), std::multiset<int32_t>(all.begin(), all.end()));

    // Guards the fixed indices below: four moves at the front and two bad captures at the back.
    ASSERT_GE(handed.size(), 6u);
    EXPECT_EQ(handed[0].move, hashMove);
    EXPECT_EQ(handed[0].stage, Engine::SEARCH_HASH);
    EXPECT_FALSE(handed[0].testLegal);
    // The killer row holds this move with the mark in its top byte, but it is handed out as the
    // bare word, equal to the generated one.
    EXPECT_EQ(handed[1].move, mateKiller);
    EXPECT_EQ(handed[1].stage, Engine::MATE_KILLER);
    EXPECT_EQ(handed[2].move, moveWord("e4d5"));
    EXPECT_EQ(handed[2].stage, Engine::GOOD_CAPTURES);
    EXPECT_EQ(handed[3].move, killer);
    EXPECT_EQ(handed[3].stage, Engine::KILLER_MOVES);
    // Written as i + 2 < size, not i < size - 2, because size_t would wrap around on a short list.
    // The two entries left out are the bad captures.
    for (size_t i = 4; i + 2 < handed.size(); ++i) EXPECT_EQ(handed[i].stage, Engine::NON_CAPS);
    // The bad captures last, the better-keyed one first.
    EXPECT_EQ(handed[handed.size() - 2].move, moveWord("c3d5"));
    EXPECT_EQ(handed[handed.size() - 1].move, moveWord("d1d5"));
    EXPECT_EQ(handed.back().stage, Engine::BAD_CAPS);
    // Only the table move comes without a request for a legality test; the rest are pseudo-legal
    // and may leave the king attacked.
    for (size_t i = 1; i < handed.size(); ++i) EXPECT_TRUE(handed[i].testLegal);
}

TEST_F(MoveSupply, InCheckOnlyTheTableMoveAndTheEvasions) {
    // The bishop checks along a5-e1; a killer rook move stays unused.
    setPosition("4k3/8/8/b7/8/8/8/4K2R w - - 0 1");
    const int32_t hashMove = moveWord("e1f1");
    Engine::HashTable->addHash(index(), hashMove, 0, 1, Engine::HASH_ALPHA, 0, 0);
    Engine::thisDepth = 2;
    // The rook goes from h1 (7) to h5 (39), a quiet move with a clear path and the right type, so
    // only the check keeps it out: it neither blocks the bishop nor takes it.
    Engine::killerMoves[2] = {MoveFunctions::makeMove(39, 7, Global::PIECE_ROOK, -1, Global::ORDINARY_MOVE), 0};

    const auto handed = allMoves(5, true);
    const auto evasions = generated(true);
    ASSERT_EQ(handed.size(), evasions.size());
    EXPECT_EQ(words(handed), std::multiset<int32_t>(evasions.begin(), evasions.end()));
    EXPECT_EQ(handed[0].move, hashMove);
    // Evasions are generated legal, so none of them asks for a further test.
    for (const auto& h : handed) EXPECT_FALSE(h.testLegal);
}

// A very long move list must still hand out both killers in their own stage and lose no move. The
// generated list may exceed 218, as it also holds moves that turn out illegal.
TEST_F(MoveSupply, RichPositionKeepsItsKillersAtTheEndOfTheList) {
    // 218 legal moves for white.
    setPosition("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    const int32_t first = moveWord("a8b8"), second = moveWord("h8h5");
    Engine::thisDepth = 1;
    Engine::killerMoves[1] = {first, second};
    const auto handed = allMoves(2, false);
    const auto all = generated(false);
    EXPECT_GE(all.size(), 218u);
    ASSERT_EQ(handed.size(), all.size());
    EXPECT_EQ(words(handed), std::multiset<int32_t>(all.begin(), all.end()));
    // The comparison of words would also pass if the killers came among the quiet moves, so their
    // stage is counted separately.
    const auto killers = std::count_if(handed.begin(), handed.end(),
                                       [](const Handed& h) { return h.stage == Engine::KILLER_MOVES; });
    EXPECT_EQ(killers, 2);
}

// With no table move at hand, startMoves first runs a search of its own to find one, but only from
// depth 4 and only when not in check. Depth 3 and the checked position at depth 5 mark the two
// limits.
TEST_F(MoveSupply, InternalDeepeningRunsWithoutATableMoveFromDepthFour) {
    struct Case {
        int32_t depth;
        bool inCheck;
        const char* fen;
        bool deepens;
    };
    const Case cases[] = {
        {4, false, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", true},
        {3, false, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", false},
        {5, true, "4k3/8/8/b7/8/8/8/4K2R w - - 0 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        setPosition(c.fen);
        Engine::thisDepth = 1;
        // Set to zero so that any count above it after startMoves comes from the inner search.
        Engine::nodes = 0;
        Engine::NodeMoves node;
        engine().startMoves(node, board().getTurn(), c.depth, -21000, 21000, c.inCheck, index());
        // The inner search must leave the ply counter as it found it, or the node would use
        // another ply's killer row.
        EXPECT_EQ(Engine::thisDepth, 1);
        if (c.deepens) {
            EXPECT_GT(Engine::nodes, 0);
            ASSERT_NE(node.firstHashMove, 0);
            // The text carries only the squares, so building the word again from it also checks
            // the piece, capture and type fields.
            EXPECT_EQ(moveWord(HistoryWriter::getUCIMove(node.firstHashMove)), node.firstHashMove);
        } else {
            EXPECT_EQ(Engine::nodes, 0);
            EXPECT_EQ(node.firstHashMove, 0);
        }
    }
}

// A killer was recorded in another position, so verifyKiller has to check it against the present
// board: the man on its square, the path, an empty target, and the type that the present rights
// call for.
TEST_F(MoveSupply, KillerMustStillBeAQuietMoveOfTheSideWithItsType) {
    // White keeps the king-side right only.
    setPosition("4k3/8/8/8/8/8/4P3/R3K2R w K - 0 1");
    using MF = MoveFunctions;
    // The capture field is fixed at -1, as killers are quiet moves. Note the order: target first,
    // then origin.
    auto move = [](int to, int from, int piece, int type) { return MF::makeMove(to, from, piece, -1, type); };
    struct Case {
        const char* name;
        int side;
        int32_t killer;
        bool fits;
    };
    // The types depend on the right to K alone. The a1 rook to a5 (0 to 32) is ordinary, as no
    // queen-side right exists, while h1 to h5 (7 to 39) fits only as a move that loses the right.
    const Case cases[] = {
        {"no move", -1, 0, false},
        {"pawn push", -1, move(20, 12, 5, Global::ORDINARY_MOVE), true},
        {"pawn double step", -1, move(28, 12, 5, Global::DOUBLE_PAWN), true},
        {"rook without a right", -1, move(32, 0, 0, Global::ORDINARY_MOVE), true},
        {"rook leaving its right's corner", -1, move(39, 7, 0, Global::MOVE_ROOK_LOSE_CASTLE), true},
        {"the same, recorded where the right was gone", -1, move(39, 7, 0, Global::ORDINARY_MOVE), false},
        {"king step losing the right", -1, move(3, 4, 4, Global::MOVE_KING_LOSE_CASTLE), true},
        {"the same, recorded without rights", -1, move(3, 4, 4, Global::ORDINARY_MOVE), false},
        {"castling is not a step", -1, move(6, 4, 4, Global::SHORT_CASTLE), false},
        {"onto an occupied square", -1, move(4, 0, 0, Global::ORDINARY_MOVE), false},
        {"out of reach", -1, move(9, 0, 0, Global::ORDINARY_MOVE), false},
        {"no man on its square", -1, move(33, 1, 0, Global::ORDINARY_MOVE), false},
        {"the other side's man", -1, move(59, 60, 10, Global::ORDINARY_MOVE), false},
        {"black king step", 1, move(59, 60, 10, Global::ORDINARY_MOVE), true},
        {"mate mark does not matter", 1, MF::setValue(move(59, 60, 10, Global::ORDINARY_MOVE), 200), true},
    };
    for (const auto& c : cases) EXPECT_EQ(engine().verifyKiller(c.side, c.killer), c.fits) << c.name;
}

// The killer test and the quiet-move generator must type every move alike:
// a killer the generator would type otherwise is refused, or a rook could
// leave its corner with the right still standing and castle from nowhere.
TEST_F(MoveSupply, KillerTestTypesEveryGeneratedQuietMoveAsTheGeneratorDoes) {
    // The rights go from all four through one for each side to none, so corner rooks occur both
    // with and without a right to lose.
    const char* fens[] = {
        "r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1", "r3k2r/p6p/8/8/8/8/P6P/R3K2R b KQkq - 0 1",
        "r3k2r/p6p/8/8/8/8/P6P/R3K2R w Kq - 0 1",   "r3k2r/p6p/8/8/8/8/P6P/R3K2R b Kq - 0 1",
        // Rooks off their corners while the other corner's right stands.
        "1r2k2r/8/8/8/8/8/8/R3K1R1 w Qk - 0 1",     "1r2k2r/8/8/8/8/8/8/R3K1R1 b Qk - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1",
    };
    const int quietTypes[] = {Global::ORDINARY_MOVE, Global::DOUBLE_PAWN, Global::MOVE_KING_LOSE_CASTLE,
                              Global::MOVE_ROOK_LOSE_CASTLE};
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        setPosition(fen);
        const int side = board().getTurn();
        MoveList list;
        const int32_t n = engine().getMoves(side, list, 0);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t m = list[i];
            const int type = MoveFunctions::moveType(m);
            // Castling is skipped because verifyKiller refuses it, whatever the rights.
            if (type == Global::SHORT_CASTLE || type == Global::LONG_CASTLE) continue;
            const std::string name = HistoryWriter::getUCIMove(m);
            EXPECT_TRUE(engine().verifyKiller(side, m)) << name;
            for (int other : quietTypes) {
                if (other == type) continue;
                // Replaces only the type in bits 20 to 23; squares, piece and capture stay, so a
                // refusal can come from the type alone.
                const int32_t retyped = (m & ~(15 << 20)) | (other << 20);
                EXPECT_FALSE(engine().verifyKiller(side, retyped)) << name << " typed " << other;
            }
        }
    }
}

// A new killer goes first and the old first becomes second, unless the same word is already first.
// Words are compared with their mark: b scored 19000 differs from plain b, so it goes in front, b
// moves down and a drops out. Scoring b 19500 gives the same marked word again and changes
// nothing.
TEST_F(MoveSupply, KillerRecordPushesTheOldFirstKillerDown) {
    const int32_t a = MoveFunctions::makeMove(20, 12, 5, -1, 0);
    const int32_t b = MoveFunctions::makeMove(21, 13, 5, -1, 0);
    const int32_t marked = MoveFunctions::setValue(b, Engine::MATE_KILLER_MARK);
    Engine::thisDepth = 5;
    using Row = std::array<int32_t, 2>;
    Engine::recordKiller(a, 10);
    EXPECT_EQ(Engine::killerMoves[5], (Row{a, 0}));
    Engine::recordKiller(b, 10);
    EXPECT_EQ(Engine::killerMoves[5], (Row{b, a}));
    Engine::recordKiller(b, -50);
    EXPECT_EQ(Engine::killerMoves[5], (Row{b, a}));
    Engine::recordKiller(b, 19000);
    EXPECT_EQ(Engine::killerMoves[5], (Row{marked, b}));
    Engine::recordKiller(b, 19500);
    EXPECT_EQ(Engine::killerMoves[5], (Row{marked, b}));
    // Only the row of the current ply, 5, is written.
    EXPECT_EQ(Engine::killerMoves[4], (Row{0, 0}));
}

} // namespace
