// Set-up for tests of the search: the engine, a FEN position with game
// moves played on it, move words by their UCI text, and the lines the search
// prints.
#pragma once

#include <string>
#include <vector>

#include "search/search.h"

namespace searchtest {

// The one engine of the test process, start-up done.
Engine& engine();

// A new game (fresh main table), the FEN position, then each UCI move played
// as a game move (recorded for repetition like a "position" command does).
void setPosition(const std::string& fen, const std::vector<std::string>& moves = {});

// The word of the side to move's legal move with this UCI text; 0 when none.
int32_t moveWord(const std::string& uci);

// Runs the search to depth without a time limit; returns its answer and
// puts the lines it printed in `lines`.
std::string searchToDepth(int32_t depth, std::vector<std::string>& lines);

// The killer table, principal-variation rows and history as a fresh process
// holds them, so that a test does not depend on earlier tests' searches.
void clearSearchTables();

} // namespace searchtest
