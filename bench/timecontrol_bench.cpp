// Cost of one clock check of the search: the poll of an idle input pipe and
// the wall-clock read, as the search pays it every node budget.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "platform/linereader.h"
#include "search/search.h"

namespace {

void BM_ClockCheckIdleInput(benchmark::State& state) {
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("pipe failed");
        return;
    }
    FdLineReader reader(fds[0]);
    Engine::input = &reader;
    Engine::startClock(1000000, 1000000, false);
    Engine::nps = 1000000;
    for (auto _ : state) benchmark::DoNotOptimize(Engine::timeLeft());
    Engine::input = nullptr;
    close(fds[0]);
    close(fds[1]);
}
BENCHMARK(BM_ClockCheckIdleInput);

void BM_GotoTimeState(benchmark::State& state) {
    Engine::input = nullptr;
    Engine::startClock(1000000, 3000000, false);
    Engine::nps = 1000000;
    int32_t s = 0;
    for (auto _ : state) {
        Engine::GotoTimeState(s);
        s = (s + 2) & 3; // have-first-move and fail-high alternately, never fail low
        benchmark::DoNotOptimize(Engine::nextTimeCheck);
    }
}
BENCHMARK(BM_GotoTimeState);

} // namespace
