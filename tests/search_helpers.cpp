/*
 * Brings the process-wide engine and board to a known state and runs searches from there. A
 * position is set by playing each UCI text as a game move, matched against the moves generated for
 * the board as it stands at that point. Killers, history and counters are static, so one test's
 * values stay for the next until they are cleared.
 */
#include "search_helpers.h"

#include <sstream>

#include "board/board.h"
#include "board/notation.h"
#include "board_check.h"
#include "platform/output.h"

namespace searchtest {

Engine& engine() {
    ensureStartUp();
    // No input to poll: a search here ends on its depth alone.
    Engine::input = nullptr;
    static Engine e;
    return e;
}

int32_t moveWord(const std::string& uci) {
    Engine& e = engine();
    Board& b = Board::getInstance();
    const int side = b.getTurn();
    MoveList list;
    const int32_t count = e.inCheck(side) ? e.getCheckEscapes(side, list) : e.GetAllMoves(side, list);
    for (int32_t i = 0; i < count; ++i) {
        if (HistoryWriter::getUCIMove(list[i]) != uci) continue;
        // A generated move may leave the mover's own king in check, so a match is tried on the
        // board and taken back before it is accepted.
        b.MakeMove(list[i], false);
        const bool legal = !e.inCheck(side);
        b.UnMake(list[i], false);
        if (legal) return list[i];
    }
    return 0;
}

void setPosition(const std::string& fen, const std::vector<std::string>& moves) {
    engine();
    Board& b = Board::getInstance();
    b.newGame();
    b.acceptFen(fen);
    for (const auto& text : moves) {
        const int32_t m = moveWord(text);
        // The moves before the unmatched one stay played when this throws.
        if (m == 0) throw std::runtime_error("no legal move " + text);
        b.AddMove(m);
        b.MakeMove(m, false);
        b.AddRepetitionRoot();
    }
}

std::string searchToDepth(int32_t depth, std::vector<std::string>& lines) {
    std::string out;
    Output::capture = &out;
    std::string best;
    try {
        best = engine().search(9999999, 9999999, depth, false);
    } catch (...) {
        // The captured text is a local string: without this reset, a throw would leave the static
        // pointer dangling.
        Output::capture = nullptr;
        throw;
    }
    Output::capture = nullptr;
    lines.clear();
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return best;
}

void clearSearchTables() {
    engine();
    for (auto& row : Engine::killerMoves) row = {0, 0};
    for (auto& row : Engine::PV) row.fill(0);
    Engine::lengthPV.fill(0);
    for (auto* table : {&Engine::Hist, &Engine::Hist2})
        for (auto& row : *table) row.fill(0);
    Engine::thisDepth = 0;
    Engine::stop = false;
    Engine::nodes = 0;
    Engine::nextTimeCheck = INT64_MAX; // direct calls of the node search never read the clock
}

} // namespace searchtest
