// The random-game test's parts: one whole random game from a new game (the
// new game's table resets included, as every game of the test pays them),
// and the writing of one game file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "board/board.h"
#include "board/notation.h"
#include "platform/linereader.h"
#include "search/search.h"
#include "uci/uci.h"
#include "bench_startup.h"

namespace {

void RandomGame(benchmark::State& state) {
    Engine& e = startedEngine();
    Board& b = Board::getInstance();
    int64_t plies = 0;
    for (auto _ : state) {
        b.newGame();
        while (e.RandomSearch() == 0) {}
        plies += b.getCount();
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["plies/game"] = benchmark::Counter(static_cast<double>(plies) / state.iterations());
}
BENCHMARK(RandomGame)->Unit(benchmark::kMillisecond);

void GameFileWrite(benchmark::State& state) {
    Engine& e = startedEngine();
    Board& b = Board::getInstance();
    b.newGame();
    while (e.RandomSearch() == 0) {}
    const std::string file = (std::filesystem::temp_directory_path() / "korvex-bench-game.pgn").string();
    for (auto _ : state) b.callFileWrite(file);
    std::remove(file.c_str());
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["entries"] = benchmark::Counter(static_cast<double>(HistoryWriter::history.size()));
}
BENCHMARK(GameFileWrite)->Unit(benchmark::kMicrosecond);

} // namespace
