// The search engine: one object whose state is process-wide.
#pragma once

#include <cstdint>

class LineSource;

class Engine {
public:
    // ---- time control and input poll (timecontrol.cpp)

    // Time states: which budget the deadline follows.
    static constexpr int32_t TIME_STATE_HAVE_1ST_MOVE = 0;   // normal budget
    static constexpr int32_t TIME_STATE_FAIL_LOW = 1;        // may raise both budgets
    static constexpr int32_t TIME_STATE_FAIL_HIGH = 2;       // larger budget
    static constexpr int32_t TIME_STATE_ITERATION_START = 3; // larger budget

    // Starts the clock of a search: planned time, maximum time (ms) and
    // whether the clock is ignored.
    static void startClock(int32_t searchTime, int32_t maximumTime, bool infinite);
    // Enters a time state and sets the node count of the next clock check.
    static void GotoTimeState(int32_t state);
    // Polls the input, then the clock; true while the search may go on.
    static bool timeLeft();
    // Measures nodes per second since the clock start.
    static void measureSpeed();

    // Times are wall-clock milliseconds; searchTime and
    // maximumRootGetAScoreTime count from startTime, endTime is absolute.
    static inline int64_t startTime = 0;
    static inline int64_t searchTime = 0;
    static inline int64_t maximumTime = 0;
    static inline int64_t maximumRootGetAScoreTime = 0;
    static inline int64_t endTime = 0;
    static inline int64_t nodes = 0;
    static inline int64_t nps = 0;
    static inline int64_t nextTimeCheck = 0;
    static inline bool stop = false;
    static inline bool infiniteTimeControl = false;

    // The front end's line reader, handed over at start-up; polled during a
    // search. Null: nothing is polled.
    static inline LineSource* input = nullptr;
    // Set when the poll met "quit" or the end of input: the search stops and
    // the process should end after it.
    static inline bool quitRequested = false;

private:
    // Handles one waiting line, if any; true when it ends the search.
    static bool pollInput();
    // Nodes to search before the clock is read again, `now` being the clock.
    static int64_t nodeBudget(int64_t now);
};
