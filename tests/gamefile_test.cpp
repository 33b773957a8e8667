// The game-file writer: the empty tag block, the history entries exactly as
// recorded, LF line ends, replacement of an existing file, and a failure that
// is reported instead of thrown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/board.h"
#include "board/notation.h"
#include "board_check.h"
#include "engine_process.h"
#include "platform/output.h"

namespace {

// Eight tag pairs with empty values, one per line, with no blank line before the moves. The size
// check of 93 bytes in the first test guards this text against a slip in editing.
const std::string kTags = "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n"
                          "[White \"\"]\n[Black \"\"]\n[TimeControl \"\"]\n[Result \"\"]\n";

// Binary mode keeps the bytes as they are on disk, so a CR LF written on Windows would show up as
// a mismatch with the LF text expected.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GameFileCase {
    const char* name;
    std::vector<std::string> history;
    std::string body; // what follows the tag block
};

TEST(GameFile, TagBlockThenEntriesAsRecorded) {
    ensureStartUp();
    ASSERT_EQ(kTags.size(), 93u);
    const GameFileCase cases[] = {
        {"no moves", {}, ""},
        {"ends after a white move", {"e4 ", "e5 \n", "Nf3 "}, "e4 e5 \nNf3 "},
        {"ends after a black move", {"e4 ", "e5 \n", "Nf3 ", "Nc6 \n"}, "e4 e5 \nNf3 Nc6 \n"},
        {"entries are not reformatted", {"O-O ", "dxe8Q \n", "R1a3 "}, "O-O dxe8Q \nR1a3 "},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryWriter::history = c.history;
        const std::string file = dir.path() + "/game.pgn";
        std::ofstream(file) << "x"; // the caller creates the file first
        Board::getInstance().callFileWrite(file);
        EXPECT_EQ(readFile(file), kTags + c.body);
    }
    // The history is static and outlives the test, so it is emptied here to keep these moves out
    // of later ones.
    HistoryWriter::history.clear();
}

TEST(GameFile, ExistingFileIsReplacedWhole) {
    ensureStartUp();
    TempDir dir;
    const std::string file = dir.path() + "/old.pgn";
    // The old content is 502 bytes against 96 for the new, so a write that did not truncate would
    // leave a visible tail.
    std::ofstream(file) << std::string(500, 'z') << "\r\n";
    HistoryWriter::history = {"d4 "};
    Board::getInstance().callFileWrite(file);
    EXPECT_EQ(readFile(file), kTags + "d4 ");
    HistoryWriter::history.clear();
}

TEST(GameFile, FailureIsReportedOnOutputAndTheCallReturns) {
    ensureStartUp();
    TempDir dir;
    const std::string file = dir.path() + "/no-such-folder/file0.pgn";
    std::string out;
    // The capture points at a local string and must be reset before that string goes out of scope.
    Output::capture = &out;
    EXPECT_NO_THROW(Board::getInstance().callFileWrite(file));
    Output::capture = nullptr;
    EXPECT_NE(out.find(file), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
