// Perft speed in leaf nodes per second: the generators, make/unmake and the
// check test together.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "platform/linereader.h"
#include "search/search.h"
#include "uci/uci.h"
#include "bench_startup.h"

namespace {

// The position is set once, so Perft has to hand the board back unchanged for the next pass to
// count the same tree.
void countLeaves(benchmark::State& state, const char* fen, int depth) {
    Engine& e = startedEngine();
    Board& b = Board::getInstance();
    b.acceptFen(fen);
    int64_t leaves = 0;
    for (auto _ : state) {
        e.perft = 0;
        e.Perft(b.getTurn(), depth);
        leaves += e.perft;
    }
    // The mean per pass doubles as a correctness check: the start position has 4,865,609 leaves at
    // depth 5.
    state.counters["leaves"] = benchmark::Counter(static_cast<double>(leaves) / state.iterations());
    // kIsRate divides by the elapsed time, so this takes the total over all passes, not the mean.
    state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

void PerftStartDepth5(benchmark::State& state) {
    countLeaves(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5);
}
void PerftKiwipeteDepth4(benchmark::State& state) {
    countLeaves(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4);
}

BENCHMARK(PerftStartDepth5)->Unit(benchmark::kMillisecond);
BENCHMARK(PerftKiwipeteDepth4)->Unit(benchmark::kMillisecond);

} // namespace
