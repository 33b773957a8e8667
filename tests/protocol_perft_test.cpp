// End-to-end: "perft" and "divide" in UCI mode.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// The lines after "uciok", with the time figure of "millis seconds taken is"
// replaced by "T" since it varies.
Lines repliesOf(const std::vector<std::string>& input) {
    Lines all = {"uci"};
    all.insert(all.end(), input.begin(), input.end());
    all.push_back("quit");
    const Session s = runSession(all);
    EXPECT_EQ(s.status, 0);
    Lines out;
    bool inUci = false;
    const std::regex timeLine("millis seconds taken is [0-9]+");
    for (const auto& line : s.lines) {
        if (inUci) out.push_back(std::regex_match(line, timeLine) ? "millis seconds taken is T" : line);
        if (line == "uciok") inUci = true;
    }
    return out;
}

Lines perftLines(const char* count) {
    return {std::string("Perft value is ") + count, "millis seconds taken is T"};
}

struct Case {
    const char* name;
    Lines input;
    Lines output;
};

TEST(ProtocolPerft, DepthIsReadAsADecimalNumber) {
    const Case cases[] = {
        {"depth 1 and 2 from the start", {"perft 1", "perft 2"}, {"Perft value is 20", "millis seconds taken is T",
                                                                  "Perft value is 400", "millis seconds taken is T"}},
        {"no blank needed", {"perft3"}, perftLines("8902")},
        {"blanks around", {"perft   3  "}, perftLines("8902")},
        {"depth 0 counts the position", {"perft 0"}, perftLines("1")},
        {"a new game still counts from the start", {"ucinewgame", "perft 1"}, perftLines("20")},
        {"from a FEN position",
         {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "perft 2"},
         perftLines("2039")},
        {"a mated side has no leaves",
         {"position fen rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "perft 1"},
         perftLines("0")},
    };
    for (const auto& c : cases) EXPECT_EQ(repliesOf(c.input), c.output) << c.name;
}

TEST(ProtocolPerft, BadDepthsAreNamedAndNothingRuns) {
    const Case cases[] = {
        {"nothing after the word", {"perft"}, {"info string perft depth is not a number: \"\""}},
        {"a letter", {"perft x"}, {"info string perft depth is not a number: \"x\""}},
        {"two numbers", {"perft 3 4"}, {"info string perft depth is not a number: \"3 4\""}},
        {"a plus sign", {"divide +2"}, {"info string divide depth is not a number: \"+2\""}},
        {"overflow", {"perft 99999999999"}, {"info string perft depth is not a number: \"99999999999\""}},
        {"negative", {"perft -1"}, {"info string perft depth must be from 0 to 63: -1"}},
        {"divide 0 never reaches a leaf", {"divide 0"}, {"info string divide depth must be from 1 to 63: 0"}},
        {"beyond the search's plies", {"perft 64"}, {"info string perft depth must be from 0 to 63: 64"}},
    };
    for (const auto& c : cases) {
        Lines expected = c.output;
        expected.push_back("readyok"); // the engine goes on
        Lines input = c.input;
        input.push_back("isready");
        EXPECT_EQ(repliesOf(input), expected) << c.name;
    }
}

TEST(ProtocolPerft, DivideListsRootMovesFromTheLastGenerated) {
    // Start position, empty history: the list is pushes a3..h3, a4..h4, then
    // the knight moves; divide prints it from the end.
    Lines expected = {"g1h3", "g1f3", "b1c3", "b1a3"};
    for (char f = 'h'; f >= 'a'; --f) expected.push_back(std::string{f, '2', f, '4'});
    for (char f = 'h'; f >= 'a'; --f) expected.push_back(std::string{f, '2', f, '3'});
    Lines depth1, depth2;
    for (const auto& m : expected) {
        depth1.push_back(m + " 1");
        depth2.push_back(m + " 20");
    }
    EXPECT_EQ(repliesOf({"divide 1"}), depth1);
    EXPECT_EQ(repliesOf({"divide 2"}), depth2);

    // A mated side: no line at all.
    EXPECT_EQ(repliesOf({"position fen rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
                         "divide 2", "isready"}),
              Lines{"readyok"});
    // In check: the evasion list, king steps from the highest square down,
    // and no castling although c1 and d1 are free and unattacked.
    EXPECT_EQ(repliesOf({"position fen 4k3/8/8/8/8/5n2/8/R3K3 w Q - 0 1", "divide 1"}),
              (Lines{"e1f2 1", "e1e2 1", "e1f1 1", "e1d1 1"}));
}

} // namespace
