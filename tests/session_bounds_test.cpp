// The fuzzer's session filter: a kept line must not run long, and a line it
// drops must really be one that would. Times follow the go command's
// allocation (per-move time T / N + I, search time 0.85 of it, maximum the
// smaller of three times that and 0.4 (T + I), never below the search time).
#include <gtest/gtest.h>

#include "fuzz/session_bounds.h"

namespace {

using Lines = std::vector<std::string>;

// Each case is a whole session. The output is compared as a complete list, so the order of the
// kept lines and any added stop are checked as well.
struct BoundCase {
    const char* name;
    Lines in;
    Lines out;
};

// Some times worked out, with 64 ms as the bound. A bare go has 25 ms per move: 0.85 of it is 21,
// and three times that is 63, so it is kept. One more millisecond gives 22 and 66, so it is
// dropped. With 100 ms and one move to go, the search time is 85; 0.4 of the clock is only 40, but
// the maximum is raised to 85 and the line goes. A clock of -2147483648 divided by -1 is one more
// than 32 bits can hold.
const BoundCase kCases[] = {
    {"depth up to four is kept, beyond it dropped",
     {"go depth 4", "go depth 5", "go depth -3"}, {"go depth 4", "go depth -3"}},
    {"depth decides even after clock words",
     {"go wtime 60000 btime 60000 depth 2", "go movetime 10 depth 9"},
     {"go wtime 60000 btime 60000 depth 2"}},
    {"a malformed depth searches nothing and is kept",
     {"go depth 5 x", "go depth", "go depth 99999999999"},
     {"go depth 5 x", "go depth"}},
    {"blanks and a looser reader's view cannot hide a deep search",
     {"go depth +9", "go depth \xff" "9", "go depth \t7\t"}, {}},
    {"move time up to the bound",
     {"go movetime 64", "go movetime 65", "go movetime -5"}, {"go movetime 64", "go movetime -5"}},
    {"a bare go plans 21 ms and stretches to 63",
     {"go", "go ponder", "gox"}, {"go", "go ponder", "gox"}},
    {"one millisecond more per move is past the bound",
     {"go winc 1"}, {}},
    {"either side's clock counts, the side to move being unknown",
     {"go btime 2000", "go wtime 10 btime 10"}, {"go wtime 10 btime 10"}},
    {"a long clock is dropped",
     {"go wtime 60000 btime 60000 winc 1000 binc 1000"}, {}},
    {"the maximum time never falls below the search time",
     {"go wtime 100 btime 100 movestogo 1"}, {}},
    {"failing clock numbers search with no time",
     {"go movestogo 0", "go movestogo 5 wtime 100", "go wtime x"},
     {"go movestogo 0", "go movestogo 5 wtime 100", "go wtime x"}},
    {"per-move time outside 32 bits is dropped",
     {"go wtime -2147483648 btime 1 movestogo -1", "go winc 2147483647"}, {}},
    {"perft and divide up to depth three",
     {"perft 3", "perft4", "perft  2  ", "divide 4", "divide 3"},
     {"perft 3", "perft  2  ", "divide 3"}},
    {"perft depths below one and malformed ones are kept",
     {"perft -1", "divide 0", "perft"}, {"perft -1", "divide 0", "perft"}},
    {"at most four searching commands",
     {"go depth 1", "perft 1", "divide 1", "go depth 1", "go depth 2", "perft 2", "isready"},
     {"go depth 1", "perft 1", "divide 1", "go depth 1", "isready"}},
    {"an infinite search gets its stop",
     {"go infinite", "isready"}, {"go infinite", "isready", "stop"}},
    {"a later stop is enough",
     {"go infinite", "isready", "stop", "go depth 1"}, {"go infinite", "isready", "stop", "go depth 1"}},
    {"depth wins over infinite and needs no stop",
     {"go infinite depth 2"}, {"go infinite depth 2"}},
    {"table sizes up to four",
     {"setoption name Hash value 4", "setoption name Hash value 5",
      "setoption name Evaluation Table value 64", "setoption name Pawn Table value 0",
      "setoption name Hash value 99999999999", "setoption name Hash"},
     {"setoption name Hash value 4", "setoption name Pawn Table value 0", "setoption name Hash"}},
    {"piece values and tuning are not sizes",
     {"setoption name queenv value 99999", "setvalue passerMG 99999"},
     {"setoption name queenv value 99999", "setvalue passerMG 99999"}},
    {"nothing after quit, but a pending stop still comes",
     {"go infinite", "quitnow", "isready"}, {"go infinite", "stop"}},
    {"a quit inside a word is no quit",
     {" quit", "isready"}, {" quit", "isready"}},
};

// Limits on depth, time, table size and the number of searches are applied line by line, but some
// cases depend on the lines before. After four kept searching commands further ones are dropped
// while isready still passes, and a pending infinite search has its stop added at the very end.
TEST(SessionBounds, KeepsOnlyWhatEndsQuickly) {
    for (const auto& c : kCases) EXPECT_EQ(SessionBounds::bound(c.in), c.out) << c.name;
}

TEST(SessionBounds, CapsTheNumberOfLines) {
    // The isready lines start no search, so none is dropped for its cost and only the cap on the
    // number of lines can shorten the list.
    const Lines many(SessionBounds::MAX_LINES + 10, "isready");
    EXPECT_EQ(SessionBounds::bound(many).size(), SessionBounds::MAX_LINES);
}

} // namespace
