/*
 * Checks the board's incremental bookkeeping by changing positions piece by piece and comparing
 * the stored fields with fixed values or with a recount. Every test works on the one shared board,
 * which the fixture resets with a new game first. Placement calls leave the position key as it
 * was, so checks made after them pass false to boardInconsistencies to skip that key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board_check.h"

// Forwards to updateBoard, which takes the destination before the origin.
struct BoardTestAccess {
    static void update(Board& b, int to, int from) { b.updateBoard(to, from); }
};

namespace {

int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// Copies only the first pieceTotals entries, because places beyond the total are not part of the
// list.
std::vector<int> pieceListOf(int piece) {
    return {Board::pieceList[piece].begin(), Board::pieceList[piece].begin() + Board::pieceTotals[piece]};
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start-up has to come before newGame; it does its work once per process, while the new
        // game is repeated for each test.
        ensureStartUp();
        Board::getInstance().newGame();
    }
    Board& b = Board::getInstance();
};

TEST_F(BoardTest, NewGameSetsUpTheStartPosition) {
    EXPECT_EQ(Board::materialKey, 236195);
    EXPECT_EQ(b.totalValue, 8000);
    EXPECT_EQ(b.wPieceNo, 16);
    EXPECT_EQ(b.bPieceNo, 16);
    const int totals[12] = {2, 2, 2, 1, 1, 8, 2, 2, 2, 1, 1, 8};
    for (int p = 0; p < 12; ++p) EXPECT_EQ(Board::pieceTotals[p], totals[p]) << p;
    EXPECT_EQ(b.bitboard, 0xFFFF00000000FFFFULL);
    EXPECT_EQ(b.pawnsKings, 0x00FF00000000FF00ULL | (1ULL << sq("e1")) | (1ULL << sq("e8")));
    EXPECT_EQ(b.turn, -1);
    EXPECT_EQ(b.wCastle, 6);
    EXPECT_EQ(b.bCastle, 6);
    EXPECT_EQ(b.passantW, 51);
    EXPECT_EQ(b.passantB, 3);
    EXPECT_EQ(b.getCount(), 0);
    EXPECT_EQ(b.getDraw(), 0);
    EXPECT_EQ(b.materialAdjust, 0);
    EXPECT_EQ(b.zorbistDepth, 1);
    EXPECT_EQ(boardInconsistencies(b), "");
    // Lists start in ascending square order.
    EXPECT_EQ(pieceListOf(0), (std::vector<int>{sq("a1"), sq("h1")}));
    // Squares 48 to 55 are a7 to h7, the black pawns.
    EXPECT_EQ(pieceListOf(11), (std::vector<int>{48, 49, 50, 51, 52, 53, 54, 55}));
}

TEST_F(BoardTest, StartPositionKeys) {
    // These literals hold only while the hash tables are filled with the same values in every run,
    // so a change to the filling shows up here.
    EXPECT_EQ(b.hashValue, 0x1B358065ECAF82D7ULL);
    EXPECT_EQ(b.pawnHash, 0x786E659A227281EDULL);
}

TEST_F(BoardTest, TwoNewGamesGiveTheSameState) {
    const uint64_t key = b.hashValue;
    const auto squares = Board::piece_in_square;
    // Disturbs the position first, so that the second new game has something to restore.
    b.clearBoard(sq("e2"));
    b.newGame();
    EXPECT_EQ(b.hashValue, key);
    EXPECT_EQ(Board::piece_in_square, squares);
    EXPECT_EQ(boardInconsistencies(b), "");
}

TEST_F(BoardTest, ClearingMovesTheLastListEntryIntoTheHole) {
    b.clearBoard(sq("c2"));
    // The pawns began at places 0 to 7 in file order. Clearing c2 frees place 2, h2 moves there
    // from place 7, and g2 at place 6 becomes the last entry.
    EXPECT_EQ(pieceListOf(5), (std::vector<int>{sq("a2"), sq("b2"), sq("h2"), sq("d2"), sq("e2"),
                                                sq("f2"), sq("g2")}));
    EXPECT_EQ(Board::pieceListIndices[sq("h2")], 2);
    // Clearing the last entry moves nothing.
    b.clearBoard(sq("g2"));
    EXPECT_EQ(pieceListOf(5), (std::vector<int>{sq("a2"), sq("b2"), sq("h2"), sq("d2"), sq("e2"),
                                                sq("f2")}));
    EXPECT_EQ(boardInconsistencies(b, false), "");
}

TEST_F(BoardTest, MovingAManKeepsItsListPlace) {
    BoardTestAccess::update(b, sq("c3"), sq("b1"));
    // The knight was at place 0 on b1 and is still there on c3, so a loop over the list by index
    // is not upset by a move.
    EXPECT_EQ(pieceListOf(1), (std::vector<int>{sq("c3"), sq("g1")}));
    EXPECT_EQ(Board::piece_in_square[sq("b1")], -1);
    EXPECT_EQ(boardInconsistencies(b, false), "");
}

TEST_F(BoardTest, KingsChangeNoMaterialAndOnlyPawnsChangeThePawnKey) {
    const uint64_t key = b.hashValue, pawns = b.pawnHash;
    const int material = Board::materialKey, total = b.totalValue;
    b.clearBoard(sq("e1"));
    EXPECT_EQ(Board::materialKey, material);
    EXPECT_EQ(b.totalValue, total);
    // The king goes back before the knight is cleared, so the pawn key is compared after both
    // kinds of change.
    b.setBoard(sq("e1"), 4);
    b.clearBoard(sq("g1"));
    EXPECT_EQ(b.pawnHash, pawns);
    BoardTestAccess::update(b, sq("e3"), sq("e2"));
    EXPECT_NE(b.pawnHash, pawns);
    EXPECT_EQ(b.hashValue, key); // placement never touches the position key
}

// Each row is a sequence of placement steps from the start position; after
// every step the incremental fields must equal a recount.
struct Step {
    char op; // 's' set, 'c' clear, 'u' update (to, from)
    // The square acted on, which for 'u' is the destination; the next field is the origin and is
    // read only for 'u'.
    const char* a;
    const char* b;
    int piece;
};

TEST_F(BoardTest, PlacementSequencesStayConsistent) {
    // The rows cover a piece taking a cleared square, white queen counts of 1, 2, 3 and 2, a pawn
    // on the first rank, black castling to c8, and a rook list that empties and refills. Every
    // square is empty before a man arrives on it.
    const std::vector<std::vector<Step>> rows = {
        {{'c', "d7", "", 0}, {'u', "d7", "d8", 0}, {'c', "d7", "", 0}, {'s', "d7", "", 9}},
        {{'c', "a7", "", 0}, {'s', "a7", "", 3}, {'s', "e4", "", 3}, {'c', "d1", "", 0}},
        {{'c', "e2", "", 0}, {'u', "e2", "e1", 0}, {'u', "e4", "e2", 0}, {'s', "e1", "", 5}},
        {{'c', "b8", "", 0}, {'c', "c8", "", 0}, {'c', "d8", "", 0}, {'u', "c8", "e8", 0},
         {'u', "d8", "a8", 0}},
        {{'c', "h1", "", 0}, {'c', "a1", "", 0}, {'s', "d4", "", 0}, {'s', "d5", "", 6},
         {'u', "h4", "d4", 0}},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        b.newGame();
        for (const Step& s : rows[r]) {
            if (s.op == 's') b.setBoard(sq(s.a), s.piece);
            if (s.op == 'c') b.clearBoard(sq(s.a));
            if (s.op == 'u') BoardTestAccess::update(b, sq(s.a), sq(s.b));
            // Stops at the first bad step, since later steps would only inherit the damage.
            ASSERT_EQ(boardInconsistencies(b, false), "") << "row " << r << " at " << s.op << s.a;
        }
    }
}

TEST_F(BoardTest, AccessorsByColour) {
    b.clearBoard(sq("a7"));
    EXPECT_EQ(b.getNumberOfPieces(-1), 16);
    EXPECT_EQ(b.getNumberOfPieces(1), 15);
    EXPECT_EQ(b.getNumberOfPieces(0), 15); // anything but -1 means black
    EXPECT_EQ(b.getMaxNumberOfPieces(), 16);
    EXPECT_EQ(b.getMinNumberOfPieces(), 15);
    // The colour is 0 or 1 here, unlike the -1 and 1 above: 0 steps from rank 3 down to 2, and 1
    // steps up to 4.
    EXPECT_EQ(Board::GetPreviousRank(0, 3), 2);
    EXPECT_EQ(Board::GetPreviousRank(1, 3), 4);
}

} // namespace
