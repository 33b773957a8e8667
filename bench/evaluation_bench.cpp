// Full static evaluations per second, with the evaluation and pawn caches
// emptied before every call, over a fixed set of positions.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "board/board.h"
#include "platform/linereader.h"
#include "search/evaluation.h"
#include "uci/uci.h"
#include "bench_startup.h"

namespace {

struct BenchPosition {
    const char* name;
    // Man by man: piece letter, file, rank, separated by blanks.
    const char* men; // "Kg1 Pf2 qh4": upper case white, lower case black
    int turn;
    int wCastle, bCastle;
};

const BenchPosition kPositions[] = {
    {"start",
     "Ra1 Nb1 Bc1 Qd1 Ke1 Bf1 Ng1 Rh1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 "
     "pa7 pb7 pc7 pd7 pe7 pf7 pg7 ph7 ra8 nb8 bc8 qd8 ke8 bf8 ng8 rh8",
     -1, 6, 6},
    {"middlegame",
     "Ra1 Rf1 Kg1 Qe2 Bd3 Nf3 Bg5 Nc3 Pa2 Pb2 Pc2 Pd4 Pe4 Pf2 Pg2 Ph3 "
     "ra8 rf8 kg8 qd7 be7 nf6 bb7 nc6 pa7 pb6 pc5 pd6 pe5 pf7 pg7 ph7",
     1, 1, 1},
    {"open centre",
     "Rd1 Re1 Kg1 Qc2 Bb3 Nf3 Pa2 Pb2 Pf2 Pg2 Ph2 "
     "rc8 re8 kg8 qd6 bb7 nd5 pa7 pb6 pf7 pg7 ph7",
     -1, 1, 1},
    {"rook endgame", "Rd7 Kg2 Pa3 Pb4 Pf2 Pg3 Ph4 ra2 kf8 pa6 pb5 pf7 pg6 ph5", -1, 1, 1},
    {"passed pawns", "Kd4 Pc5 Pe5 Pg4 Bd3 kd7 pc6 pf7 pg5 nf8", 1, 0, 0},
    {"queen attack", "Kg1 Pf2 Pg2 Ph2 Rf1 Qd1 kg8 qh4 rf8 bd6 ng4 pf7 pg7 ph7", -1, 1, 1},
};

// Replaces only the men, side to move, castle states and key; game record and repetition stack
// stay as they were. The engine is started first because that fills the key tables read below.
void setUp(const BenchPosition& p) {
    startedEngine();
    static const std::string letters = "RNBQKPrnbqkp";
    Board& b = Board::getInstance();
    for (int sq = 0; sq < 64; ++sq)
        if (Board::piece_in_square[sq] != -1) b.clearBoard(sq);
    std::istringstream in(p.men);
    std::string t;
    uint64_t key = 0;
    while (in >> t) {
        // The letters stand in piece-code order, so the index is the code: R gives 0, K gives 4, q
        // gives 9.
        const int piece = static_cast<int>(letters.find(t[0]));
        // Kg1 gives (0 * 8) + 6 = 6.
        const int sq = (t[2] - '1') * 8 + (t[1] - 'a');
        b.setBoard(sq, piece);
        key ^= Board::pHash[sq][piece];
    }
    b.turn = p.turn;
    b.wCastle = p.wCastle;
    b.bCastle = p.bCastle;
    // The key is built from the men and the side to move alone; castle and en-passant keys are not
    // mixed in. The benchmarks need it set before they work out a cache slot.
    b.hashValue = key ^ (p.turn == 1 ? b.bHashMove : 0);
}

void BM_getEvalUncached(benchmark::State& state, const BenchPosition* p) {
    setUp(*p);
    Board& b = Board::getInstance();
    auto& exact = Evaluation2::EvalTable->Table3;
    auto& lazy = Evaluation2::EvalTableLazy->Table3;
    auto& pawns = Evaluation2::PawnTable->Table;
    // Entries start at even indices, hence the factor 2. The slot is computed from the exact
    // table's size and used for the lazy table as well, so both must be equally large.
    const size_t index = 2 * (b.hashValue % static_cast<uint64_t>(Evaluation2::EvalTable->size));
    const size_t pawnIndex = TransTable::PAWN_TABLE_SIZE *
                             (b.getPawnHash() % static_cast<uint64_t>(Evaluation2::PawnTable->size));
    for (auto _ : state) {
        // Without this, every pass after the first could be answered from a cache. The three
        // stores are part of the measured time.
        exact[index] = lazy[index] = pawns[pawnIndex] = 0;
        benchmark::DoNotOptimize(Evaluation2::getEval(p->turn, -21000, 21000));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_getEvalExactHit(benchmark::State& state) {
    setUp(kPositions[1]);
    // Fills the cache outside the timed loop, so that the first timed call already finds its
    // entry.
    Evaluation2::getEval(kPositions[1].turn, -21000, 21000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluation2::getEval(kPositions[1].turn, -21000, 21000));
    state.SetItemsProcessed(state.iterations());
}

// The initializer runs before main, so the benchmarks are registered by the time the library looks
// for them. Each keeps a pointer into kPositions, which is valid because that array lives as long
// as the program.
const int registered = [] {
    for (const BenchPosition& p : kPositions)
        benchmark::RegisterBenchmark((std::string("getEval/uncached/") + p.name).c_str(),
                                     BM_getEvalUncached, &p);
    benchmark::RegisterBenchmark("getEval/exact hit", BM_getEvalExactHit);
    return 0;
}();

} // namespace
