// The go command's reading of its line and the time allocation.
#include <gtest/gtest.h>

#include <climits>

#include "uci/uci.h"

namespace {

// One call of the allocation: clock, increment and moves to go in, the planned time and the upper
// limit out, all in milliseconds.
struct BudgetCase {
    const char* name;
    int32_t clock, increment, movesToGo;
    int32_t searchTime, maximumTime;
};

TEST(TimeAllocation, BudgetsFromClockIncrementAndMovesToGo) {
    // The plan is 85 percent of clock / moves to go + increment, rounded down, and the limit is
    // three times the plan: 60000 / 40 + 1000 = 2500 gives 2125 and 6375. The limit also stays
    // within 85 percent of the clock, so 2000 with one move left gives 1700 for both. Small clocks
    // keep 30 back: with 80 and an increment of 50 the plan is 44, but the limit is 50 instead of
    // 132. Where the plan exceeds the limit, as with 100 and 2000, both become 70.
    const BudgetCase cases[] = {
        {"one minute", 60000, 0, 40, 1275, 3825},
        {"one minute plus one second", 60000, 1000, 40, 2125, 6375},
        {"five minutes plus two seconds", 300000, 2000, 40, 8075, 24225},
        {"last move before the control: capped by the plan", 2000, 0, 1, 1700, 1700},
        {"bare go defaults", 1000, 0, 40, 21, 63},
        {"almost flagged", 10, 0, 40, 0, 0},
        {"black's half minute", 30000, 0, 40, 637, 1911},
        {"moves to go 0 counts as 40", 60000, 0, 0, 1275, 3825},
        {"negative clock gives no time", -5000, 0, 40, 0, 0},
        {"negative moves to go gives no time", 60000, 0, -1, 0, 0},
        {"huge clock, one move", 2000000000, 0, 1, 1700000000, 1700000000},
        {"most negative clock over -1 does not overflow", INT_MIN, 0, -1, 0, 0},
        {"largest clock and increment stay in range", INT_MAX, INT_MAX, 1, 1825361099, 1825361099},
        {"increment above the clock: no more than the clock holds", 30, 50, 40, 0, 0},
        {"a small clock keeps a reserve before the flag", 80, 50, 40, 44, 50},
        {"long increment, little clock", 100, 2000, 40, 70, 70},
    };
    for (const auto& c : cases) {
        const Main::TimeBudget b = Main::allocateTime(c.clock, c.increment, c.movesToGo);
        EXPECT_EQ(b.searchTime, c.searchTime) << c.name;
        EXPECT_EQ(b.maximumTime, c.maximumTime) << c.name;
    }
}

// The side to move as the board codes it; it selects wtime and winc or btime and binc.
constexpr int kWhite = -1, kBlack = 1;

// One go line with the side to move and the limits expected from it. The flag malformed states
// only that a problem text must be present, not what it says.
struct GoCase {
    const char* line;
    int turn;
    int32_t searchTime, maximumTime, maxDepth;
    bool infinite;
    bool malformed;
};

TEST(GoLine, LimitsOfEachKindOfSearch) {
    // The rows fix which word wins. A depth beats move time and clocks wherever it stands in the
    // line, and 9999999 then serves as a time that does not cut the search short. A move time
    // beats infinite, which leaves the infinite flag false. A line with no clock, such as a bare
    // go or one with nodes, is budgeted as a clock of 1000 with 40 moves to go: 25 * 0.85 gives
    // 21, and 63 as the limit.
    const GoCase cases[] = {
        // clocks
        {"go wtime 60000 btime 60000", kWhite, 1275, 3825, 40, false, false},
        {"go wtime 60000 btime 60000 winc 1000 binc 1000", kWhite, 2125, 6375, 40, false, false},
        {"go wtime 300000 btime 300000 winc 2000 binc 2000", kWhite, 8075, 24225, 40, false, false},
        {"go wtime 2000 btime 2000 movestogo 1", kWhite, 1700, 1700, 40, false, false},
        {"go", kWhite, 21, 63, 40, false, false},
        {"go wtime 10 btime 10", kWhite, 0, 0, 40, false, false},
        {"go wtime 60000 btime 30000", kBlack, 637, 1911, 40, false, false},
        {"go wtime 60000 btime 30000", kWhite, 1275, 3825, 40, false, false},
        {"go btime 5000 wtime 5000", kWhite, 106, 318, 40, false, false},
        {"go movestogo 20 wtime 60000 btime 60000", kWhite, 2550, 7650, 40, false, false},
        {"go movestogo 0 wtime 60000 btime 60000", kWhite, 1275, 3825, 40, false, false},
        {"go wtime 2000000000 btime 2000000000 movestogo 1", kWhite, 1700000000, 1700000000, 40, false,
         false},
        {"go ponder wtime 60000 btime 60000", kWhite, 1275, 3825, 40, false, false},
        {"go nodes 5000", kWhite, 21, 63, 40, false, false},
        // fixed depth, whatever stands around it
        {"go depth 5", kWhite, 9999999, 9999999, 5, false, false},
        {"go wtime 1000 movetime 300 depth 5", kWhite, 9999999, 9999999, 5, false, false},
        {"go depth 5 wtime 100", kWhite, 9999999, 9999999, 5, false, false},
        {"go depth -3", kWhite, 9999999, 9999999, -3, false, false},
        // fixed time, infinite
        {"go movetime 1000", kWhite, 1000, 1000, 40, false, false},
        {"go movetime 250 infinite", kWhite, 250, 250, 40, false, false},
        {"go infinite", kWhite, 1000, 1000, 40, true, false},
        // malformed numbers: no time, depth 0 for depth and move time
        {"go depth", kWhite, 0, 0, 0, false, true},
        {"go depth x", kWhite, 0, 0, 0, false, true},
        {"go depth +5", kWhite, 0, 0, 0, false, true},
        {"go depth 99999999999", kWhite, 0, 0, 0, false, true},
        {"go movetime abc", kWhite, 0, 0, 0, false, true},
        {"go wtime abc btime 100", kWhite, 0, 0, 40, false, true},
        {"go wtime 60000 btime 60000 movestogo", kWhite, 0, 0, 40, false, true},
        {"go wtime 5.5", kWhite, 0, 0, 40, false, true},
        {"go winc -", kWhite, 0, 0, 40, false, true},
    };
    for (const auto& c : cases) {
        const Main::GoLimits l = Main::readGoLimits(c.line, c.turn);
        // One line appears twice, once for each side, so the text alone would not tell which row
        // failed.
        const std::string name = std::string(c.line) + (c.turn == kBlack ? " (black)" : "");
        EXPECT_EQ(l.searchTime, c.searchTime) << name;
        EXPECT_EQ(l.maximumTime, c.maximumTime) << name;
        EXPECT_EQ(l.maxDepth, c.maxDepth) << name;
        EXPECT_EQ(l.infinite, c.infinite) << name;
        EXPECT_EQ(!l.problem.empty(), c.malformed) << name << ": " << l.problem;
    }
}

// The bad number is black's clock while white is to move, so a clock is checked even when its
// value would not be used for the budget.
TEST(GoLine, ProblemNamesTheWordAndItsText) {
    const Main::GoLimits l = Main::readGoLimits("go wtime 100 btime 1x0", kWhite);
    EXPECT_NE(l.problem.find("btime"), std::string::npos) << l.problem;
    EXPECT_NE(l.problem.find("1x0"), std::string::npos) << l.problem;
}

} // namespace
