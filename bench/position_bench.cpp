// Cost of setting up positions: FEN input, and the "position" command as an
// interface sends it before every move (the whole game again).
#include <benchmark/benchmark.h>

#include <string>

#include "board/board.h"
#include "platform/linereader.h"
#include "uci/uci.h"
#include "bench_startup.h"

namespace {

const char* const kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

void positionCommand(const std::string& line) {
    Main::cmd = line;
    Main::position();
}

// A game of knight moves, plies long.
std::string knightGame(int plies) {
    static const char* const cycle[4] = {" g1f3", " g8f6", " f3g1", " f6g8"};
    std::string list = "position startpos moves";
    for (int i = 0; i < plies; ++i) list += cycle[i % 4];
    return list;
}

void ReadFen(benchmark::State& state) {
    startedEngine();
    for (auto _ : state) benchmark::DoNotOptimize(Board::readFen(kKiwipete));
}

void AcceptFen(benchmark::State& state) {
    startedEngine();
    Board& b = Board::getInstance();
    for (auto _ : state) {
        b.acceptFen(kKiwipete);
        benchmark::DoNotOptimize(b.hashValue);
    }
}

// A whole game played from the start position: every ply generated, checked
// for legality, recorded and made.
void ApplyGameFromStart(benchmark::State& state) {
    startedEngine();
    const std::string game = knightGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Board::getInstance().newGame();
        state.ResumeTiming();
        positionCommand(game);
    }
    state.counters["plies/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// The game one ply on, as before each move of a long game: every recorded
// ply is matched, one is played (or taken back on the way back).
void RepeatGameOnePlyOn(benchmark::State& state) {
    startedEngine();
    const std::string game = knightGame(static_cast<int>(state.range(0)));
    const std::string longer = game + " e2e4";
    Board::getInstance().newGame();
    positionCommand(game);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        positionCommand(on ? longer : game);
    }
}

} // namespace

BENCHMARK(ReadFen);
BENCHMARK(AcceptFen);
BENCHMARK(ApplyGameFromStart)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepeatGameOnePlyOn)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);
