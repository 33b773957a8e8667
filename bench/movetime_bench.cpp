// How closely a timed search keeps its budget: "go movetime T" from a
// middlegame position, in process; reports the wall time of each search and
// how far it ran past T (the clock is read by node budgets, so it overshoots
// by a few ms of search).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "board/board.h"
#include "platform/linereader.h"
#include "platform/output.h"
#include "search/search.h"
#include "uci/uci.h"
#include "bench_startup.h"

namespace {

void MoveTime(benchmark::State& state) {
    Engine& engine = startedEngine();
    Board& board = Board::getInstance();
    const int32_t budget = static_cast<int32_t>(state.range(0));
    double worstOver = 0, totalOver = 0;
    for (auto _ : state) {
        board.newGame();
        board.acceptFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
        Engine::input = nullptr; // only the clock ends the search
        std::string lines;
        Output::capture = &lines;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine.search(budget, budget, 40, false));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        Output::capture = nullptr;
        state.SetIterationTime(took.count());
        const double over = took.count() * 1000 - budget;
        worstOver = std::max(worstOver, over);
        totalOver += over;
    }
    state.counters["over_ms"] = totalOver / static_cast<double>(state.iterations());
    state.counters["worst_over_ms"] = worstOver;
}
BENCHMARK(MoveTime)->Arg(20)->Arg(50)->Arg(200)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
