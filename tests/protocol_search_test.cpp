// End to end: "position" and "go depth" on the built engine; its search
// lines, its answers, and that fixed-depth searches repeat across processes.
#include <gtest/gtest.h>

#include <regex>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// Plays the commands, waiting for the answer of each "go" before the next
// line; returns every line from the first "go" on.
Lines play(const Lines& commands) {
    EngineProcess engine;
    engine.send("uci");
    EXPECT_TRUE(engine.waitFor("uciok").has_value());
    Lines seen;
    for (const auto& c : commands) {
        engine.send(c);
        if (c.rfind("go", 0) != 0) continue;
        Lines skipped;
        const auto best = engine.waitFor("bestmove ", 60000, &skipped);
        EXPECT_TRUE(best.has_value()) << c;
        seen.insert(seen.end(), skipped.begin(), skipped.end());
        if (best) seen.push_back(*best);
    }
    engine.send("quit");
    EXPECT_EQ(engine.wait(), 0);
    return seen;
}

TEST(ProtocolSearch, FixedDepthSearchesRepeatInFreshProcesses) {
    const Lines commands = {
        "position startpos moves e2e4 e7e5 g1f3",
        "go depth 6",
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "go depth 5",
    };
    const std::regex nps(" nps \\d+");
    auto withoutSpeed = [&](Lines lines) {
        for (auto& l : lines) l = std::regex_replace(l, nps, "");
        return lines;
    };
    const Lines first = withoutSpeed(play(commands));
    const Lines second = withoutSpeed(play(commands));
    EXPECT_EQ(first, second);
    // Five lines (depths 2 to 6) and an answer, then four and an answer.
    EXPECT_EQ(first.size(), 11u);
}

struct AnswerCase {
    const char* name;
    Lines commands;
    std::regex lastInfo; // the last line before the answer
    std::regex answer;
};

TEST(ProtocolSearch, PositionsAndTheirAnswers) {
    const AnswerCase cases[] = {
        {"mate in one",
         {"position fen 6k1/R7/8/8/8/8/8/1RK5 w - - 0 1", "go depth 3"},
         std::regex("info depth 3 score mate 1 nodes \\d+ nps \\d+ pv b1b8 (tt|mate)"),
         std::regex("bestmove b1b8")},
        {"mate in two",
         {"position fen 8/6k1/R7/8/8/8/8/1RK5 w - - 0 1", "go depth 4"},
         std::regex("info depth 4 score mate 2 nodes \\d+ nps \\d+ pv b1b7 .* (tt|mate)"),
         std::regex("bestmove b1b7")},
        {"mate in three",
         {"position fen 8/8/6k1/R7/8/8/8/1RK5 w - - 0 1", "go depth 6"},
         std::regex("info depth 6 score mate 3 nodes \\d+ nps \\d+ pv b1b6 .* (tt|mate)"),
         std::regex("bestmove b1b6")},
        {"checkmated", {"position startpos moves f2f3 e7e5 g2g4 d8h4", "go depth 3"}, std::regex("uciok"),
         std::regex("bestmove 0000")},
        {"stalemated", {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 3"}, std::regex("uciok"),
         std::regex("bestmove 0000")},
        {"depth one still answers", {"position startpos", "go depth 1"}, std::regex("uciok"),
         std::regex("bestmove [a-h][1-8][a-h][1-8]")},
        {"malformed depth still answers", {"position startpos", "go depth x"}, std::regex("uciok"),
         std::regex("bestmove [a-h][1-8][a-h][1-8]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        engine.send("uci");
        Lines lines;
        for (const auto& line : c.commands) engine.send(line);
        const auto best = engine.waitFor("bestmove ", 30000, &lines);
        ASSERT_TRUE(best.has_value());
        EXPECT_TRUE(std::regex_match(*best, c.answer)) << *best;
        // Skip "info string" lines a malformed number may bring.
        while (!lines.empty() && lines.back().rfind("info string", 0) == 0) lines.pop_back();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(std::regex_match(lines.back(), c.lastInfo)) << lines.back();
        engine.send("isready");
        EXPECT_TRUE(engine.waitFor("readyok").has_value());
    }
}

} // namespace
