// Sliding lookups per second over varied occupancies: each iteration sets
// the board's occupancy and asks one square, as the generators do.
#include <benchmark/benchmark.h>

#include <array>
#include <random>

#include "board/board.h"

namespace {

constexpr int kOccupancies = 4096;

// Sparse, middling and crowded boards in turn.
const std::array<uint64_t, kOccupancies>& occupancies() {
    static const auto table = [] {
        std::array<uint64_t, kOccupancies> t{};
        std::mt19937_64 rng(99);
        for (int i = 0; i < kOccupancies; ++i) {
            uint64_t occ = rng();
            if (i % 3 == 0) occ &= rng() & rng();
            if (i % 3 == 1) occ &= rng();
            t[i] = occ;
        }
        return t;
    }();
    return table;
}

template <uint64_t (Board::*Lookup)(int) const>
void slidingLookup(benchmark::State& state) {
    Board& b = Board::getInstance();
    const auto& occ = occupancies();
    uint64_t sum = 0;
    int i = 0;
    for (auto _ : state) {
        b.bitboard = occ[i];
        sum += (b.*Lookup)(i & 63);
        i = (i + 1) & (kOccupancies - 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RookLookup(benchmark::State& s) { slidingLookup<&Board::getMagicRookMoves>(s); }
void BM_BishopLookup(benchmark::State& s) { slidingLookup<&Board::getMagicBishopMoves>(s); }
void BM_QueenLookup(benchmark::State& s) { slidingLookup<&Board::getQueenMoves>(s); }
BENCHMARK(BM_RookLookup);
BENCHMARK(BM_BishopLookup);
BENCHMARK(BM_QueenLookup);

} // namespace
