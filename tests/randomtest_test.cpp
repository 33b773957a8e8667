// The random-game test end to end: the engine plays its games in an empty
// folder, and an independent rule book (chess.js, through
// tests/referee/check_random_games.cjs) replays every file it wrote.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>

#include "engine_process.h"

namespace fs = std::filesystem;

namespace {

const std::array<std::string, 5> kFolders = {"checkmate", "stalemate", "draw_50", "repetition_draw",
                                             "insufficient_material"};
const std::array<std::string, 5> kSummary = {"number of checkmates ", "number of stalemates ",
                                             "number of draw 50 ", "number of draw repetition ",
                                             "number of insufficient material "};

const std::string kTags = "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n"
                          "[White \"\"]\n[Black \"\"]\n[TimeControl \"\"]\n[Result \"\"]\n";

std::string quoted(const std::string& s) { return "'" + s + "'"; }

struct RefereeRun {
    int status = -1;
    std::string output;
};

// Runs the rule book over the game files in `dir`, or over `only` of them.
RefereeRun runReferee(const std::string& dir, const std::vector<std::string>& only = {}) {
    RefereeRun run;
    const std::string script = std::string(KORVEX_SOURCE_DIR) + "/tests/referee/check_random_games.cjs";
    // chess.js comes from the referee's own node_modules (.ci/install-deps),
    // or else from the shared tools' installed copy.
    const char* home = std::getenv("HOME");
    const std::string fallback = std::string(home ? home : "") + "/.cache/korvex-tools/node_modules";
    std::string command =
        "NODE_PATH=" + quoted(fallback) + " node " + quoted(script) + " " + quoted(dir);
    for (const std::string& file : only) {
        command += ' ';
        command += quoted(file);
    }
    command += " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool nodeAvailable() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// Without node the replay is skipped, unless KORVEX_REQUIRE_NODE=1 (set by
// CI) makes that a failure: there a skip would pass unseen.
bool nodeRequired() {
    const char* value = std::getenv("KORVEX_REQUIRE_NODE");
    return value && std::string(value) == "1";
}

#define REQUIRE_REFEREE()                                                                \
    do {                                                                                 \
        if (!nodeAvailable()) {                                                          \
            if (nodeRequired()) FAIL() << "node is not installed: run .ci/install-deps"; \
            GTEST_SKIP() << "node is not installed: the game files are not replayed";    \
        }                                                                                \
    } while (0)

void expectRefereeRan(const RefereeRun& run) {
    ASSERT_EQ(run.output.find("Cannot find module 'chess.js'"), std::string::npos)
        << "chess.js is missing: run .ci/install-deps (it installs tests/referee/node_modules)";
}

// The JSON object of file counts that closes the referee's output.
std::string countsLine(const std::array<int, 5>& counts) {
    std::string s = "{";
    for (size_t i = 0; i < kFolders.size(); ++i)
        s += (i ? ",\"" : "\"") + kFolders[i] + "\":" + std::to_string(counts[i]);
    return s + "}";
}

std::string lastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t at = t.rfind('\n');
    return at == std::string::npos ? t : t.substr(at + 1);
}

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The numbers of the files in a result folder.
std::set<int> fileNumbers(const fs::path& folder) {
    std::set<int> numbers;
    if (!fs::exists(folder)) return numbers;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.starts_with("file") && name.ends_with(".pgn")) << name;
        numbers.insert(std::stoi(name.substr(4, name.size() - 8)));
    }
    return numbers;
}

std::set<int> range(int n) {
    std::set<int> s;
    for (int i = 0; i < n; ++i) s.insert(i);
    return s;
}

// The rule book must itself tell sound files from faulty ones, or a
// passing replay would prove nothing.
struct RefereeCase {
    const char* name;
    const char* folder;
    std::string content;
    bool sound;
};

TEST(RandomGameReferee, TellsSoundGameFilesFromFaultyOnes) {
    REQUIRE_REFEREE();
    const RefereeCase cases[] = {
        {"fool's mate is a checkmate", "checkmate", kTags + "f3 e5 \ng4 Qh4 \n", true},
        {"fool's mate is no stalemate", "stalemate", kTags + "f3 e5 \ng4 Qh4 \n", false},
        {"an open position is no checkmate", "checkmate", kTags + "e4 e5 \n", false},
        {"knights out and back twice repeat the start", "repetition_draw",
         kTags + "Nf3 Nf6 \nNg1 Ng8 \nNf3 Nf6 \nNg1 Ng8 \n", true},
        {"eight quiet plies are no fifty-move draw", "draw_50",
         kTags + "Nf3 Nf6 \nNg1 Ng8 \nNf3 Nf6 \nNg1 Ng8 \n", false},
        {"no line feed after a black move", "checkmate", kTags + "f3 e5 g4 Qh4 \n", false},
        {"an illegal entry", "checkmate", kTags + "e5 ", false},
        {"a capture without its mark", "checkmate", kTags + "e4 d5 \ned5 ", false},
        {"a changed tag block", "checkmate", "[Event \"x\"]\n" + kTags.substr(11) + "f3 e5 \ng4 Qh4 \n", false},
        {"full material is not drawn", "insufficient_material", kTags + "e4 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(fs::path(dir.path()) / c.folder / "file0.pgn", c.content);
        const RefereeRun run = runReferee(dir.path());
        expectRefereeRan(run);
        EXPECT_EQ(run.status, c.sound ? 0 : 1) << run.output;
    }
}

// Reads the five summary lines of one run.
std::array<int, 5> readSummary(EngineProcess& engine) {
    std::array<int, 5> counts{};
    for (size_t i = 0; i < kSummary.size(); ++i) {
        const auto line = engine.waitFor(kSummary[i], i == 0 ? 600000 : 5000);
        EXPECT_TRUE(line.has_value()) << "missing summary line " << kSummary[i];
        if (!line) return counts;
        counts[i] = std::stoi(line->substr(kSummary[i].size()));
    }
    return counts;
}

int sum(const std::array<int, 5>& counts) {
    int s = 0;
    for (int c : counts) s += c;
    return s;
}

TEST(RandomGameRun, TwoRunsFileEveryGameAndEachReplaysToItsEnding) {
    REQUIRE_REFEREE();
    TempDir dir;
    const fs::path root(dir.path());
    EngineProcess engine(dir.path());
    ASSERT_TRUE(engine.waitFor("to play in UCI mode"));

    // First run, in a folder without any result folder.
    engine.send("RandomTest");
    const std::array<int, 5> first = readSummary(engine);
    ASSERT_EQ(sum(first), 1000);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(fileNumbers(root / kFolders[i]), range(first[i])) << kFolders[i];
    const std::set<int> insufficientFirst = fileNumbers(root / kFolders[4]);
    EXPECT_EQ(static_cast<int>(insufficientFirst.size()), first[4]);
    if (!insufficientFirst.empty()) {
        EXPECT_LT(*insufficientFirst.rbegin(), 1000);
    }

    RefereeRun run = runReferee(dir.path());
    expectRefereeRan(run);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(lastLine(run.output), countsLine(first));

    std::array<std::string, 4> firstGames;
    for (size_t i = 0; i < 4; ++i)
        if (first[i] > 0) firstGames[i] = readFile(root / kFolders[i] / "file0.pgn");
    std::map<int, std::string> insufficientGames;
    for (int n : insufficientFirst)
        insufficientGames[n] = readFile(root / kFolders[4] / ("file" + std::to_string(n) + ".pgn"));

    // Second run in the same process: counters and files go on, and so does
    // the random sequence.
    engine.send("RandomTest");
    const std::array<int, 5> second = readSummary(engine);
    ASSERT_EQ(sum(second), 2000);
    std::array<int, 5> files{};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(second[i], first[i]);
        EXPECT_EQ(fileNumbers(root / kFolders[i]), range(second[i])) << kFolders[i];
        files[i] = second[i];
    }
    // Insufficient-material files reuse game indexes and replace the first
    // run's files of the same index.
    const std::set<int> insufficientBoth = fileNumbers(root / kFolders[4]);
    EXPECT_GE(static_cast<int>(insufficientBoth.size()), std::max(first[4], second[4] - first[4]));
    EXPECT_LE(static_cast<int>(insufficientBoth.size()), second[4]);
    if (!insufficientBoth.empty()) {
        EXPECT_LT(*insufficientBoth.rbegin(), 1000);
    }
    files[4] = static_cast<int>(insufficientBoth.size());

    bool compared = false;
    for (size_t i = 0; i < 4; ++i) {
        if (first[i] == 0 || second[i] == first[i]) continue;
        // A restarted sequence would replay the first run's first game.
        EXPECT_NE(readFile(root / kFolders[i] / ("file" + std::to_string(first[i]) + ".pgn")), firstGames[i])
            << kFolders[i];
        compared = true;
    }
    EXPECT_TRUE(compared);

    // Replay the games of the second run alone: the rest were replayed above.
    std::vector<std::string> newGames;
    for (size_t i = 0; i < 4; ++i)
        for (int n = first[i]; n < second[i]; ++n) newGames.push_back(kFolders[i] + "/file" + std::to_string(n) + ".pgn");
    for (int n : insufficientBoth) {
        const std::string name = "file" + std::to_string(n) + ".pgn";
        const auto old = insufficientGames.find(n);
        if (old == insufficientGames.end() || old->second != readFile(root / kFolders[4] / name))
            newGames.push_back(kFolders[4] + "/" + name);
    }
    run = runReferee(dir.path(), newGames);
    expectRefereeRan(run);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(lastLine(run.output), countsLine(files));

    engine.send("quit");
    EXPECT_EQ(engine.wait(), 0);
}

} // namespace
