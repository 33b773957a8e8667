/*
 * Plays moves on the shared Board with MakeMove and UnMake and checks that the state kept up to
 * date move by move agrees with a recount. Most tests build a move word from the current position,
 * make the move, look at placement, castling states, en passant squares and hash key, and then
 * take it back with the same word. Words therefore have to be built while the mover still stands
 * on its starting square, and moves have to be taken back in reverse order. Snapshots taken before
 * a move show whether the take-back restored the earlier state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board_check.h"
#include "platform/failure.h"
#include "position_setup.h"

namespace {

using testpos::Position;
using testpos::sq;
using testpos::word;
using G = Global;

// Everything make must give back on unmake, placement included.
struct Snapshot {
    std::array<int32_t, 64> squares;
    int turn, wCastle, bCastle, passantW, passantB, moveCount, materialKey, totalValue;
    uint64_t hashValue, pawnHash;
    // The defaulted comparison covers each member, so a field added here is compared without
    // further work, provided snap fills it.
    bool operator==(const Snapshot&) const = default;
};

// The values are matched to the members by position. Several neighbours are plain ints, so two
// swapped entries would still compile; keep the order of the declaration.
Snapshot snap(const Board& b) {
    return {Board::piece_in_square, b.turn,        b.wCastle,   b.bCastle,   b.passantW,
            b.passantB,             b.moveCount,   Board::materialKey, b.totalValue, b.hashValue,
            b.pawnHash};
}

class MakeMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        // Tests begin from the opening position unless they set up their own.
        b.newGame();
    }
    Board& b = Board::getInstance();
};

// A move of the row, described by its squares and type; the word is built
// from the board at the time it is made.
struct Ply {
    const char* from;
    const char* to;
    int type;
};

struct Sequence {
    const char* name;
    Position setup;
    // When true the row starts from a new game and setup is ignored, which is why those rows leave
    // it empty.
    bool fromStart;
    std::vector<Ply> plies;
};

// Every row is made ply by ply and then taken back; after each make and each
// unmake the incremental state must equal a recount, and the take-backs must
// give back every earlier state exactly.
TEST_F(MakeMoveTest, SequencesOfEveryTypeStayConsistentAndUnwind) {
    // In a setup, capitals are white men and small letters black ones. After the men come the side
    // to move (-1 White, 1 Black), the white and black castling states and, where given, the en
    // passant squares for White and Black. The plies of a row build on each other, so changing one
    // can invalidate those after it.
    const std::vector<Sequence> rows = {
        {"opening with both castlings", {}, true,
         {{"e2", "e4", G::DOUBLE_PAWN}, {"d7", "d5", G::DOUBLE_PAWN}, {"e4", "d5", G::ORDINARY_CAPTURE},
          {"d8", "d5", G::ORDINARY_CAPTURE}, {"b1", "c3", G::ORDINARY_MOVE}, {"d5", "a5", G::ORDINARY_MOVE},
          {"g1", "f3", G::ORDINARY_MOVE}, {"c8", "g4", G::ORDINARY_MOVE}, {"f1", "c4", G::ORDINARY_MOVE},
          {"b8", "c6", G::ORDINARY_MOVE}, {"e1", "g1", G::SHORT_CASTLE}, {"e8", "c8", G::LONG_CASTLE}}},
        {"black castles short, white long", {}, true,
         {{"d2", "d4", G::DOUBLE_PAWN}, {"g8", "f6", G::ORDINARY_MOVE}, {"c1", "g5", G::ORDINARY_MOVE},
          {"g7", "g6", G::ORDINARY_MOVE}, {"b1", "c3", G::ORDINARY_MOVE}, {"f8", "g7", G::ORDINARY_MOVE},
          {"d1", "d3", G::ORDINARY_MOVE}, {"e8", "g8", G::SHORT_CASTLE}, {"e1", "c1", G::LONG_CASTLE}}},
        {"rooks and kings losing rights, with captures",
         {"Ke1 Ra1 Rh1 ke8 ra8 rh8 na5 pe2",
          -1, G::BOTH_CASTLE, G::BOTH_CASTLE},
         false,
         {{"a1", "a5", G::MOVE_ROOK_LOSE_CASTLE}, {"h8", "h1", G::CAPTURE_ROOK_LOSE_CASTLE},
          {"e1", "e2", G::MOVE_KING_LOSE_CASTLE}, {"a8", "b8", G::MOVE_ROOK_LOSE_CASTLE},
          {"a5", "b5", G::MOVE_ROOK_LOSE_CASTLE}, {"e8", "d8", G::MOVE_KING_LOSE_CASTLE}}},
        {"en passant both ways",
         {"Ke1 ke8 Pe5 Pc2 pd7 pb4", 1}, false,
         {{"d7", "d5", G::DOUBLE_PAWN}, {"e5", "d6", G::EN_PASSANT_CAP}, {"b4", "b3", G::ORDINARY_MOVE},
          {"c2", "c4", G::DOUBLE_PAWN}, {"b3", "b2", G::ORDINARY_MOVE}, {"d6", "d7", G::ORDINARY_MOVE}}},
        {"black en passant",
         {"Ke1 ke8 Pc2 pd4"}, false,
         {{"c2", "c4", G::DOUBLE_PAWN}, {"d4", "c3", G::EN_PASSANT_CAP}}},
        {"every promotion, with and without capture",
         {"Ke1 Rh1 ke8 ra8 Pb7 Pc7 Pd7 Pf7 pg2 pb2 pc2 pf2",
          -1, G::SHORT_CASTLE, G::BOTH_CASTLE},
         false,
         {{"b7", "a8", G::PROMO_Q}, {"g2", "h1", G::PROMO_B}, {"c7", "c8", G::PROMO_R},
          {"b2", "b1", G::PROMO_N}, {"d7", "d8", G::PROMO_N}, {"c2", "c1", G::PROMO_Q},
          {"f7", "f8", G::PROMO_B}, {"f2", "f1", G::PROMO_R}}},
        {"a rook move that touches no corner",
         {"Ke1 Rb1 ke8 ra8", -1, G::BOTH_CASTLE, G::LONG_CASTLE}, false,
         {{"b1", "c1", G::MOVE_ROOK_LOSE_CASTLE}, {"a8", "a1", G::MOVE_ROOK_LOSE_CASTLE},
          {"c1", "a1", G::CAPTURE_ROOK_LOSE_CASTLE}}},
    };
    for (const Sequence& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.fromStart)
            b.newGame();
        else
            testpos::setUp(row.setup);
        std::vector<Snapshot> before;
        std::vector<int> made;
        for (const Ply& p : row.plies) {
            // Built before the move is made, because word reads the men from the board. The word
            // is kept in made, since the position after the move could no longer supply it.
            const int m = word(p.from, p.to, p.type);
            ASSERT_NE(Board::piece_in_square[sq(p.from)], -1) << p.from;
            // Taken before MakeMove, so before and made grow in step and the last snapshot is the
            // state that undoing the last move must give back.
            before.push_back(snap(b));
            EXPECT_EQ(b.MakeMove(m, false), 1);
            made.push_back(m);
            // Stops at the first disagreement, as later plies would be made on a board that is
            // already wrong.
            ASSERT_EQ(boardInconsistencies(b), "") << "after " << p.from << p.to;
            EXPECT_EQ(Board::piece_in_square[sq(p.from)], -1) << p.from;
            EXPECT_NE(Board::piece_in_square[sq(p.to)], -1) << p.to;
        }
        // Last made, first undone: each pass compares with the snapshot at the back and then drops
        // it, so the next pass meets the state one ply earlier.
        while (!made.empty()) {
            b.UnMake(made.back(), false);
            made.pop_back();
            ASSERT_EQ(boardInconsistencies(b), "") << "unmaking ply " << made.size();
            EXPECT_TRUE(snap(b) == before.back()) << "unmaking ply " << made.size();
            before.pop_back();
        }
    }
}

TEST_F(MakeMoveTest, DoublePawnStepSetsTheEnPassantSquareAndItsKey) {
    const uint64_t start = b.hashValue;
    b.MakeMove(word("e2", "e4", G::DOUBLE_PAWN), false);
    // 20 is e3, the square passed over (2 * 8 + 4), not e4, where the pawn lands.
    EXPECT_EQ(b.passantW, 20);
    EXPECT_EQ(b.passantB, 3);
    EXPECT_EQ(b.turn, 1);
    EXPECT_EQ(b.moveCount, 1);
    // The pawn (5) leaves 12 and enters 28, and the side key flips. The en passant key changes
    // from the one for 51, the value meaning no square, to the one for 20. Modulo 9, the
    // third-rank squares 16 to 23 give 7, 8, 0, 1, 2, 3, 4, 5 and 51 gives the remaining 6, so no
    // two share a key.
    EXPECT_EQ(b.hashValue, start ^ b.bHashMove ^ Board::pHash[12][5] ^ Board::pHash[28][5] ^
                               Board::passantHashW[20 % 9] ^ Board::passantHashW[51 % 9]);
    // The reply clears it again.
    b.MakeMove(word("g8", "f6", G::ORDINARY_MOVE), false);
    EXPECT_EQ(b.passantW, 51);
    EXPECT_EQ(b.hashValue, keyFromScratch(b));
    b.MakeMove(word("e4", "e5", G::ORDINARY_MOVE), false);
    b.MakeMove(word("d7", "d5", G::DOUBLE_PAWN), false);
    // 43 is d6, the square the black pawn passed over (5 * 8 + 3).
    EXPECT_EQ(b.passantB, 43);
    EXPECT_EQ(b.hashValue, keyFromScratch(b));
}

TEST_F(MakeMoveTest, ShortCastlingMovesKingAndRook) {
    testpos::setUp({"Ke1 Rh1 ke8", -1, G::BOTH_CASTLE, G::NO_CASTLE});
    const uint64_t key = b.hashValue;
    b.MakeMove(word("e1", "g1", G::SHORT_CASTLE), false);
    EXPECT_EQ(Board::piece_in_square[sq("g1")], 4);
    EXPECT_EQ(Board::piece_in_square[sq("f1")], 0);
    EXPECT_EQ(Board::piece_in_square[sq("h1")], -1);
    EXPECT_EQ(b.wCastle, G::CASTLED);
    // The king (4) goes from 4 to 6 and the rook (0) from 7 to 5. The castling state changes from
    // 6, both rights, to 1, castled, so one key goes out and the other comes in.
    EXPECT_EQ(b.hashValue, key ^ Board::pHash[4][4] ^ Board::pHash[6][4] ^ Board::pHash[7][0] ^
                               Board::pHash[5][0] ^ Board::wCastleHash[6] ^ Board::wCastleHash[1] ^
                               b.bHashMove);
}

// Castle states after one move from a position with the given states.
TEST_F(MakeMoveTest, CornersAndKingMovesTakeCastleRights) {
    // The castling states are 2 for the short right, 4 for the long one, 6 for both, 0 for none
    // and 1 for castled. A rook leaving a1 thus turns 6 into 2, and one leaving h1 turns 6 into 4.
    struct Row {
        const char* name;
        Position setup;
        Ply ply;
        int wAfter, bAfter;
    };
    // Rights depend on the corner squares, not on the move type alone: b1 to c1 has the rook type
    // yet keeps 6. A promotion on a8 costs Black the long right when it takes the rook there, 6 to
    // 2, but not when it merely arrives on the square.
    const std::vector<Row> rows = {
        {"rook leaves a1", {"Ke1 Ra1 Rh1 ke8", -1, 6, 6},
         {"a1", "b1", G::MOVE_ROOK_LOSE_CASTLE}, 2, 6},
        {"rook leaves h1", {"Ke1 Ra1 Rh1 ke8", -1, 6, 6},
         {"h1", "h5", G::MOVE_ROOK_LOSE_CASTLE}, 4, 6},
        {"rook leaves a1 with only the short right", {"Ke1 Ra1 ke8", -1, 2, 6},
         {"a1", "a4", G::MOVE_ROOK_LOSE_CASTLE}, 2, 6},
        {"rook from b1 touches no corner", {"Ke1 Rb1 ke8", -1, 6, 6},
         {"b1", "c1", G::MOVE_ROOK_LOSE_CASTLE}, 6, 6},
        {"bishop takes the rook on h8", {"Ke1 Bc3 ke8 rh8", -1, 6, 6},
         {"c3", "h8", G::CAPTURE_ROOK_LOSE_CASTLE}, 6, 4},
        {"rook h1 takes rook h8", {"Ke1 Rh1 ke8 rh8", -1, 6, 6},
         {"h1", "h8", G::CAPTURE_ROOK_LOSE_CASTLE}, 4, 4},
        {"black rook a8 takes rook a1", {"Ke1 Ra1 ke8 ra8", 1, 6, 6},
         {"a8", "a1", G::CAPTURE_ROOK_LOSE_CASTLE}, 2, 2},
        // One corner per colour: the king side is tested first.
        {"rook a8 takes the rook on h8", {"Ke1 Ra8 ke7 rh8", -1, 0, 6},
         {"a8", "h8", G::CAPTURE_ROOK_LOSE_CASTLE}, 0, 4},
        {"rook h1 takes the rook on a1", {"Ke1 Ra1 ke8 rh1", 1, 6, 0},
         {"h1", "a1", G::CAPTURE_ROOK_LOSE_CASTLE}, 4, 0},
        {"castled side keeps its state", {"Kg1 Rf1 ke8 rh8", 1, 1, 6},
         {"h8", "h1", G::MOVE_ROOK_LOSE_CASTLE}, 1, 4},
        {"black king with the long right only", {"Ke1 ke8", 1, 0, 4},
         {"e8", "d8", G::MOVE_KING_LOSE_CASTLE}, 0, 0},
        {"white king capturing", {"Ke1 ne2 ke8", -1, 6, 0},
         {"e1", "e2", G::MOVE_KING_LOSE_CASTLE}, 0, 0},
        {"promotion taking the rook on a8", {"Ke1 Pb7 ke8 ra8", -1, 0, 6},
         {"b7", "a8", G::PROMO_Q}, 0, 2},
        {"promotion without capture on a corner", {"Ke1 Pa7 ke8 rh8", -1, 0, 6},
         {"a7", "a8", G::PROMO_Q}, 0, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testpos::setUp(r.setup);
        const Snapshot before = snap(b);
        const int m = word(r.ply.from, r.ply.to, r.ply.type);
        b.MakeMove(m, false);
        EXPECT_EQ(b.wCastle, r.wAfter);
        EXPECT_EQ(b.bCastle, r.bAfter);
        EXPECT_EQ(boardInconsistencies(b), "");
        b.UnMake(m, false);
        // The old rights cannot be worked out from the new ones: 2 follows both from 6 and from 2
        // when a rook leaves a1. This check shows that UnMake brings back the right one.
        EXPECT_TRUE(snap(b) == before);
    }
}

TEST_F(MakeMoveTest, CapturesAndPromotionsPlaceTheRightMen) {
    testpos::setUp({"Ke1 ke8 Pe5 pd5 Pb7 ra8", -1, 0, 6,
                    Board::NO_PASSANT_WHITE, 43});
    const int ep = word("e5", "d6", G::EN_PASSANT_CAP);
    b.MakeMove(ep, false);
    // The captured pawn disappears from d5, although the capturing pawn lands on d6. This is the
    // one capture where the two squares differ.
    EXPECT_EQ(Board::piece_in_square[sq("d5")], -1);
    EXPECT_EQ(Board::piece_in_square[sq("d6")], 5);
    b.UnMake(ep, false);
    // Black men are numbered six above the white ones, so the black pawn is 11 and the rook on a8
    // below is 6.
    EXPECT_EQ(Board::piece_in_square[sq("d5")], 11);
    EXPECT_EQ(Board::piece_in_square[sq("e5")], 5);
    EXPECT_EQ(b.passantB, 43);

    const int promotions[] = {G::PROMO_Q, G::PROMO_R, G::PROMO_B, G::PROMO_N};
    // Runs parallel to promotions: queen 3, rook 0, bishop 2, knight 1.
    const int pieces[] = {3, 0, 2, 1};
    for (int i = 0; i < 4; ++i) {
        // Each pass needs the pawn back on b7 and the rook back on a8, so it relies on the UnMake
        // of the pass before.
        const int m = word("b7", "a8", promotions[i]);
        b.MakeMove(m, false);
        EXPECT_EQ(Board::piece_in_square[sq("a8")], pieces[i]);
        EXPECT_EQ(Board::piece_in_square[sq("b7")], -1);
        EXPECT_EQ(boardInconsistencies(b), "");
        b.UnMake(m, false);
        EXPECT_EQ(Board::piece_in_square[sq("a8")], 6);
        EXPECT_EQ(Board::piece_in_square[sq("b7")], 5);
    }
}

TEST_F(MakeMoveTest, NullMoveFlipsOnlyTheSide) {
    // A double step first, so that there is an en passant square which the null move could wrongly
    // clear.
    b.MakeMove(word("e2", "e4", G::DOUBLE_PAWN), false);
    const Snapshot before = snap(b);
    b.SwitchTurn();
    EXPECT_EQ(b.turn, -1);
    EXPECT_EQ(b.hashValue, before.hashValue ^ b.bHashMove);
    EXPECT_EQ(b.passantW, 20); // not cleared
    EXPECT_EQ(b.moveCount, 1);
    EXPECT_EQ(b.hashValue, keyFromScratch(b));
    b.SwitchTurn();
    // The side key is XORed in twice and cancels out, so two switches restore the whole snapshot.
    EXPECT_TRUE(snap(b) == before);
}

TEST_F(MakeMoveTest, CurrentLineHoldsEveryWordWithItsOrderingValue) {
    // The ordering value travels inside the move word. The line must return the word with it,
    // while the knight still has to land on f3 as usual.
    const int m = MoveFunctions::setValue(word("g1", "f3", G::ORDINARY_MOVE), 200);
    b.MakeMove(m, false);
    EXPECT_EQ(b.iCurrentMovesDepth, 1);
    EXPECT_EQ(b.GetMoveAtDepth(0), m);
    EXPECT_EQ(Board::piece_in_square[sq("f3")], 1);
    b.UnMake(m, false);
    EXPECT_EQ(b.iCurrentMovesDepth, 0);
}

// Beyond what the line holds, moves are made and taken back as usual; an
// unmake on an empty line leaves it empty rather than below zero.
TEST_F(MakeMoveTest, LongLinesAndTakeBacksStayInBounds) {
    // makeMove takes the destination first, then the origin. These words are written out directly
    // because the two homeward moves have no knight to read from in the opening position. Four
    // plies bring both knights home, so the cycle can repeat.
    const int cycle[4] = {MoveFunctions::makeMove(sq("f3"), sq("g1"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("f6"), sq("g8"), 7, -1, 0),
                          MoveFunctions::makeMove(sq("g1"), sq("f3"), 1, -1, 0),
                          MoveFunctions::makeMove(sq("g8"), sq("f6"), 7, -1, 0)};
    std::vector<int> line;
    for (int i = 0; i < 80; ++i) {
        b.MakeMove(cycle[i % 4], false);
        line.push_back(cycle[i % 4]);
    }
    // The depth goes on counting to 80, but words are held just for indices 0 to 63; asking for
    // index 64 gives 0.
    EXPECT_EQ(b.iCurrentMovesDepth, 80);
    EXPECT_EQ(b.GetMoveAtDepth(63), line[63]);
    EXPECT_EQ(b.GetMoveAtDepth(64), 0);
    // The test's own list supplies the words, since the board's line no longer has those past
    // index 63.
    for (int i = 79; i >= 0; --i) b.UnMake(line[i], false);
    EXPECT_EQ(b.iCurrentMovesDepth, 0);
    EXPECT_EQ(boardInconsistencies(b), "");

    // A game move taken back after the root emptied the line.
    b.MakeMove(cycle[0], false);
    b.AddRepetitionRoot();
    b.UnMake(cycle[0], true);
    EXPECT_EQ(b.iCurrentMovesDepth, 0);
    b.MakeMove(cycle[0], false);
    // The word lands at index 0 again, which it could not do had the take-back pushed the depth to
    // -1.
    EXPECT_EQ(b.GetMoveAtDepth(0), cycle[0]);
    EXPECT_EQ(b.iCurrentMovesDepth, 1);
}

TEST_F(MakeMoveTest, TakingBackWithNothingMadeIsAFailure) {
    // SetUp has just started a new game, so there is no move to undo. The call must throw and
    // leave the move count at 0.
    EXPECT_THROW(b.UnMake(word("e2", "e4", G::DOUBLE_PAWN), false), EngineFailure);
    EXPECT_EQ(b.moveCount, 0);
}

} // namespace
