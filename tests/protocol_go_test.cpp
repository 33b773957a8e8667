// End to end: the go command's searches, their time limits, and the lines
// that reach the engine while it searches.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine_process.h"

namespace {

// Reads the steady clock, which is never set back, so the difference of two calls is a true
// elapsed time; a single value says nothing about the time of day.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// An engine in UCI mode, its start lines read.
struct UciEngine {
    EngineProcess engine;
    // Waiting for "uciok" uses up the banner and the option lines, so a later readLine or waitFor
    // starts with the replies to the test's own commands. EXPECT is used because the ASSERT macros
    // return from the function and do not compile in a constructor.
    explicit UciEngine(const std::string& cwd = "") : engine(cwd) {
        engine.send("uci");
        EXPECT_TRUE(engine.waitFor("uciok").has_value());
    }
};

// rfind with position 0 can match only at index 0, so it tests the prefix without scanning the
// rest of the string.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct TimedCase {
    const char* name;
    // More than one line here means that the setup starts and stops a search of its own, whose
    // answer the test must take first.
    std::vector<std::string> setup;
    const char* go;
    int64_t atMostMs; // generous: the budget plus room for a loaded machine
};

TEST(ProtocolGo, TimedSearchesAnswerWithinTheirBudget) {
    // The two cases with unequal clocks give 2000 ms to the side to move and 600000 ms to the
    // other. White moves first from the start position and black after e2e4, so a budget taken
    // from the wrong clock would overrun the 1000 ms limit.
    const TimedCase cases[] = {
        {"move time", {"position startpos"}, "go movetime 300", 1300},
        {"two-second clocks", {"position startpos"}, "go wtime 2000 btime 2000", 1000},
        {"clocks with increments", {"position startpos"}, "go wtime 2000 btime 2000 winc 100 binc 100", 1000},
        {"white's own clock counts", {"position startpos"}, "go wtime 2000 btime 600000", 1000},
        {"black's own clock counts", {"position startpos moves e2e4"}, "go wtime 600000 btime 2000", 1000},
        {"one move to go", {"position startpos"}, "go wtime 1000 btime 1000 movestogo 1", 1500},
        {"infinite earlier does not carry over", {"go infinite", "stop", "position startpos"}, "go movetime 200",
         1200},
    };
    for (const auto& c : cases) {
        UciEngine e;
        for (const auto& l : c.setup) e.engine.send(l);
        // The answer of the setup's own search has to be taken here, or the timed wait below would
        // accept it as the answer to the new go. With a single setup line no search was started
        // and there is nothing to wait for.
        if (c.setup.size() > 1) {
            ASSERT_TRUE(e.engine.waitFor("bestmove ").has_value()) << c.name;
        }
        // The reply to "isready" shows that the setup lines have been worked through, so process
        // start and position setup stay out of the measured time.
        e.engine.send("isready");
        ASSERT_TRUE(e.engine.waitFor("readyok").has_value()) << c.name;
        const int64_t start = nowMs();
        e.engine.send(c.go);
        // The wait is far longer than the largest limit of 1500 ms, so a slow answer is reported
        // with its measured time and not just as missing.
        const auto best = e.engine.waitFor("bestmove ", 10000);
        const int64_t took = nowMs() - start;
        ASSERT_TRUE(best.has_value()) << c.name;
        EXPECT_LE(took, c.atMostMs) << c.name;
        EXPECT_NE(*best, "bestmove 0000") << c.name;
    }
}

TEST(ProtocolGo, MoveTimeIsUsedNotSkipped) {
    UciEngine e;
    e.engine.send("position startpos");
    const int64_t start = nowMs();
    e.engine.send("go movetime 500");
    ASSERT_TRUE(e.engine.waitFor("bestmove ", 10000).has_value());
    // The lower bound is 100 ms under the move time, which lets the engine stop a little early but
    // not answer right after a shallow search.
    EXPECT_GE(nowMs() - start, 400);
}

TEST(ProtocolGo, FixedDepthPrintsEachIterationThenOneBestMove) {
    UciEngine e;
    e.engine.send("position startpos");
    e.engine.send("go depth 3");
    std::vector<std::string> before;
    const auto best = e.engine.waitFor("bestmove ", 20000, &before);
    ASSERT_TRUE(best.has_value());
    std::vector<std::string> depths;
    // Thirteen characters are exactly "info depth 2 " with its closing blank, which is enough for
    // depths of one digit; scores, nodes and speed are cut off.
    for (const auto& l : before)
        if (startsWith(l, "info depth ")) depths.push_back(l.substr(0, 13));
    // Iteration 1 prints no line of its own, so the list starts at depth 2.
    EXPECT_EQ(depths, (std::vector<std::string>{"info depth 2 ", "info depth 3 "}));
    e.engine.send("isready");
    EXPECT_EQ(e.engine.readLine(), "readyok"); // no second bestmove in between
}

TEST(ProtocolGo, InfiniteSearchesUntilStop) {
    UciEngine e;
    e.engine.send("position startpos");
    e.engine.send("go infinite");
    // The search is still running well after the 1000 ms it is handed.
    EXPECT_FALSE(e.engine.waitFor("bestmove ", 1500).has_value());
    // The clock starts only at "stop", so the limit covers the reaction to the command and not the
    // search before it.
    const int64_t start = nowMs();
    e.engine.send("stop");
    ASSERT_TRUE(e.engine.waitFor("bestmove ", 2000).has_value());
    EXPECT_LE(nowMs() - start, 1000);
}

TEST(ProtocolGo, IsreadyDuringASearchIsAnsweredAndTheSearchGoesOn) {
    UciEngine e;
    e.engine.send("position startpos");
    e.engine.send("go infinite");
    // The pause gives the search time to get under way, so that "isready" arrives while it runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    e.engine.send("isready");
    std::vector<std::string> before;
    ASSERT_TRUE(e.engine.waitFor("readyok", 1000, &before).has_value());
    // A best move ahead of "readyok" would mean that "isready" had ended the search; the silent
    // half second that follows shows that it did not end afterwards either.
    for (const auto& l : before) EXPECT_FALSE(startsWith(l, "bestmove")) << l;
    EXPECT_FALSE(e.engine.waitFor("bestmove ", 500).has_value());
    e.engine.send("stop");
    EXPECT_TRUE(e.engine.waitFor("bestmove ", 2000).has_value());
}

// The node count of an "info depth" line.
int64_t nodesOf(const std::string& info) {
    // The blanks on both sides make this match the whole word, and 7 is the length of " nodes ".
    // For " nodes 1234 nps 5" stoll starts at the 1 and stops at the blank, giving 1234; a line
    // without the field gives -1.
    const auto at = info.find(" nodes ");
    return at == std::string::npos ? -1 : std::stoll(info.substr(at + 7));
}

// A search whose deadline is far away still reads its input at once: sent
// while iteration 11 runs (most of a second here), "isready" is answered
// before that iteration ends and "stop" ends it with fewer nodes than it
// counts uninterrupted. The clock check alone would read neither before
// iteration 12 starts.
TEST(ProtocolGo, CommandsDuringALongSearchAreReadBeforeTheIterationEnds) {
    // Both the reference run and the interrupted runs use this position, which makes their node
    // counts comparable.
    const std::string position = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
    int64_t uninterrupted = 0;
    {
        UciEngine reference;
        reference.engine.send(position);
        reference.engine.send("go depth 11");
        const auto info = reference.engine.waitFor("info depth 11 ", 120000);
        ASSERT_TRUE(info.has_value());
        uninterrupted = nodesOf(*info);
    }
    // One limit of each kind: a depth out of reach, ten minutes for the move, and clocks of 100
    // minutes. None of them ends the search by itself within the test.
    for (const char* go : {"go depth 40", "go movetime 600000", "go wtime 6000000 btime 6000000"}) {
        UciEngine e;
        e.engine.send(position);
        e.engine.send(go);
        // The line for depth 10 marks the end of that iteration, so the commands sent next meet
        // iteration 11.
        ASSERT_TRUE(e.engine.waitFor("info depth 10 ", 120000).has_value()) << go;
        e.engine.send("isready");
        // readLine takes the very next line, so an "info depth 11" line printed before the reply
        // fails the test; waitFor would skip over it and hide the delay.
        EXPECT_EQ(e.engine.readLine(60000), "readyok") << go;
        e.engine.send("stop");
        std::vector<std::string> lines;
        ASSERT_TRUE(e.engine.waitFor("bestmove ", 60000, &lines).has_value()) << go;
        ASSERT_FALSE(lines.empty()) << go;
        // The last line before the answer carries the count at which the search was broken off,
        // and it must lie below the full count of iteration 11.
        EXPECT_LT(nodesOf(lines.back()), uninterrupted) << go << ": " << lines.back();
    }
}

TEST(ProtocolGo, LinesAfterStopWaitForTheCommandLoop) {
    UciEngine e;
    e.engine.send("position startpos");
    e.engine.send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // All three lines go out in one piece, so the position and go lines are already waiting when
    // the search reads "stop". Reading further ahead than "stop" would lose them.
    e.engine.sendRaw("stop\nposition startpos moves e2e4\ngo depth 2\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(e.engine.waitFor("bestmove ", 2000).has_value());
    const auto second = e.engine.waitFor("bestmove ", 5000, &lines);
    ASSERT_TRUE(second.has_value()); // the go line was not swallowed by the poll
    ASSERT_FALSE(lines.empty());
    // The lines were collected after the first answer, so the first of them must already belong to
    // the depth 2 search.
    EXPECT_TRUE(startsWith(lines.front(), "info depth 2 ")) << lines.front();
}

TEST(ProtocolGo, QuitOrEndOfInputDuringASearchEndsTheProcess) {
    for (const bool quit : {true, false}) {
        TempDir dir;
        // The directory is made in advance because is_empty throws on a missing path; finding it
        // still empty at the end shows that the engine logged no error there.
        std::filesystem::create_directory(std::filesystem::path(dir.path()) / "errorLogs");
        UciEngine e(dir.path());
        e.engine.send("position startpos");
        e.engine.send("go infinite");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int64_t start = nowMs();
        if (quit)
            e.engine.send("quit");
        else
            e.engine.closeInput();
        // The wait is longer than the 2000 ms limit below, so an engine that ends late still gives
        // its status and fails on time alone.
        EXPECT_EQ(e.engine.wait(3000), 0) << (quit ? "quit" : "end of input");
        EXPECT_LE(nowMs() - start, 2000);
        EXPECT_EQ(e.engine.readRest(1000).find("info string"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(dir.path()) / "errorLogs"));
    }
}

TEST(ProtocolGo, MalformedNumbersAreNamedAndStillAnswered) {
    // Each line holds one bad value: letters only, digits with a letter behind them, a missing
    // number, and a bad increment beside two good clocks. That is why exactly one "info string"
    // line is expected.
    for (const char* go : {"go depth abc", "go movetime 1x", "go wtime", "go wtime 1000 btime 1000 winc x"}) {
        UciEngine e;
        e.engine.send("position startpos");
        e.engine.send(go);
        std::vector<std::string> before;
        const auto best = e.engine.waitFor("bestmove ", 5000, &before);
        ASSERT_TRUE(best.has_value()) << go;
        EXPECT_NE(*best, "bestmove 0000") << go;
        int problems = 0;
        for (const auto& l : before) problems += startsWith(l, "info string ");
        EXPECT_EQ(problems, 1) << go;
        e.engine.send("isready");
        EXPECT_EQ(e.engine.readLine(), "readyok") << go;
        e.engine.send("quit");
        EXPECT_EQ(e.engine.wait(), 0) << go;
        EXPECT_EQ(e.engine.stderrText(), "") << go;
    }
}

TEST(ProtocolGo, NoLegalMoveAnswersNullMoveAndKeepsRunning) {
    const char* positions[] = {
        "position startpos moves f2f3 e7e5 g2g4 d8h4",   // white is mated
        "position startpos moves e2e4 f7f6 d2d4 g7g5 d1h5", // black is mated
    };
    for (const char* position : positions) {
        UciEngine e;
        e.engine.send(position);
        e.engine.send("go depth 3");
        // waitFor returns an optional, and an empty one is unequal to any string, so a missing
        // answer fails here as well.
        EXPECT_EQ(e.engine.waitFor("bestmove "), "bestmove 0000") << position;
        e.engine.send("isready");
        EXPECT_TRUE(e.engine.waitFor("readyok").has_value()) << position;
    }
}

TEST(ProtocolGo, HugeClocksGiveASaneSearch) {
    UciEngine e;
    e.engine.send("position startpos");
    // 2000000000 ms still fits a signed 32-bit integer, whose maximum is 2147483647, but doubling
    // it there would overflow. A budget that turned negative could end the search at once, which
    // the silent second below rules out.
    e.engine.send("go wtime 2000000000 btime 2000000000 movestogo 1");
    // Nearly 20 days to think: it must still be thinking, and stop on request.
    EXPECT_FALSE(e.engine.waitFor("bestmove ", 1000).has_value());
    e.engine.send("stop");
    const auto best = e.engine.waitFor("bestmove ", 2000);
    ASSERT_TRUE(best.has_value());
    EXPECT_NE(*best, "bestmove 0000");
}

} // namespace
