// Make+unmake pairs per second: a line of moves is made one after another and
// taken back, as the search walks down and up its tree.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"

namespace {

constexpr int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

struct Ply {
    const char* from;
    const char* to;
    int type;
};

// Words for a line from the start position, filled from the board as a
// generator fills them. Leaves the board at the start position.
std::vector<int> lineFromStart(const std::vector<Ply>& plies) {
    Board& b = Board::getInstance();
    static HistoryWriter writer(nullptr);
    b.SetHistoryWriter(&writer);
    b.newGame();
    std::vector<int> words;
    for (const Ply& p : plies) {
        const int to = sq(p.to), from = sq(p.from);
        const int captured = p.type == Global::EN_PASSANT_CAP ? -1 : Board::piece_in_square[to];
        words.push_back(MoveFunctions::makeMove(to, from, Board::piece_in_square[from], captured, p.type));
        b.MakeMove(words.back(), false);
    }
    for (auto it = words.rbegin(); it != words.rend(); ++it) b.UnMake(*it, false);
    return words;
}

// Quiet moves, double steps, captures, both castlings.
const std::vector<Ply> kOpening = {
    {"e2", "e4", Global::DOUBLE_PAWN},    {"d7", "d5", Global::DOUBLE_PAWN},
    {"e4", "d5", Global::ORDINARY_CAPTURE}, {"d8", "d5", Global::ORDINARY_CAPTURE},
    {"b1", "c3", Global::ORDINARY_MOVE},  {"d5", "a5", Global::ORDINARY_MOVE},
    {"g1", "f3", Global::ORDINARY_MOVE},  {"c8", "g4", Global::ORDINARY_MOVE},
    {"f1", "c4", Global::ORDINARY_MOVE},  {"b8", "c6", Global::ORDINARY_MOVE},
    {"e1", "g1", Global::SHORT_CASTLE},   {"e8", "c8", Global::LONG_CASTLE},
    {"f3", "e5", Global::ORDINARY_MOVE},  {"c6", "e5", Global::ORDINARY_CAPTURE},
    {"f1", "e1", Global::MOVE_ROOK_LOSE_CASTLE}, {"g4", "d1", Global::ORDINARY_CAPTURE},
};

void makeUnmakeLine(benchmark::State& state, bool record) {
    const std::vector<int> words = lineFromStart(kOpening);
    Board& b = Board::getInstance();
    for (auto _ : state) {
        int32_t sum = 0;
        for (int m : words) sum += b.MakeMove(m, record);
        for (auto it = words.rbegin(); it != words.rend(); ++it) b.UnMake(*it, record);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(b.hashValue);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}

void BM_MakeUnmake(benchmark::State& s) { makeUnmakeLine(s, false); }
void BM_MakeUnmakeRecorded(benchmark::State& s) { makeUnmakeLine(s, true); }
BENCHMARK(BM_MakeUnmake);
BENCHMARK(BM_MakeUnmakeRecorded);

// One move made and taken back from the same position, as a node tries its
// moves one by one.
void BM_MakeUnmakeSibling(benchmark::State& state) {
    const std::vector<int> words = lineFromStart({{"g1", "f3", Global::ORDINARY_MOVE}});
    Board& b = Board::getInstance();
    const int m = words[0];
    for (auto _ : state) {
        b.MakeMove(m, false);
        b.UnMake(m, false);
        benchmark::DoNotOptimize(b.hashValue);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeUnmakeSibling);

} // namespace
