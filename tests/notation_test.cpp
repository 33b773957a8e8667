/*
 * Checks the text side of moves: UCI strings, algebraic history entries, square names and the
 * trimming of input. The history is a static list that the board's writer fills, and an entry is
 * worked out from the men on the board, so it has to be added before the move is made. Adding,
 * taking back and starting a new game must keep that list in step with the game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "board_check.h"
#include "platform/failure.h"
#include "position_setup.h"

namespace {

using testpos::sq;
using testpos::word;
using G = Global;
using HW = HistoryWriter;

// newGame in SetUp also empties the shared history, so entries from an earlier test do not remain.
class NotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
    }
    Board& b = Board::getInstance();
    HistoryWriter& writer() { return *b.writer; }
};

TEST_F(NotationTest, UciTextOfBothForms) {
    struct Row {
        int to, from, piece, type;
        const char* bySquares;
        const char* byWord;
    };
    const Row rows[] = {
        {sq("e4"), sq("e2"), 5, G::DOUBLE_PAWN, "e2e4", "e2e4"},
        {sq("e8"), sq("e7"), 5, G::PROMO_N, "e7e8q", "e7e8n"},
        {sq("e8"), sq("e7"), 5, G::PROMO_Q, "e7e8q", "e7e8q"},
        {sq("b8"), sq("a7"), 5, G::PROMO_R, "a7b8q", "a7b8r"},
        {sq("a1"), sq("a2"), 11, G::PROMO_B, "a2a1q", "a2a1b"},
        {sq("h1"), sq("g2"), 11, G::PROMO_N, "g2h1q", "g2h1n"},
        {sq("a8"), sq("a1"), 0, G::MOVE_ROOK_LOSE_CASTLE, "a1a8", "a1a8"}, // not a pawn
        {sq("g1"), sq("e1"), 4, G::SHORT_CASTLE, "e1g1", "e1g1"},
        {sq("e8"), sq("e7"), 5, G::ORDINARY_MOVE, "e7e8q", "e7e8"}, // no promotion type
    };
    for (const Row& r : rows) {
        // This form gets no move type, so a pawn reaching the last rank reads as a queen
        // promotion. The word form has the type: e7 to e8 with PROMO_N gives "e7e8q" here and
        // "e7e8n" there.
        EXPECT_EQ(HW::getUCIMove(r.to, r.from, r.piece), r.bySquares);
        const int m = MoveFunctions::makeMove(r.to, r.from, r.piece, -1, r.type);
        EXPECT_EQ(HW::getUCIMove(m), r.byWord);
        // An ordering value in the top byte makes the word negative and must not change the text.
        EXPECT_EQ(HW::getUCIMove(MoveFunctions::setValue(m, 200)), r.byWord);
    }
}

// One entry, built before the move is made, from the position given.
TEST_F(NotationTest, AlgebraicEntries) {
    // The last two fields default to no en passant square; rows that need one give its number, 43
    // for d6 or 18 for c3.
    struct Row {
        const char* men;
        const char* from;
        const char* to;
        const char* entry;
        int passantB = Board::NO_PASSANT_BLACK;
        int passantW = Board::NO_PASSANT_WHITE;
    };
    // With rooks on a1 and a5 moving to a3 the file letter would not tell them apart, so the digit
    // is used: "R1a3". Castling is recognised from the king's two-square step, as addHistory is
    // not given a type. The en passant rows need the square set: e5 to d6 is then "exd6" although
    // d6 is empty.
    const Row rows[] = {
        {"Ra1 Rh1 Kg2 ke8", "a1", "d1", "Rad1"},         // rank shared: still the file letter
        {"Ra1 Ra5 Kg2 ke8", "a1", "a3", "R1a3"},         // file shared: the rank digit
        {"Ra1 Rh3 Kg2 ke8", "a1", "a3", "Raa3"},         // neither shared: the file letter
        {"Nc3 Ng1 Ke1 ba5 ke8", "g1", "e2", "Nge2"},     // a pinned knight counts
        {"Nc3 Ng1 Ke1 ke8", "g1", "f3", "Nf3"},          // the other cannot reach f3
        {"Qd1 Qd5 Ke1 ke8", "d1", "d3", "Q1d3"},
        {"nb8 nf6 Ke1 ke8", "b8", "d7", "Nbd7"},         // black men use the same letters
        {"Bc2 Bf1 Ke1 ke8", "f1", "d3", "Bd3"},          // bishops never
        {"Pe4 pd5 Ke1 ke8", "e4", "d5", "exd5"},
        {"Pe5 pd5 Ke1 ke8", "e5", "d6", "exd6", 43},     // en passant
        {"Pe5 pd5 Ke1 ke8", "e5", "e6", "e6", 43},
        {"pd4 Pc4 Ke1 ke8", "d4", "c3", "dxc3", Board::NO_PASSANT_BLACK, 18},
        {"Pe7 Ke1 kg8", "e7", "e8", "e8Q"},
        {"Pd7 Ke1 re8 kg8", "d7", "e8", "dxe8Q"},
        {"pa2 Ke1 kg8", "a2", "a1", "a1Q"},
        {"Ke1 ke8", "e1", "e2", "Ke2"},
        {"Ke1 ne2 ke8", "e1", "e2", "Kxe2"},
        {"Ke1 Rh1 ke8", "e1", "g1", "O-O"},
        {"Ke1 Ra1 ke8", "e1", "c1", "O-O-O"},
        {"Ke1 ke8 rh8", "e8", "g8", "O-O"},
        {"Ke1 Ba1 ke8 rh8", "a1", "h8", "Bxh8"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.men);
        // The white en passant value is passed before the black one, the reverse of their order in
        // Row.
        testpos::setUp({r.men, -1, 0, 0, r.passantW, r.passantB});
        // Leaves the list empty, so that the entry under test is number 0.
        writer().reset();
        writer().addHistory(sq(r.to), sq(r.from), 0);
        ASSERT_EQ(HW::history.size(), 1u);
        // The entry ends in a plain space here, for black men too; only the played game below
        // shows line breaks.
        EXPECT_EQ(HW::history[0], std::string(r.entry) + " ");
    }
}

TEST_F(NotationTest, GameHistoryBreaksLinesAfterBlackMoves) {
    const struct {
        const char* from;
        const char* to;
        int type;
    } game[] = {{"e2", "e4", G::DOUBLE_PAWN}, {"e7", "e5", G::DOUBLE_PAWN}, {"g1", "f3", G::ORDINARY_MOVE},
                {"b8", "c6", G::ORDINARY_MOVE}, {"f1", "b5", G::ORDINARY_MOVE}, {"g8", "f6", G::ORDINARY_MOVE},
                {"e1", "g1", G::SHORT_CASTLE}};
    for (const auto& m : game) {
        const int w = word(m.from, m.to, m.type);
        // AddMove comes before MakeMove because the entry is built from the man still on its
        // origin square. The word is also built from the board as it stands, so the moves must be
        // played in order.
        b.AddMove(w);
        b.MakeMove(w, false);
        b.AddRepetitionRoot();
    }
    EXPECT_EQ(HW::history, (std::vector<std::string>{"e4 ", "e5 \n", "Nf3 ", "Nc6 \n", "Bb5 ", "Nf6 \n", "O-O "}));
    // The argument is the number of moves to keep, not to take back: five of the seven entries
    // remain.
    b.takeBackGameMoves(5);
    EXPECT_EQ(HW::history, (std::vector<std::string>{"e4 ", "e5 \n", "Nf3 ", "Nc6 \n", "Bb5 "}));
    b.newGame();
    EXPECT_TRUE(HW::history.empty());
}

// After newGame e3 is empty, so there is no man to name and addHistory throws. The second check
// relies on the first: had the failed call left an entry behind, removeLastHistory would find one
// and not throw.
TEST_F(NotationTest, EntriesNeedAManAndTakeBacksAnEntry) {
    writer().reset();
    EXPECT_THROW(writer().addHistory(sq("e4"), sq("e3"), 0), EngineFailure);
    EXPECT_THROW(writer().removeLastHistory(), EngineFailure);
}

// A name counts only as exactly one lower-case file letter and one rank digit, e3 being 4 + 8 * 2
// = 20. Upper case, rank 9, extra spaces and empty text all give -1.
TEST_F(NotationTest, SquareNames) {
    const std::pair<const char*, int> rows[] = {{"e3", 20}, {"a1", 0}, {"h1", 7}, {"a8", 56},
                                                {"h8", 63}, {"E3", -1}, {"e9", -1}, {"e3 ", -1},
                                                {" e3", -1}, {"", -1}};
    for (const auto& [name, square] : rows) EXPECT_EQ(HW::getNumericPosition(name), square) << name;
}

// Besides blanks, the characters after 'z' in ASCII, such as '{' and '~', are stripped from the
// front, while 'z' stays. The last character is kept even if it is one of these, so "{|" gives "|"
// and only empty text gives empty text. Trailing spaces remain.
TEST_F(NotationTest, FrontWhiteSpace) {
    const std::pair<const char*, const char*> rows[] = {
        {"  e2e4", "e2e4"}, {"{e2e4", "e2e4"}, {" ", " "},      {"   ", " "},
        {"", ""},           {"\t\re2", "e2"},  {"e2e4 ", "e2e4 "}, {"~ |}e7", "e7"},
        {"z", "z"},         {"{|", "|"},
    };
    for (const auto& [text, rest] : rows) EXPECT_EQ(HW::removeFrontWhiteSpace(text), rest) << text;
}

} // namespace
