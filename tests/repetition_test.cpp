#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "board_check.h"
#include "position_setup.h"

namespace {

using testpos::sq;
using testpos::word;
using G = Global;

class RepetitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
    }

    // A game move by the protocol every game move follows.
    int play(const char* from, const char* to, int type = G::ORDINARY_MOVE) {
        const int m = word(from, to, type);
        b.AddMove(m);
        b.MakeMove(m, false);
        return b.AddRepetitionRoot();
    }
    // The four knight moves that bring the start position back.
    std::vector<int> knightRound() {
        return {play("g1", "f3"), play("g8", "f6"), play("f3", "g1"), play("f6", "g8")};
    }
    // A search move, made with recording.
    int search(const char* from, const char* to, int type = G::ORDINARY_MOVE) {
        const int m = word(from, to, type);
        line.push_back(m);
        return b.MakeMove(m, true);
    }
    void unwindSearch() {
        while (!line.empty()) {
            b.UnMake(line.back(), true);
            line.pop_back();
        }
    }

    Board& b = Board::getInstance();
    std::vector<int> line;
};

using Counts = std::vector<int>;

TEST_F(RepetitionTest, GameMovesCountOccurrencesInTheStretch) {
    EXPECT_EQ(play("e2", "e4", G::DOUBLE_PAWN), 1);
    EXPECT_EQ(play("e7", "e5", G::DOUBLE_PAWN), 1);
    // The position after Ng8 differs from the one after e5 by its en-passant square.
    EXPECT_EQ(knightRound(), (Counts{1, 1, 1, 1}));
    EXPECT_EQ(knightRound(), (Counts{2, 2, 2, 2}));
    EXPECT_EQ(play("g1", "f3"), 3);
    EXPECT_EQ(b.getCount(), 11);
    EXPECT_EQ(b.iCurrentMovesDepth, 0);
}

// The base position is the first of its stretch: its return is a repetition.
TEST_F(RepetitionTest, TheBasePositionCountsAfterANewGame) {
    EXPECT_EQ(knightRound(), (Counts{1, 1, 1, 2}));
    EXPECT_EQ(knightRound(), (Counts{2, 2, 2, 3}));
    b.newGame();
    EXPECT_EQ(knightRound(), (Counts{1, 1, 1, 2}));
}

TEST_F(RepetitionTest, SearchMovesCountAgainstTheGameAndUnwind) {
    play("e2", "e4", G::DOUBLE_PAWN);
    play("e7", "e5", G::DOUBLE_PAWN);
    const int root = b.zorbistDepth;
    EXPECT_EQ((Counts{search("g1", "f3"), search("g8", "f6"), search("f3", "g1"), search("f6", "g8"),
                      search("g1", "f3")}),
              (Counts{1, 1, 1, 1, 2}));
    unwindSearch();
    EXPECT_EQ(b.zorbistDepth, root);
    EXPECT_EQ(b.iCurrentMovesDepth, 0);
    // From a new game: the fifth move repeats the position after the first.
    b.newGame();
    EXPECT_EQ(search("g1", "f3"), 1);
    search("g8", "f6");
    search("f3", "g1");
    search("f6", "g8");
    EXPECT_EQ(search("g1", "f3"), 2);
    unwindSearch();
}

// An irreversible move between two occurrences hides the earlier one; a rook
// move of the castle-losing type is irreversible even where it changes no
// right, and a pawn push of either colour begins a new stretch.
TEST_F(RepetitionTest, IrreversibleMovesStartANewStretch) {
    struct Row {
        const char* name;
        int rookType;
        int lastCount;
    };
    const Row rows[] = {{"quiet rook moves", G::ORDINARY_MOVE, 2},
                        {"castle-losing rook moves", G::MOVE_ROOK_LOSE_CASTLE, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testpos::setUp({"Ke1 Rb1 ke8"});
        EXPECT_EQ(search("b1", "c1", r.rookType), 1);
        EXPECT_EQ(search("e8", "d8"), 1);
        EXPECT_EQ(search("c1", "b1", r.rookType), 1);
        EXPECT_EQ(search("d8", "e8"), r.lastCount);
        unwindSearch();
    }
    // Pushes of either colour and captures begin a stretch at their own level.
    testpos::setUp({"Ke1 ke8 pa7 Ph2 nc6 Bd5"});
    const struct {
        const char* from;
        const char* to;
        bool starts;
    } plies[] = {{"e1", "d1", false}, {"a7", "a6", true}, {"h2", "h3", true},
                 {"e8", "d8", false}, {"d5", "c6", true}, {"d8", "e8", false}};
    for (const auto& p : plies) {
        search(p.from, p.to, Board::piece_in_square[sq(p.to)] == -1 ? G::ORDINARY_MOVE : G::ORDINARY_CAPTURE);
        EXPECT_EQ(Board::lastReversableMove[b.zorbistDepth] == b.zorbistDepth, p.starts) << p.from << p.to;
    }
    unwindSearch();
}

// A null move is not recorded: the positions after it are compared only with
// levels of the other parity, so a return across it is not a repetition.
TEST_F(RepetitionTest, NoRepetitionAcrossANullMove) {
    testpos::setUp({"Ke1 Ra1 ke8 ng8"});
    search("a1", "b1");
    b.SwitchTurn();
    search("b1", "c1");
    search("g8", "f6");
    search("c1", "a1");
    EXPECT_EQ(search("f6", "g8"), 1); // the base position, white to move
    EXPECT_EQ(b.hashValue, Board::zorbistHistory[1]);
    for (int i = 0; i < 4; ++i) {
        b.UnMake(line.back(), true);
        line.pop_back();
    }
    b.SwitchTurn();
    unwindSearch();
    EXPECT_EQ(b.hashValue, keyFromScratch(b));
}

// The 99th reversible ply still gives its count; the 100th and later give 5.
TEST_F(RepetitionTest, HundredPlyLimitComesFirst) {
    const int cycle[4] = {MoveFunctions::makeMove(sq("f3"), sq("g1"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("f6"), sq("g8"), 7, -1, 0),
                          MoveFunctions::makeMove(sq("g1"), sq("f3"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("g8"), sq("f6"), 7, -1, 0)};
    play("e2", "e4", G::DOUBLE_PAWN);
    play("e7", "e5", G::DOUBLE_PAWN);
    std::vector<int> results;
    for (int ply = 1; ply <= 101; ++ply) {
        b.AddMove(cycle[(ply - 1) % 4]);
        b.MakeMove(cycle[(ply - 1) % 4], false);
        results.push_back(b.AddRepetitionRoot());
    }
    // Ply 99 is the third of a round: the 25th time after Ng1.
    EXPECT_EQ(results[98], 25);
    EXPECT_EQ(results[99], 5);
    EXPECT_EQ(results[100], 5);
    // Search moves below such a root give 5 as well, until an irreversible one.
    EXPECT_EQ(search("g8", "f6"), 5);
    EXPECT_EQ(search("d2", "d4", G::DOUBLE_PAWN), 1);
    unwindSearch();
}

TEST_F(RepetitionTest, UndoAllReturnsToTheBase) {
    const uint64_t base = b.hashValue;
    const size_t entries = HistoryWriter::history.size();
    play("e2", "e4", G::DOUBLE_PAWN);
    play("g8", "f6");
    play("g1", "f3");
    b.undoAll();
    EXPECT_EQ(b.getCount(), 0);
    EXPECT_EQ(b.zorbistDepth, 1);
    EXPECT_EQ(b.iCurrentMovesDepth, 0);
    EXPECT_EQ(b.hashValue, base);
    EXPECT_EQ(HistoryWriter::history.size(), entries);
    EXPECT_EQ(boardInconsistencies(b), "");
    // Level 1 holds the base again: its return is counted.
    EXPECT_EQ(knightRound(), (Counts{1, 1, 1, 2}));
}

// Taking back game moves past an irreversible one leaves a stack that still
// finds the repetitions of the stretch before it.
TEST_F(RepetitionTest, TakingBackGameMovesRebuildsTheStack) {
    knightRound();
    play("g1", "f3");
    play("e7", "e5", G::DOUBLE_PAWN);
    play("f3", "g1");
    b.takeBackGameMoves(5); // back to the position after the second Nf3
    EXPECT_EQ(b.getCount(), 5);
    EXPECT_EQ(b.zorbistDepth, 6);
    EXPECT_EQ(b.hashValue, keyFromScratch(b));
    EXPECT_EQ(boardInconsistencies(b), "");
    EXPECT_EQ((Counts{play("g8", "f6"), play("f3", "g1"), play("f6", "g8")}), (Counts{2, 2, 3}));

    // Taken back to the middle of a stretch after an irreversible move.
    b.newGame();
    play("d2", "d4", G::DOUBLE_PAWN);
    play("d7", "d5", G::DOUBLE_PAWN);
    knightRound();
    knightRound();
    b.takeBackGameMoves(7); // the second round's Nf3 stays
    EXPECT_EQ(b.getCount(), 7);
    EXPECT_EQ(b.zorbistDepth, 6);
    EXPECT_EQ(play("g8", "f6"), 2);
    EXPECT_EQ(search("f3", "g1"), 2);
    unwindSearch();
}

// A reversible stretch far past the hundred plies with a search line on top
// overflows no level; the search's own repetitions are still found across the
// slide, and the root is intact after the line is taken back.
TEST_F(RepetitionTest, LongStretchesSlideTheStack) {
    testpos::setUp({"Ke1 Ng1 Pa2 ke8 ng8 ph7"});
    const int cycle[4] = {MoveFunctions::makeMove(sq("f3"), sq("g1"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("f6"), sq("g8"), 7, -1, 0),
                          MoveFunctions::makeMove(sq("g1"), sq("f3"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("g8"), sq("f6"), 7, -1, 0)};
    for (int ply = 0; ply < 400; ++ply) {
        b.AddMove(cycle[ply % 4]);
        b.MakeMove(cycle[ply % 4], false);
        ASSERT_EQ(b.AddRepetitionRoot(), ply + 1 > 99 ? 5 : (ply + 1) / 4 + 1) << ply;
        ASSERT_LT(b.zorbistDepth, Board::REPETITION_LEVELS);
    }
    const uint64_t rootKey = b.hashValue;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(search("a2", "a3"), 1);
        Counts got, want;
        for (int round = 1; round <= 15; ++round) {
            got.push_back(search("g8", "f6"));
            search("g1", "f3");
            search("f6", "g8");
            got.push_back(search("f3", "g1")); // back to the position after a3
            want.insert(want.end(), {round, round + 1});
        }
        EXPECT_EQ(got, want);
        unwindSearch();
        EXPECT_EQ(b.hashValue, rootKey);
    }
    b.AddMove(cycle[0]);
    b.MakeMove(cycle[0], false);
    EXPECT_EQ(b.AddRepetitionRoot(), 5);
    EXPECT_EQ(play("h7", "h6"), 1);
    EXPECT_EQ((Counts{play("e1", "d1"), play("e8", "d8"), play("d1", "e1"), play("d8", "e8")}),
              (Counts{1, 1, 1, 2}));
}

// The game record and its per-ply histories grow with the game; a search on
// top of a long game makes its moves within what is already there.
TEST_F(RepetitionTest, GameRecordGrowsPastItsFirstSize) {
    const int cycle[4] = {MoveFunctions::makeMove(sq("f3"), sq("g1"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("f6"), sq("g8"), 7, -1, 0),
                          MoveFunctions::makeMove(sq("g1"), sq("f3"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("g8"), sq("f6"), 7, -1, 0)};
    const int plies = Board::GAME_PLIES + 300;
    for (int ply = 0; ply < plies; ++ply) {
        b.AddMove(cycle[ply % 4]);
        b.MakeMove(cycle[ply % 4], false);
        b.AddRepetitionRoot();
    }
    EXPECT_EQ(b.getCount(), plies);
    EXPECT_EQ(b.GetBoardMove(plies - 1), cycle[(plies - 1) % 4]);
    EXPECT_GE(b.hashHistory.size(), static_cast<size_t>(plies + Board::HISTORY_MARGIN));
    const size_t capacity = b.hashHistory.capacity();
    const int deep[4] = {cycle[0], cycle[1], cycle[2], cycle[3]};
    for (int i = 0; i < 64; ++i) b.MakeMove(deep[i % 4], true);
    EXPECT_EQ(b.hashHistory.capacity(), capacity);
    for (int i = 63; i >= 0; --i) b.UnMake(deep[i % 4], true);
    b.undoAll();
    EXPECT_EQ(b.getCount(), 0);
    EXPECT_EQ(boardInconsistencies(b), "");
}

} // namespace
