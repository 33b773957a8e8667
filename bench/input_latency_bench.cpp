// How soon the engine answers while it searches: the time from "isready" to
// "readyok" and from "stop" to "bestmove" (and from "quit" to the exit)
// during searches whose deadline is far away, on the built binary. Each
// command is sent a quarter of a second into the search, in 20 tries;
// reports the median and the worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine_process.h"

namespace {

constexpr int kTries = 20;
constexpr auto kIntoSearch = std::chrono::milliseconds(250);
const char* const kPosition = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
const char* const kSearches[] = {"go depth 40", "go movetime 60000", "go wtime 600000 btime 600000",
                                 "go infinite"};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sends line, waits for the reply starting with prefix; the time taken in
// ms, or a large figure when none came.
double answerTime(EngineProcess& engine, const std::string& line, const std::string& prefix) {
    const auto start = Clock::now();
    engine.send(line);
    return engine.waitFor(prefix, 60000) ? msSince(start) : 60000.0;
}

void report(benchmark::State& state, const std::string& name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters[name + "_median_ms"] = times[times.size() / 2];
    state.counters[name + "_worst_ms"] = times.back();
}

EngineProcess& inUciMode(EngineProcess& engine) {
    engine.send("uci");
    engine.waitFor("uciok");
    return engine;
}

void AnswerDuringSearch(benchmark::State& state) {
    const char* go = kSearches[state.range(0)];
    state.SetLabel(go);
    for (auto _ : state) {
        EngineProcess engine;
        inUciMode(engine);
        std::vector<double> ready, stop;
        for (int i = 0; i < kTries; ++i) {
            engine.send(kPosition);
            engine.send(go);
            std::this_thread::sleep_for(kIntoSearch);
            ready.push_back(answerTime(engine, "isready", "readyok"));
            stop.push_back(answerTime(engine, "stop", "bestmove "));
        }
        engine.send("quit");
        engine.wait();
        report(state, "isready", ready);
        report(state, "stop", stop);
    }
}
BENCHMARK(AnswerDuringSearch)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void QuitDuringSearch(benchmark::State& state) {
    const char* go = kSearches[state.range(0)];
    state.SetLabel(go);
    for (auto _ : state) {
        std::vector<double> quit;
        for (int i = 0; i < kTries; ++i) {
            EngineProcess engine;
            inUciMode(engine);
            engine.send(kPosition);
            engine.send(go);
            std::this_thread::sleep_for(kIntoSearch);
            const auto start = Clock::now();
            engine.send("quit");
            engine.wait(60000);
            quit.push_back(msSince(start));
        }
        report(state, "quit", quit);
    }
}
BENCHMARK(QuitDuringSearch)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
