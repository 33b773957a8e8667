// End-to-end: the built engine's banner, console loop and UCI start.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_process.h"

namespace {

using Lines = std::vector<std::string>;

// The engine prints these lines before it reads any input, so every full session starts with them,
// even one that only quits.
const Lines kBanner = {
    "***************** KORVEX CHESS ****************",
    "************* Version 3.00 (r20) ZK ***********",
    "to play in UCI mode type \"uci\"",
};

// The whole reply to "uci" in its printed order. The session cases compare it line by line, so a
// changed option, default or range has to be changed here too.
const Lines kUciStart = {
    "id name Korvex 3.00 (r20) ZK",
    "id author Tobrin",
    "option name Hash type spin default 8 min 8 max 512",
    "option name Evaluation Table type spin default 4 min 1 max 64",
    "option name Pawn Table type spin default 4 min 1 max 64",
    "option name pawnv type spin default 100 min 0 max 1500",
    "option name bishopv type spin default 325 min 0 max 1500",
    "option name knightv type spin default 325 min 0 max 1500",
    "option name rookv type spin default 500 min 0 max 1500",
    "option name queenv type spin default 900 min 0 max 1500",
    "uciok",
};

// Joins the parts in the order given, so an expected session reads as banner, start lines and
// replies.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The input is sent as it stands, and the output must be every line of the session, banner
// included.
struct SessionCase {
    const char* name;
    Lines input;
    Lines output;
};

TEST(ProtocolStartup, SessionsGiveExactlyTheirLines) {
    // The console takes "uci" only as an exact line but ends on any line that begins with "quit":
    // "quitnow" ends the session before the "uci" behind it is answered, while " quit" in UCI mode
    // is an unknown line. Of the four isready spellings sent, only the exact one is answered, and
    // it is sent twice, hence two replies. A second "uci" in UCI mode prints nothing.
    const SessionCase cases[] = {
        {"banner then quit", {"quit"}, kBanner},
        {"quit prefix ends console mode", {"quitnow", "uci"}, kBanner},
        {"console ignores near misses of uci", {"uci ", "UCI", "Uci", " uci", "quit"}, kBanner},
        {"console ignores near misses of RandomTest", {"RandomTest ", "randomtest", " RandomTest", "quit"}, kBanner},
        {"RandomTest is a console command only", {"uci", "RandomTest", "quit"}, concat({kBanner, kUciStart})},
        {"uci start lines", {"uci", "quit"}, concat({kBanner, kUciStart})},
        {"isready whole line only",
         {"uci", "isready", "isready ", "ISREADY", "isready"},
         concat({kBanner, kUciStart, {"readyok", "readyok"}})},
        {"unknown lines are silent",
         {"uci", "", "stop", "uci", "ponderhit", "debug on", "xyzzy", "isready", "quit"},
         concat({kBanner, kUciStart, {"readyok"}})},
        {"quit prefix in uci mode", {"uci", "quit please", "isready"}, concat({kBanner, kUciStart})},
        {"leading blank hides quit", {"uci", " quit", "isready", "quit"},
         concat({kBanner, kUciStart, {"readyok"}})},
        {"ucinewgame is silent", {"uci", "ucinewgame", "isready", "quit"},
         concat({kBanner, kUciStart, {"readyok"}})},
    };
    for (const auto& c : cases) {
        Session s = runSession(c.input);
        EXPECT_EQ(s.lines, c.output) << c.name;
        EXPECT_EQ(s.status, 0) << c.name;
    }
}

TEST(ProtocolStartup, LineEndsMayBeCrOrCrLf) {
    EngineProcess engine;
    // The first "isready" ends in a lone CR. If that did not end the line, both words would form
    // one unknown line and neither would be answered.
    engine.sendRaw("uci\r\nisready\risready\r\nquit\r\n");
    engine.closeInput();
    const std::string out = engine.readRest();
    // The three lines must follow each other directly, so the LF of a CR LF pair may not bring a
    // reply of its own.
    EXPECT_NE(out.find("uciok\nreadyok\nreadyok\n"), std::string::npos) << out;
    EXPECT_EQ(engine.wait(), 0);
}

TEST(ProtocolStartup, EndOfInputIsAQuietGoodbye) {
    // The input ends at three different points: in console mode with nothing sent, right after
    // "uci", and after a command in UCI mode.
    for (const Lines& input : {Lines{}, Lines{"uci"}, Lines{"uci", "isready"}}) {
        TempDir dir;
        std::filesystem::create_directory(std::filesystem::path(dir.path()) / "errorLogs");
        EngineProcess engine(dir.path());
        for (const auto& l : input) engine.send(l);
        engine.closeInput();
        const std::string out = engine.readRest();
        EXPECT_EQ(out.find("info string"), std::string::npos) << out;
        EXPECT_EQ(engine.wait(), 0);
        EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(dir.path()) / "errorLogs"));
    }
}

// An interface that stops reading (or dies) must not kill the engine: its
// replies are lost, and it still ends as told, on "quit" or at the end of input.
TEST(ProtocolStartup, AReaderThatHasGoneCostsOnlyTheReplies) {
    // The first session ends by "quit", the second only by the end of input. The second also sends
    // "isready" before "uci", while the engine is still in console mode.
    for (const Lines& input : {Lines{"uci", "isready", "perft 2", "quit"}, Lines{"isready", "uci", "isready"}}) {
        EngineProcess engine;
        // Reading one banner line first proves that the engine is up and writing, so the output is
        // closed on a running process.
        EXPECT_EQ(engine.readLine(), kBanner[0]);
        engine.closeOutput();
        for (const auto& l : input) engine.send(l);
        engine.closeInput();
        EXPECT_EQ(engine.wait(), 0) << input.front();
        EXPECT_EQ(engine.stderrText(), "");
    }
}

TEST(ProtocolStartup, RepliesArriveBeforeInputEnds) {
    EngineProcess engine;
    // Nothing has been sent and the input stays open, so these lines arrive only if the engine
    // flushes its output without waiting for input or for its own end.
    for (const auto& want : kBanner) EXPECT_EQ(engine.readLine(), want);
    engine.send("uci");
    // waitFor looks for a prefix, and the comparison then demands that the line is "uciok" and
    // nothing more.
    EXPECT_EQ(engine.waitFor("uciok"), "uciok");
    engine.send("isready");
    EXPECT_EQ(engine.readLine(), "readyok");
    engine.send("quit");
    EXPECT_EQ(engine.wait(), 0);
}

} // namespace
