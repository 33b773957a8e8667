// The search's clock: budgets, time states, node budgets and the input poll.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/linereader.h"
#include "platform/output.h"
#include "search/search.h"

namespace {

// Lines on the input; with `waiting` set the queue is ready to read, and an
// empty queue is then the end of input. It can be made to fail when asked.
class FakeInput : public LineSource {
public:
    std::deque<std::string> lines;
    bool waiting = false;
    bool fails = false;
    int reads = 0;

    std::optional<std::string> readLine() override {
        ++reads;
        if (fails) throw std::runtime_error("read failed");
        if (lines.empty()) return std::nullopt;
        std::string s = lines.front();
        lines.pop_front();
        return s;
    }
    bool ready() override {
        if (fails) throw std::runtime_error("poll failed");
        return waiting;
    }
};

// Each test runs with its own input and captured output, and leaves the
// engine without an input.
class TimeControl : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::input = &in;
        Output::capture = &out;
        Engine::nodes = 0;
    }
    void TearDown() override {
        Engine::input = nullptr;
        Output::capture = nullptr;
        Engine::quitRequested = false;
        Engine::stop = false;
    }
    // Moves the clock start `ms` into the past, keeping the deadline's
    // distance from the start.
    static void startedAgo(int64_t ms) {
        const int64_t shift = Engine::startTime - (Clock::millis() - ms);
        Engine::startTime -= shift;
        Engine::endTime -= shift;
    }
    FakeInput in;
    std::string out;
};

TEST_F(TimeControl, ClockStartSetsBudgets) {
    struct Case {
        int32_t s, x;
        bool infinite;
        int64_t larger;
    };
    const Case cases[] = {
        {1000, 3000, false, 1291}, // 3000 x 0.57 is just below 1710
        {1275, 3825, false, 1645},
        {1000, 1000, true, 1000},  // equal times: the larger budget is the plan
        {2000, 1000, false, 2000}, // never below the plan
        {0, 0, false, 0},
    };
    for (const auto& c : cases) {
        const int64_t before = Clock::millis();
        Engine::stop = true;
        Engine::startClock(c.s, c.x, c.infinite);
        EXPECT_EQ(Engine::maximumRootGetAScoreTime, c.larger) << c.s << "/" << c.x;
        EXPECT_EQ(Engine::searchTime, c.s);
        EXPECT_EQ(Engine::maximumTime, c.x);
        EXPECT_GE(Engine::startTime, before);
        EXPECT_LE(Engine::startTime, Clock::millis());
        EXPECT_EQ(Engine::endTime, Engine::startTime + c.s);
        EXPECT_EQ(Engine::nps, 15);
        EXPECT_FALSE(Engine::stop);
        EXPECT_EQ(Engine::infiniteTimeControl, c.infinite);
    }
}

TEST_F(TimeControl, StatesMoveTheDeadline) {
    Engine::startClock(1000, 3000, false);
    Engine::GotoTimeState(Engine::TIME_STATE_ITERATION_START);
    EXPECT_EQ(Engine::endTime, Engine::startTime + 1291);
    Engine::GotoTimeState(Engine::TIME_STATE_HAVE_1ST_MOVE);
    EXPECT_EQ(Engine::endTime, Engine::startTime + 1000);
    Engine::GotoTimeState(Engine::TIME_STATE_FAIL_HIGH);
    EXPECT_EQ(Engine::endTime, Engine::startTime + 1291);
    Engine::GotoTimeState(7); // no such state: the deadline stays
    EXPECT_EQ(Engine::endTime, Engine::startTime + 1291);
}

TEST_F(TimeControl, FailLowRaisesBudgetsOnlyWhenTheDeadlineIsNear) {
    struct Case {
        int64_t ago;
        int64_t searchTime, endAfterStart, larger;
    };
    const Case cases[] = {
        {600, 2839, 2839, 3000}, // 600 + 774 passes 1291: raised, the larger one capped
        {400, 1000, 1291, 1291}, // 400 + 774 does not: nothing changes
    };
    for (const auto& c : cases) {
        Engine::startClock(1000, 3000, false);
        startedAgo(c.ago);
        Engine::GotoTimeState(Engine::TIME_STATE_ITERATION_START);
        Engine::GotoTimeState(Engine::TIME_STATE_FAIL_LOW);
        EXPECT_EQ(Engine::searchTime, c.searchTime) << c.ago;
        EXPECT_EQ(Engine::endTime - Engine::startTime, c.endAfterStart) << c.ago;
        EXPECT_EQ(Engine::maximumRootGetAScoreTime, c.larger) << c.ago;
    }
}

TEST_F(TimeControl, FailLowNeverPassesTheMaximum) {
    Engine::startClock(1500, 1500, false);
    startedAgo(1400);
    Engine::GotoTimeState(Engine::TIME_STATE_FAIL_LOW);
    EXPECT_EQ(Engine::searchTime, 1500);
    EXPECT_EQ(Engine::maximumRootGetAScoreTime, 1500);
    EXPECT_EQ(Engine::endTime, Engine::startTime + 1500);
}

TEST_F(TimeControl, NodeBudgetFollowsSpeedAndTimeLeft) {
    Engine::startClock(1000, 1000, false);
    Engine::nodes = 5000;
    Engine::nextTimeCheck = INT64_MAX;
    // Before the first measurement every node reads the clock.
    Engine::GotoTimeState(Engine::TIME_STATE_HAVE_1ST_MOVE);
    EXPECT_EQ(Engine::nextTimeCheck, 5000);

    // 100000 nodes/s, 1000 ms left: the nodes of 500 ms (the clock may move
    // a little between the two readings).
    Engine::nps = 100000;
    Engine::endTime = Clock::millis() + 1000;
    ASSERT_TRUE(Engine::timeLeft());
    EXPECT_NEAR(Engine::nextTimeCheck, 5000 + 50000, 2000);

    // Deadline far behind: the nodes of 10 ms.
    Engine::startTime -= 10000;
    Engine::GotoTimeState(Engine::TIME_STATE_HAVE_1ST_MOVE);
    EXPECT_EQ(Engine::nextTimeCheck, 5000 + 1000);
}

TEST_F(TimeControl, StateChangesDoNotPutOffADueCheck) {
    // Past the deadline, root moves that each take fewer nodes than 10 ms
    // must not keep the clock unread.
    Engine::startClock(40, 40, false);
    Engine::startTime -= 100;
    Engine::endTime -= 100;
    Engine::nps = 100000; // 1000 nodes in 10 ms
    Engine::nodes = 0;
    Engine::nextTimeCheck = 1000;
    for (int move = 0; move < 20; ++move) {
        Engine::nodes += 300;
        Engine::GotoTimeState(Engine::TIME_STATE_HAVE_1ST_MOVE);
    }
    EXPECT_EQ(Engine::nextTimeCheck, 1000);
    // A check that a new state brings forward is kept.
    Engine::nodes = 0;
    Engine::nextTimeCheck = 5000;
    Engine::GotoTimeState(Engine::TIME_STATE_FAIL_HIGH);
    EXPECT_EQ(Engine::nextTimeCheck, 1000);
}

TEST_F(TimeControl, DeadlineEndsTheSearchUnlessInfinite) {
    Engine::startClock(0, 0, false);
    Engine::startTime -= 5;
    Engine::endTime -= 5;
    Engine::nextTimeCheck = 123;
    EXPECT_FALSE(Engine::timeLeft());
    EXPECT_EQ(Engine::nextTimeCheck, 123);

    Engine::startClock(0, 0, true);
    Engine::startTime -= 5;
    Engine::endTime -= 5;
    Engine::nextTimeCheck = 123;
    EXPECT_TRUE(Engine::timeLeft());
    EXPECT_TRUE(Engine::timeLeft());
    EXPECT_EQ(Engine::nextTimeCheck, 2123);
}

TEST_F(TimeControl, PollReadsOneLineAndActsOnIt) {
    struct Case {
        const char* line;
        bool goesOn;
        bool quits;
        const char* reply;
    };
    const Case cases[] = {
        {"stop", false, false, ""},
        {"stop ", true, false, ""},
        {" stop", true, false, ""},
        {"isready", true, false, "readyok\n"},
        {"isready ", true, false, ""},
        {"quit", false, true, ""},
        {"quitting", false, true, ""},
        {"position startpos", true, false, ""},
        {"go depth 3", true, false, ""},
        {"", true, false, ""},
    };
    for (const auto& c : cases) {
        Engine::startClock(60000, 60000, false);
        in.lines = {c.line, "next"};
        in.waiting = true;
        out.clear();
        EXPECT_EQ(Engine::timeLeft(), c.goesOn) << '"' << c.line << '"';
        EXPECT_EQ(Engine::quitRequested, c.quits) << '"' << c.line << '"';
        EXPECT_EQ(out, c.reply) << '"' << c.line << '"';
        EXPECT_EQ(in.lines, std::deque<std::string>{"next"}) << '"' << c.line << '"';
    }
}

TEST_F(TimeControl, StopLeavesTheNodeBudgetAlone) {
    Engine::startClock(60000, 60000, false);
    Engine::nextTimeCheck = 77;
    in.lines = {"stop"};
    in.waiting = true;
    EXPECT_FALSE(Engine::timeLeft());
    EXPECT_EQ(Engine::nextTimeCheck, 77);
}

TEST_F(TimeControl, AStoppedSearchReadsNoMore) {
    Engine::startClock(60000, 60000, true);
    in.lines = {"stop", "position startpos moves e2e4", "go depth 3"};
    in.waiting = true;
    EXPECT_FALSE(Engine::timeLeft());
    Engine::stop = true; // as the search does on that answer
    EXPECT_FALSE(Engine::timeLeft());
    EXPECT_FALSE(Engine::timeLeft());
    EXPECT_EQ(in.lines, (std::deque<std::string>{"position startpos moves e2e4", "go depth 3"}));
}

TEST_F(TimeControl, EndOfInputEndsTheSearchForGood) {
    Engine::startClock(60000, 60000, true);
    in.waiting = true;
    EXPECT_FALSE(Engine::timeLeft());
    EXPECT_TRUE(Engine::quitRequested);
    in.lines = {"isready"};
    EXPECT_FALSE(Engine::timeLeft()); // nothing more is read
    EXPECT_EQ(in.lines.size(), 1u);
    Engine::startClock(60000, 60000, false); // a new search starts afresh
    EXPECT_FALSE(Engine::quitRequested);
}

TEST_F(TimeControl, NothingWaitingReadsNothing) {
    Engine::startClock(60000, 60000, false);
    in.lines = {"stop"};
    EXPECT_TRUE(Engine::timeLeft());
    EXPECT_EQ(in.reads, 0);
}

TEST_F(TimeControl, FailingInputIsSwallowedAndTheClockStillCounts) {
    in.fails = true;
    Engine::startClock(60000, 60000, false);
    EXPECT_TRUE(Engine::timeLeft());
    EXPECT_EQ(out, "Exception Caught and Swallowed !!!\n");
    out.clear();
    Engine::startClock(0, 0, false);
    Engine::endTime -= 5;
    EXPECT_FALSE(Engine::timeLeft());
    EXPECT_EQ(out, "Exception Caught and Swallowed !!!\n");
}

TEST_F(TimeControl, SpeedFromNodesAndElapsedTime) {
    Engine::startClock(1000, 1000, false);
    Engine::nodes = 123456;
    Engine::startTime = Clock::millis() - 2000;
    Engine::measureSpeed();
    EXPECT_NEAR(Engine::nps, 61728, 200);

    Engine::startTime = Clock::millis() + 60000; // a clock that went back: no overflow, no fault
    Engine::measureSpeed();
    EXPECT_LT(Engine::nps, 0);

    Engine::nodes = INT64_MAX;
    Engine::startTime = Clock::millis() - 1;
    Engine::measureSpeed();
    EXPECT_EQ(Engine::nps, INT32_MAX);
}

} // namespace
