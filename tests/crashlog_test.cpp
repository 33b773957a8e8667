/*
 * Tests how an internal failure is reported, from the number text used in log names up to a crash
 * of the real engine. The handler is first called in this process with its output captured, then
 * reached through a child process whose RandomTest command is made to fail. Both ways look for the
 * same description on standard output, on standard error and in a log under errorLogs. The folder
 * has to exist beforehand: without it no log is written and the status is 1 instead of 0.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine_process.h"
#include "platform/failure.h"
#include "platform/output.h"
#include "uci/uci.h"

namespace fs = std::filesystem;

namespace {

TEST(DecimalText, ShortestRoundTripDigits) {
    // The exponent form starts below 0.001: 0.001 stays plain, while 0.0005 becomes 5.0E-4. Whole
    // numbers keep one zero after the point.
    const std::pair<double, const char*> rows[] = {
        {250.0, "250.0"},
        {0.5, "0.5"},
        {0.0123, "0.0123"},
        {0.0, "0.0"},
        {0.0005, "5.0E-4"},
        {0.001, "0.001"},
        {0.00012345, "1.2345E-4"},
        {247.58930147384638, "247.58930147384638"},
        {499.99999999999994, "499.99999999999994"},
        {1.0, "1.0"},
        {100.25, "100.25"},
        {5e-324, "5.0E-324"},
    };
    for (auto [v, text] : rows) EXPECT_EQ(Main::decimalText(v), text) << v;
}

TEST(DecimalText, AlwaysReadsBackExactlyWithOnePoint) {
    const std::regex shape(R"(^[0-9]+\.[0-9]+(E-[0-9]+)?$)");
    // The steps give many long fractions. One subtraction is enough to stay under 500, because a
    // value just below 500 grows only to about 507.
    double v = 0.000123;
    for (int i = 0; i < 2000; ++i, v = v * 1.0137 + 0.00071) {
        if (v >= 500) v -= 500;
        const std::string t = Main::decimalText(v);
        EXPECT_TRUE(std::regex_match(t, shape)) << t;
        std::string forParse = t;
        if (auto e = forParse.find('E'); e != std::string::npos) forParse[e] = 'e';
        EXPECT_EQ(std::stod(forParse), v) << t;
        // No trailing zero beyond the single one after the point.
        const std::string mantissa = t.substr(0, t.find('E'));
        // A final zero is allowed only directly after the point, so 12.0 passes and 12.50 does
        // not.
        if (mantissa.back() == '0') {
            EXPECT_EQ(mantissa[mantissa.size() - 2], '.') << t;
        }
    }
}

// Runs the crash handler in `dir` with both output streams captured.
int crashIn(const fs::path& dir, std::string& out, std::string* err = nullptr) {
    const fs::path before = fs::current_path();
    // The handler finds errorLogs relative to the working directory, so the directory is changed
    // for the call and put back afterwards.
    fs::current_path(dir);
    std::string ignored;
    Output::capture = &out;
    Output::errorCapture = err ? err : &ignored;
    const int status = Main::crashHandler(EngineFailure("board lost its king"));
    // The capture pointers are shared and refer to strings of this call or its caller, so they
    // must be cleared before those strings go.
    Output::capture = nullptr;
    Output::errorCapture = nullptr;
    fs::current_path(before);
    return status;
}

TEST(CrashHandler, WritesTheLogAndReports) {
    TempDir dir;
    fs::create_directory(fs::path(dir.path()) / "errorLogs");
    // These moves must come out as the first line of the log; the shared value is set back to
    // "none" at the end for later tests.
    Main::latestMoves = "e2e4 e7e5";
    std::string out, err;
    EXPECT_EQ(crashIn(dir.path(), out, &err), 0);
    EXPECT_EQ(out, "info string EngineFailure: board lost its king\n");
    EXPECT_EQ(err, "EngineFailure: board lost its king\n");

    std::vector<fs::path> logs;
    for (auto& e : fs::directory_iterator(fs::path(dir.path()) / "errorLogs")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    const std::string name = logs[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(^file[0-9]+\.[0-9]+(E-[0-9]+)?\.log$)"))) << name;
    // Binary mode keeps the line endings as written, so the comparison below covers them too.
    std::ifstream in(logs[0], std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "e2e4 e7e5\nEngineFailure: board lost its king\n");
    Main::latestMoves = "none";
}

TEST(CrashHandler, WithoutTheFolderStillReportsAndFails) {
    TempDir dir;
    std::string out;
    // The status tells that no log could be written, yet the interface still gets its message.
    EXPECT_EQ(crashIn(dir.path(), out), 1);
    EXPECT_EQ(out, "info string EngineFailure: board lost its king\n");
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "errorLogs"));
}

// The whole way from an internal failure to the program entry: the random
// test cannot make its checkmate folder where a plain file has the name, and
// that failure must end in the crash handler, not in a quiet exit.
void expectRandomTestCrash(bool withLogFolder) {
    TempDir dir;
    const fs::path root(dir.path());
    std::ofstream(root / "checkmate") << "not a folder\n";
    if (withLogFolder) fs::create_directory(root / "errorLogs");

    EngineProcess engine(dir.path());
    // Reading up to the banner also removes it, so readRest returns only what the command
    // produced.
    ASSERT_TRUE(engine.waitFor("to play in UCI mode"));
    engine.send("RandomTest");
    engine.closeInput();
    // The output is drained before waiting for the exit, as an engine blocked on a full pipe would
    // never end.
    std::string out = engine.readRest(60000);
    EXPECT_EQ(engine.wait(), withLogFolder ? 0 : 1);
    const std::string err = engine.stderrText();

    // The report is the last line, and no summary came before it.
    ASSERT_FALSE(out.empty()) << "nothing after the banner";
    EXPECT_EQ(out.back(), '\n');
    // The final line feed is removed so that rfind finds the one before the last line. With a
    // single line rfind gives npos, and npos + 1 is 0, which takes the whole text.
    out.pop_back();
    const std::string last = out.substr(out.rfind('\n') + 1);
    ASSERT_TRUE(last.starts_with("info string ")) << out;
    const std::string description = last.substr(std::string("info string ").size());
    EXPECT_NE(description.find("checkmate"), std::string::npos) << description;
    EXPECT_EQ(out.find("number of "), std::string::npos) << out;
    EXPECT_TRUE(err.starts_with(description + "\n")) << err;

    if (!withLogFolder) {
        // With nowhere to write the log, standard error also names the path that was tried.
        EXPECT_NE(err.find("./errorLogs/file"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(root / "errorLogs"));
        return;
    }
    std::vector<fs::path> logs;
    for (auto& e : fs::directory_iterator(root / "errorLogs")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    const std::string name = logs[0].filename().string();
    std::smatch number;
    ASSERT_TRUE(std::regex_match(name, number, std::regex(R"(^file([0-9]+\.[0-9]+(E-[0-9]+)?)\.log$)")))
        << name;
    // The first group is the number alone, so file12.5.log gives 12.5.
    std::string value = number[1];
    if (auto e = value.find('E'); e != std::string::npos) value[e] = 'e';
    EXPECT_LT(std::stod(value), 500.0) << name;

    std::ifstream in(logs[0], std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // No position was set, so the latest moves are "none"; any trace frames
    // may follow the description.
    EXPECT_TRUE(content.str().starts_with("none\n" + description + "\n")) << content.str();
    EXPECT_EQ(content.str().find('\r'), std::string::npos);
}

TEST(CrashPath, AFailureOfTheRandomTestReachesTheHandler) {
    // A failed ASSERT in the helper leaves only the helper, so the second case still runs; the
    // trace tells which one failed.
    for (const bool withLogFolder : {true, false}) {
        SCOPED_TRACE(withLogFolder ? "with ./errorLogs" : "without ./errorLogs");
        expectRandomTestCrash(withLogFolder);
    }
}

} // namespace
