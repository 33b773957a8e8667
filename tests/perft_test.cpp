// Perft over the reference suite in tests/data: every line, every depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_check.h"
#include "movegen_helpers.h"
#include "search/search.h"

namespace {

// `number` is the 1-based line in the suite file, with blank lines counted too, so a failure
// message leads straight to the line.
struct SuiteLine {
    int number = 0;
    std::string fen;
    std::vector<std::pair<int, int64_t>> counts; // depth, leaves
};

const std::string suitePath = std::string(KORVEX_SOURCE_DIR) + "/tests/data/qperft.epd";

// "FEN ;D1 n1 ;D2 n2 ...", one position a line.
std::vector<SuiteLine> readSuite() {
    std::ifstream in(suitePath);
    // A file that can't be opened gives an empty list, and the test turns that into a failure
    // instead of passing with nothing run.
    std::vector<SuiteLine> lines;
    if (!in) return lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        SuiteLine line;
        line.number = number;
        const auto cut = text.find(';');
        line.fen = text.substr(0, cut);
        while (!line.fen.empty() && line.fen.back() == ' ') line.fen.pop_back();
        // Without a semicolon `fen` is the whole line and this stream is empty, so `counts` stays
        // empty and the test stops on that line.
        std::istringstream fields(cut == std::string::npos ? "" : text.substr(cut));
        std::string depthField;
        // From ";D2 400" the first token is ";D2"; dropping two characters leaves "2", giving the
        // pair (2, 400).
        int64_t leaves = 0;
        while (fields >> depthField >> leaves) line.counts.emplace_back(std::stoi(depthField.substr(2)), leaves);
        lines.push_back(line);
    }
    return lines;
}

// Under the sanitizers the deepest counts would take minutes; there the
// depths above this many leaves are left out.
#ifdef KORVEX_SANITIZED
constexpr int64_t MOST_LEAVES = 300000;
#else
constexpr int64_t MOST_LEAVES = INT64_MAX;
#endif

TEST(Perft, ReferenceSuite) {
    const auto suite = readSuite();
    ASSERT_FALSE(suite.empty()) << "perft suite missing or empty: " << suitePath;
    Engine& e = engine();
    int linesRun = 0;
    for (const auto& line : suite) {
        ASSERT_FALSE(line.counts.empty()) << "line " << line.number << " has no counts";
        Board& b = setFen(line.fen);
        const uint64_t key = b.hashValue;
        for (const auto& [depth, expected] : line.counts) {
            if (expected > MOST_LEAVES) continue;
            // The result is read from this counter after the call, so each depth starts it at
            // zero.
            e.perft = 0;
            e.Perft(b.getTurn(), depth);
            EXPECT_EQ(e.perft, expected) << "line " << line.number << " " << line.fen << " depth " << depth;
        }
        EXPECT_EQ(b.hashValue, key) << "line " << line.number << ": perft changed the position";
        EXPECT_EQ(boardInconsistencies(b), "") << "line " << line.number;
        ++linesRun;
    }
    // Lines are counted even when the leaf limit skips some of their depths, so a shortened suite
    // fails under the sanitizers too.
    EXPECT_EQ(linesRun, 64);
}

} // namespace
