#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "board/board.h"
#include "board/tables.h"
#include "platform/failure.h"
#include "platform/output.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

// Where a game goes, by its ending: the folder, and the counter that both
// numbers the file and counts the ending. Insufficient-material files alone
// take the game's index as their number.
struct Filing {
    const char* folder;
    int32_t* counter;
    bool numberedByGame;
};

Filing filingFor(int32_t code) {
    switch (code) {
    case Global::CHECKMATE: return {"./checkmate", &Main::iNumberCheckmates, false};
    case Global::DRAW_REPETITION: return {"./repetition_draw", &Main::iNumberDrawRepetition, false};
    case Global::DRAW_50MOVES: return {"./draw_50", &Main::iNumberDraw50Moves, false};
    case Global::STALEMATE: return {"./stalemate", &Main::iNumberStalemates, false};
    case Global::INSUFICIENT_MATERIAL:
        return {"./insufficient_material", &Main::iNumberInsufficientMaterial, true};
    default: throw EngineFailure("random game ended with unknown code " + std::to_string(code));
    }
}

// Creates the file when it is missing, and its folder too, so that a run
// started in an empty directory files every game.
void createFile(const std::string& folder, const std::string& file) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw EngineFailure("cannot create folder " + folder + ": " + ec.message());
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) throw EngineFailure("cannot create game file " + file + ": " + std::strerror(errno));
    std::fclose(f);
}

void fileGame(int32_t code) {
    const Filing filing = filingFor(code);
    const int32_t number = filing.numberedByGame ? Main::iNumberRandomGames : *filing.counter;
    const std::string folder = filing.folder;
    const std::string file = folder + "/file" + std::to_string(number) + ".pgn";
    createFile(folder, file);
    Main::Board->callFileWrite(file);
    *filing.counter += 1;
}

} // namespace

void Main::randomTest() {
    iNumberRandomGames = 0;
    do {
        Board->newGame();
        int32_t code = 0;
        while (code == 0) code = theSearch->RandomSearch();
        fileGame(code);
        iNumberRandomGames += 1;
    } while (iNumberRandomGames < RANDOM_GAMES);

    Output::line("number of checkmates " + std::to_string(iNumberCheckmates));
    Output::line("number of stalemates " + std::to_string(iNumberStalemates));
    Output::line("number of draw 50 " + std::to_string(iNumberDraw50Moves));
    Output::line("number of draw repetition " + std::to_string(iNumberDrawRepetition));
    Output::line("number of insufficient material " + std::to_string(iNumberInsufficientMaterial));
}
