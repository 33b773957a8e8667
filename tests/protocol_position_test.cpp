// End-to-end: "position" sessions, observed through the leaf counts of the
// position they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// Its leaf counts, 48 at depth 1 and 2039 at depth 2, differ from those of the start position, so
// they show which of the two the engine holds.
const char* const kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// The lines after "uciok" without the timing lines of perft.
Lines repliesOf(const Lines& input) {
    // The wrapper adds "uci" and "quit", so the cases list only the commands between them.
    Lines all = {"uci"};
    all.insert(all.end(), input.begin(), input.end());
    all.push_back("quit");
    const Session s = runSession(all);
    EXPECT_EQ(s.status, 0);
    Lines out;
    bool inUci = false;
    for (const auto& line : s.lines) {
        // This test stands before the one that sets the flag, so "uciok" itself is left out and
        // the replies start with the line after it.
        if (inUci && line.rfind("millis seconds taken is ", 0) != 0) out.push_back(line);
        if (line == "uciok") inUci = true;
    }
    return out;
}

std::string count(int n) { return "Perft value is " + std::to_string(n); }

// The output holds one count line for each perft that runs, and an "info string" line for each
// command that is refused.
struct Case {
    const char* name;
    Lines input;
    Lines output;
};

TEST(ProtocolPosition, SessionsLeaveTheirPosition) {
    const std::string fen = std::string("position fen ") + kKiwipete;
    // The counts tell the positions apart: 20 at the start, 29 after e2e4 e7e5, 27 after the two
    // knight moves that follow. A refused fen leaves the earlier position, so its count comes
    // back. An illegal move keeps the moves before it and drops those after it: with e2e4 e1e3
    // e7e5, black to move has 20 replies, where 29 would show that e7e5 was still played.
    const Case cases[] = {
        {"start position and moves", {"position startpos moves e2e4 e7e5", "perft 1"}, {count(29)}},
        {"the game goes on",
         {"position startpos moves e2e4 e7e5", "position startpos moves e2e4 e7e5 g1f3 b8c6", "perft 1"},
         {count(27)}},
        {"a fen position", {fen, "perft 1", "perft 2"}, {count(48), count(2039)}},
        {"startpos after a fen is the start", {fen, "position startpos", "perft 1"}, {count(20)}},
        {"startpos moves after a fen start from the start",
         {fen, "position startpos moves e2e4 e7e5", "perft 1"}, {count(29)}},
        {"a malformed fen changes nothing",
         {"position startpos moves e2e4 e7e5", "position fen 8/8 w - - 0 1", "perft 1"},
         {"info string invalid fen: expected eight ranks separated by '/'", count(29)}},
        {"a fen with its side not to move in check",
         {fen, "position fen 4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "perft 1"},
         {"info string invalid fen: the side not to move is in check", count(48)}},
        {"an illegal move ends the list",
         {"position startpos moves e2e4 e1e3 e7e5", "perft 1"}, {"info string illegal move e1e3", count(20)}},
        {"a short last token is named too",
         {"position startpos moves e2e4 e7", "perft 1"}, {"info string illegal move e7", count(20)}},
        // A knight or bishop on a8 leaves the black king five squares, a queen
        // or rook checking along the rank three.
        {"promotion to a queen", {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8", "perft 1"}, {count(3)}},
        {"under-promotion to a knight",
         {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8n", "perft 1"}, {count(5)}},
        {"under-promotion to a bishop",
         {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8b", "perft 1"}, {count(5)}},
        {"under-promotion to a rook",
         {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8r", "perft 1"}, {count(3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(repliesOf(c.input), c.output) << c.name;
}

// The three moves leave black to move with its king on e7 and the white king far off on c3, so all
// eight king steps are legal, each with one leaf at depth 1.
TEST(ProtocolPosition, DivideListsTheMovesOfTheSideReached) {
    Lines got = repliesOf({"position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1d2 e8e7 d2c3", "divide 1"});
    // The order of the lines is the generator's.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"e7d6 1", "e7d7 1", "e7d8 1", "e7e6 1", "e7e8 1", "e7f6 1", "e7f7 1", "e7f8 1"}));
}

TEST(ProtocolPosition, AGameOfTwentyThousandPliesIsAppliedWhole) {
    std::string list = "position startpos moves";
    // Each round brings both knights out and home again, so 5000 rounds make 20000 plies and end
    // on the starting squares. The line grows to more than 100000 characters, and the many
    // repetitions must not end the list early.
    for (int i = 0; i < 5000; ++i) list += " g1f3 g8f6 f3g1 f6g8";
    // The second command replays the whole list and adds e2e4, after which black has 20 moves. The
    // single expected line also shows that no move of either list was called illegal.
    EXPECT_EQ(repliesOf({list, list + " e2e4", "perft 1"}), Lines{count(20)});
}

} // namespace
