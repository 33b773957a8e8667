// The "position" command and the move-list applier, in-process: the board,
// the game record and the replies after each command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "board_check.h"
#include "platform/output.h"
#include "uci/uci.h"

namespace {

using Lines = std::vector<std::string>;

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The board, the command text, the move history and the output hook are all shared state that
// outlives a test. `SetUp` therefore starts a new game, and the tests that loop over cases call it
// again by hand, because the framework runs it only once per test.
class PositionCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
        // A known start value, since the static would otherwise still hold what an earlier test
        // left in it.
        Main::latestMoves = "none";
    }
    // `run` points the hook at a local string. Should it be left early by an exception, this keeps
    // the hook from pointing at a string that is gone.
    void TearDown() override { Output::capture = nullptr; }

    // Runs each line as a "position" command; gives what they printed.
    Lines run(const Lines& lines) {
        // One string collects the output of all the lines, in order. The game is not reset here,
        // neither between lines nor between calls, so a later line meets the record left by the
        // earlier one; the take-back cases depend on that.
        std::string out;
        Output::capture = &out;
        for (const auto& line : lines) {
            Main::cmd = line;
            Main::position();
        }
        Output::capture = nullptr;
        // No output gives an empty list, which is what the cases with {} expect.
        Lines printed;
        for (size_t at = 0; at < out.size();) {
            const size_t end = out.find('\n', at);
            printed.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return printed;
    }

    // The board shows the position of the FEN text, consistently and with
    // its key; castle states as the text gives them unless named.
    void expectPosition(const std::string& fen, int wCastle = -1, int bCastle = -1) {
        // The men, the side to move, the castle states and the en passant squares are compared;
        // the two move counters at the end of the text are not. That is why the case "fen alone"
        // can send "5 9" and expect a text ending in "0 1".
        const Board::FenPosition want = Board::readFen(fen);
        EXPECT_EQ(Board::piece_in_square, want.squares);
        EXPECT_EQ(b.turn, want.turn);
        // A FEN can say that castling is no longer possible but not that it has taken place, so a
        // test that expects CASTLED must name the state. The default of -1 means the state is
        // taken from the text.
        EXPECT_EQ(b.wCastle, wCastle >= 0 ? wCastle : want.wCastle);
        EXPECT_EQ(b.bCastle, bCastle >= 0 ? bCastle : want.bCastle);
        EXPECT_EQ(b.passantW, want.passantW);
        EXPECT_EQ(b.passantB, want.passantB);
        EXPECT_EQ(boardInconsistencies(b), "");
    }

    Board& b = Board::getInstance();
};

// All `lines` run in one game, one after the other. `fen` and `count` describe the state after the
// last of them, while `printed` holds the output of all of them together.
struct Case {
    const char* name;
    Lines lines;
    std::string fen; // the position reached
    int count;       // game moves recorded since the base position
    Lines printed;
};

// Cases with two lines check the second list against the record left by the first: the common
// beginning stays, the rest is taken back and the new plies are played. The other cases start from
// a new game and cover how tokens are split, promotion letters, en passant and FEN bases.
TEST_F(PositionCommandTest, LinesGiveTheirPositionAndGame) {
    const std::string e4e5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
    const std::string e4e5Nf3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2";
    // 1.e4 d5 2.exd5 c6 3.dxc6 Nf6 4.cxb7 Nbd7 5.bxa8, promoting.
    const std::string toPromotion = "position startpos moves e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7 b7a8";
    // A FEN starts with a8, so the first character is the promoted piece and X only holds its
    // place. Black's right to castle long is gone in each variant, as the rook on a8 was captured;
    // hence "KQk".
    auto withOnA8 = [&](char letter) {
        std::string fen = "X1bqkb1r/p2npppp/5n2/8/8/8/PPPP1PPP/RNBQKBNR b KQk - 0 5";
        fen[0] = letter;
        return fen;
    };
    // The promotion list has nine plies. Cutting its last five characters, " b7a8", leaves eight,
    // which is the position before the capture on a8. A rejected promotion token ends in that same
    // position with the same count, because the plies before a bad token are kept.
    const Case cases[] = {
        {"start position and moves", {"position startpos moves e2e4 e7e5"}, e4e5, 2, {}},
        {"the same list again changes nothing",
         {"position startpos moves e2e4 e7e5", "position startpos moves e2e4 e7e5"}, e4e5, 2, {}},
        {"a longer list plays the new ply",
         {"position startpos moves e2e4 e7e5", "position startpos moves e2e4 e7e5 g1f3"}, e4e5Nf3, 3, {}},
        {"a list that differs takes back from the difference",
         {"position startpos moves e2e4 e7e5 g1f3", "position startpos moves e2e4 c7c5 g1f3"},
         "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2", 3, {}},
        {"a shorter list takes back the end",
         {"position startpos moves e2e4 e7e5 g1f3", "position startpos moves e2e4"},
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, {}},
        {"startpos without moves is the start",
         {"position startpos moves e2e4 e7e5", "position startpos"}, kStart, 0, {}},
        {"moves without a token is the start",
         {"position startpos moves e2e4 e7e5", "position startpos moves"}, kStart, 0, {}},
        {"blanks and control characters before a token",
         {"position startpos moves   e2e4 \t  e7e5"}, e4e5, 2, {}},
        {"a tab inside a token", {"position startpos moves e2e4\te7e5"}, kStart, 0,
         {"info string illegal move e2e4\te7e5"}},
        {"blanks between tokens", {"position startpos moves    e2e4     e7e5   "}, e4e5, 2, {}},
        // A token of one to three characters is no move: named, like any other,
        // with the moves before it kept.
        {"a short last token", {"position startpos moves e2e4 e7e5 xyz"}, e4e5, 2,
         {"info string illegal move xyz"}},
        {"a cut-off last move", {"position startpos moves e2e4 e7"},
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, {"info string illegal move e7"}},
        {"a one-character token and blanks after it", {"position startpos moves e2e4 e7e5 g \t"}, e4e5, 2,
         {"info string illegal move g"}},
        {"the first of two short tokens", {"position startpos moves e2e4 e7e5 a b"}, e4e5, 2,
         {"info string illegal move a"}},
        {"a short token alone", {"position startpos moves e2"}, kStart, 0, {"info string illegal move e2"}},
        {"a short token where the record goes on",
         {"position startpos moves e2e4 e7e5", "position startpos moves e2e4 e7"},
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, {"info string illegal move e7"}},
        // Characters read as blanks at the end are no token.
        {"blanks and characters above z at the end", {"position startpos moves e2e4 e7e5 \t~\x7f"}, e4e5, 2, {}},
        {"a single character above z at the end", {"position startpos moves e2e4 e7e5 |"}, e4e5, 2, {}},
        // Promotions: no letter and "q" give a queen; the others their piece.
        {"promotion without letter", {toPromotion}, withOnA8('Q'), 9, {}},
        {"promotion to a queen", {toPromotion + "q"}, withOnA8('Q'), 9, {}},
        {"under-promotion to a knight", {toPromotion + "n"}, withOnA8('N'), 9, {}},
        {"under-promotion to a bishop", {toPromotion + "b"}, withOnA8('B'), 9, {}},
        {"under-promotion to a rook", {toPromotion + "r"}, withOnA8('R'), 9, {}},
        {"a differing promotion letter takes the ply back",
         {toPromotion + "q", toPromotion + "n"}, withOnA8('N'), 9, {}},
        {"no letter after a recorded knight means a queen",
         {toPromotion + "n", toPromotion}, withOnA8('Q'), 9, {}},
        {"a recorded queen is kept for no letter", {toPromotion + "q", toPromotion}, withOnA8('Q'), 9, {}},
        {"the ply before the promotion", {toPromotion + "q", toPromotion.substr(0, toPromotion.size() - 5)},
         "r1bqkb1r/pP1npppp/5n2/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 5", 8, {}},
        {"an unknown promotion letter", {toPromotion + "x"}, "r1bqkb1r/pP1npppp/5n2/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 5",
         8, {"info string illegal move b7a8x"}},
        // En passant as the pawn's two squares.
        {"en passant", {"position startpos moves e2e4 a7a6 e4e5 d7d5 e5d6"},
         "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3", 5, {}},
        // A FEN base.
        {"fen alone", {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 5 9"},
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, {}},
        {"fen and moves", {"position startpos moves e2e4", "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d2 e8d7"},
         "8/3k4/8/8/8/8/3K4/8 w - - 0 1", 2, {}},
        {"startpos after a fen base is the start",
         {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d2", "position startpos moves e2e4 e7e5"}, e4e5,
         2, {}},
        {"startpos alone after a fen base",
         {"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", "position startpos"}, kStart, 0, {}},
    };
    // Each case needs its own new game, or the record of the case before would decide what is
    // taken back and what is played.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_EQ(run(c.lines), c.printed);
        expectPosition(c.fen);
        // The board's count and the written history must grow and shrink together, one entry for
        // each ply kept. A take-back that shortened only one of them would show here even with the
        // right men on the board.
        EXPECT_EQ(b.getCount(), c.count);
        EXPECT_EQ(HistoryWriter::history.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(b.iCurrentMovesDepth, 0);
    }
}

// Everything a rejected line must leave alone: the position and the game.
struct GameState {
    std::array<int32_t, 64> squares;
    uint64_t key;
    int turn, count;
    std::vector<int32_t> record;
    std::vector<std::string> history;
    bool fenBase;
    // The defaulted comparison goes through every member, so a field added to the struct is
    // compared without further work; `stateOf` still has to fill it.
    bool operator==(const GameState&) const = default;
};

// The snapshot holds copies, so it stays as it was while the next command works on the board. Of
// the recorded moves only those below `moveCount` are taken; whatever lies beyond the end of the
// game plays no part in the comparison.
GameState stateOf(const Board& b) {
    GameState s{Board::piece_in_square, b.hashValue, b.turn, b.moveCount, {}, HistoryWriter::history, b.fenBase};
    for (int k = 0; k < b.moveCount; ++k) s.record.push_back(b.GetBoardMove(k));
    return s;
}

TEST_F(PositionCommandTest, AMalformedFenIsNamedAndChangesNothing) {
    // In order: a missing last field, a trailing blank, two blanks before "moves", no black king,
    // the side not to move in check (rook e1 against king e8), no "fen" word, no text after "fen",
    // "moves" in place of the text, "moves" ahead of "fen", and a bare command. The blanks matter:
    // the text must fit exactly.
    const char* lines[] = {
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 ",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1  moves e1d2",
        "position fen 8/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d2",
        "position fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",
        "position 4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "position fen",
        "position fen moves e2e4",
        "position moves e2e4 fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "position",
    };
    // One game from the start position and one from a FEN base, as a rejected line must leave
    // either kind untouched.
    for (const std::string base : {"position startpos moves e2e4 e7e5 g1f3",
                                   "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d2 e8d8"}) {
        for (const char* line : lines) {
            SCOPED_TRACE(base + " | " + line);
            SetUp();
            run({base});
            // Taken after the base line has been played, so the comparison covers recorded moves
            // and not just an empty game.
            const GameState before = stateOf(b);
            const Lines printed = run({line});
            // This has to be an ASSERT: the next check reads `printed[0]`, which does not exist if
            // nothing was printed.
            ASSERT_EQ(printed.size(), 1u);
            // `rfind` with position 0 can match only at the very start, so this tests the prefix
            // and leaves the rest of the message open.
            EXPECT_EQ(printed[0].rfind("info string invalid fen: ", 0), 0u) << printed[0];
            EXPECT_TRUE(stateOf(b) == before);
        }
    }
}

TEST_F(PositionCommandTest, AnIllegalTokenEndsTheListWhereItStands) {
    // Some tokens are illegal in form ("z9e4", "g1f3xx"), some only on the board: the second
    // "e2e4" comes when black is to move, and "e2e4q" names a promotion for a pawn that does not
    // reach the last rank. In the castling cases the rook on e7 gives check and the one on f7
    // covers f1, which the king must cross.
    const struct {
        const char* line;
        const char* fen; // after the moves before the token
        const char* token;
    } cases[] = {
        {"position startpos moves e2e4 e7e5 e1e3 g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
         "e1e3"},
        {"position startpos moves e2e4 e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e2e4"},
        {"position startpos moves z9e4", kStart, "z9e4"},
        {"position startpos moves e2e4q", kStart, "e2e4q"},
        {"position startpos moves e2e4 e7e5 g1f3xx b8c6",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", "g1f3xx"},
        // A pinned man, a king stepping into check, castling out of or through check.
        {"position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3", "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3"},
        {"position fen 4k3/8/8/8/8/8/8/r3K3 w - - 0 1 moves e1d1", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1d1"},
        {"position fen 4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1 moves e1g1", "4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},
        {"position fen 4k3/5r2/8/8/8/8/8/R3K2R w KQ - 0 1 moves e1g1", "4k3/5r2/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        const Lines printed = run({c.line});
        // Exactly one message is expected. In the first case g1f3 would be legal after the bad
        // e1e3, yet it is neither played nor reported, since the list ends at the first bad token.
        EXPECT_EQ(printed, Lines{std::string("info string illegal move ") + c.token});
        expectPosition(c.fen);
    }
}

TEST_F(PositionCommandTest, CastlingIsGivenAsTheKingsMove) {
    EXPECT_EQ(run({"position fen r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1 moves e8c8 e1g1"}), Lines{});
    // Both states are named because the "-" in the text would stand for lost rights, not for
    // castling done.
    expectPosition("2kr3r/8/8/8/8/8/8/R4RK1 b - - 0 2", Global::CASTLED, Global::CASTLED);
    // b1 may be attacked: the king does not cross it.
    EXPECT_EQ(run({"position fen 4k3/1r6/8/8/8/8/8/R3K2R w KQ - 0 1 moves e1c1"}), Lines{});
    // White has castled, whereas black had no rights in the base FEN, so the two states differ
    // although the text shows "-" for both.
    expectPosition("4k3/1r6/8/8/8/8/8/2KR3R b - - 0 1", Global::CASTLED, Global::NO_CASTLE);
}

TEST_F(PositionCommandTest, RecordedMovesTheListBeginsWithAreKept) {
    // The search records its reply with an ordering value in the word; a
    // list that contains the reply keeps that word rather than playing the
    // move again.
    run({"position startpos moves e2e4"});
    // Squares count from a1 = 0 along the ranks, so e5 is 4 * 8 + 4 = 36 and e7 is 6 * 8 + 4 = 52,
    // with the target given first. 11 is the black pawn, -1 means no capture, and 77 is just a
    // value that can be recognised later.
    const int32_t reply = MoveFunctions::setValue(
        MoveFunctions::makeMove(36, 52, 11, -1, Global::DOUBLE_PAWN), 77); // e7e5
    // The reply is put on the record and on the board by hand, without a "position" line, so the
    // next list finds two plies already there and has only g1f3 to play.
    b.AddMove(reply);
    b.MakeMove(reply, false);
    b.AddRepetitionRoot();
    run({"position startpos moves e2e4 e7e5 g1f3"});
    EXPECT_EQ(b.getCount(), 3);
    // Index 1 is the second ply. The whole word is compared, so the 77 must have survived as well
    // as the squares.
    EXPECT_EQ(b.GetBoardMove(1), reply);
}

TEST_F(PositionCommandTest, LatestMovesFollowsStartPositionLists) {
    run({"position startpos moves e2e4 e7e5"});
    EXPECT_EQ(Main::latestMoves, " e2e4 e7e5");
    // Neither a start position without "moves" nor a FEN line with moves touches the remembered
    // text.
    run({"position startpos", "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d2"});
    EXPECT_EQ(Main::latestMoves, " e2e4 e7e5");
    // The word "moves" with nothing after it does replace the text, with an empty one.
    run({"position startpos moves"});
    EXPECT_EQ(Main::latestMoves, "");
}

// A conformance tool sends games of thousands of plies, again before every
// move: the whole list is applied, and a repeat keeps all of it.
TEST_F(PositionCommandTest, AVeryLongListIsAppliedWhole) {
    // Each round brings both knights home in four plies, so 5000 rounds make 20000 plies and end
    // in the start position with all castling rights intact. The same positions return thousands
    // of times, and that must not stop the list.
    std::string list = "position startpos moves";
    for (int i = 0; i < 5000; ++i) list += " g1f3 g8f6 f3g1 f6g8";
    run({list});
    EXPECT_EQ(b.getCount(), 20000);
    expectPosition(kStart);
    // The first 20000 plies match the record, so only e2e4 is new.
    run({list + " e2e4"});
    EXPECT_EQ(b.getCount(), 20001);
    EXPECT_EQ(HistoryWriter::history.size(), 20001u);
    expectPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // A difference half-way takes back the second half only.
    std::string changed = "position startpos moves";
    // 2500 rounds are 10000 plies that agree with the record. At the next ply the record has g1f3
    // and this list b1c3, so everything from there on is taken back and one move is played: 10001.
    for (int i = 0; i < 2500; ++i) changed += " g1f3 g8f6 f3g1 f6g8";
    run({changed + " b1c3"});
    EXPECT_EQ(b.getCount(), 10001);
    expectPosition("rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq - 0 1");
}

} // namespace
