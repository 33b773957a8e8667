// Time control from inside the search: the search counts nodes and asks
// timeLeft() whenever the count reaches nextTimeCheck; the root search moves
// the deadline between budgets with GotoTimeState. Apart from the clock
// check, the input is polled about once a millisecond (inputEndsSearch), so
// "stop", "isready" and "quit" are answered at once however far away the
// deadline is.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/linereader.h"
#include "platform/output.h"
#include "search/search.h"

namespace {

constexpr double kFirstBudgetShare = 0.57; // of the maximum, kept back from the larger budget
constexpr float kFailLowShare = 0.6f;      // of the larger budget, added on a fail low
constexpr int64_t kStartNps = 15;          // below 100: every node checks until measured
constexpr int64_t kInfiniteCheckNodes = 1000;
// The wall clock is read every this many nodes (a few microseconds of
// search), the input polled when a millisecond has passed since the last poll.
constexpr int64_t kInputCheckNodes = 256;
constexpr int64_t kInputPollMs = 1;

} // namespace

void Engine::startClock(int32_t searchTimeMs, int32_t maximumTimeMs, bool infinite) {
    int64_t larger = searchTimeMs;
    if (searchTimeMs != maximumTimeMs)
        larger = int64_t{maximumTimeMs} - Convert::toInt32(maximumTimeMs * kFirstBudgetShare);
    maximumRootGetAScoreTime = std::max<int64_t>(larger, searchTimeMs);
    maximumTime = maximumTimeMs;
    startTime = Clock::millis();
    searchTime = searchTimeMs;
    stop = false;
    quitRequested = false;
    nps = kStartNps;
    endTime = startTime + searchTimeMs;
    infiniteTimeControl = infinite;
    nextInputCheck = 0;
    nextInputPoll = startTime + kInputPollMs; // the clock check polls the first nodes
}

// The nodes expected in half the time left, never fewer than those of 10 ms.
int64_t Engine::nodeBudget(int64_t now) {
    return std::max(nps / 100, ((endTime - now) / 2) * (nps / 1000));
}

void Engine::GotoTimeState(int32_t state) {
    const int64_t now = Clock::millis();
    switch (state) {
    case TIME_STATE_HAVE_1ST_MOVE:
        endTime = startTime + searchTime;
        break;
    case TIME_STATE_FAIL_HIGH:
    case TIME_STATE_ITERATION_START:
        endTime = startTime + maximumRootGetAScoreTime;
        break;
    case TIME_STATE_FAIL_LOW: {
        // Raise the budgets only when the deadline would come before the
        // extra time could be used.
        const int64_t larger = maximumRootGetAScoreTime;
        const int64_t extra = Convert::toInt64(static_cast<double>(larger) * static_cast<double>(kFailLowShare));
        if (now + extra > endTime) {
            searchTime = std::min(larger + 2 * extra, maximumTime);
            endTime = startTime + searchTime;
            maximumRootGetAScoreTime = std::min(larger + 3 * extra, maximumTime);
        }
        break;
    }
    default:
        break;
    }
    // Never put off a clock check already due: past the deadline the root
    // enters a state after every move, and each would buy another 10 ms.
    nextTimeCheck = std::min(nextTimeCheck, nodes + nodeBudget(now));
}

// Reads at most one waiting line. "stop" ends the search; "quit" and the end
// of input end it too and ask the process to end; "isready" is answered at
// once, as a GUI waits for it; any other line is dropped.
bool Engine::pollInput() {
    if (!input) return false;
    try {
        if (!input->ready()) return false;
        const std::optional<std::string> line = input->readLine();
        if (!line || line->rfind("quit", 0) == 0) {
            quitRequested = true;
            return true;
        }
        if (*line == "stop") return true;
        if (*line == "isready") Output::line("readyok");
    } catch (const std::exception&) {
        Output::line("Exception Caught and Swallowed !!!");
    }
    return false;
}

bool Engine::inputEndsSearch() {
    // As in timeLeft: once stopped, the lines waiting are the command loop's.
    if (stop || quitRequested) return true;
    nextInputCheck = nodes + kInputCheckNodes;
    if (!input) return false;
    const int64_t now = Clock::millis();
    if (now < nextInputPoll) return false;
    nextInputPoll = now + kInputPollMs;
    return pollInput();
}

bool Engine::timeLeft() {
    // A stopped search reads no more: the lines behind "stop" are the
    // command loop's.
    if (stop || quitRequested || pollInput()) return false;
    const int64_t now = Clock::millis();
    if (infiniteTimeControl) {
        nextTimeCheck += kInfiniteCheckNodes;
        return true;
    }
    if (now >= endTime) return false;
    nextTimeCheck = nodes + nodeBudget(now);
    return true;
}

void Engine::measureSpeed() {
    const int64_t elapsed = Clock::millis() - startTime;
    nps = elapsed == 0 ? 100000 : Convert::toInt32(static_cast<double>(nodes) / (static_cast<double>(elapsed) / 1000.0));
}
