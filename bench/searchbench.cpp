// Fixed-depth search of a fixed set of middlegame positions from a fresh
// start. The total node count is the search's signature: any build of the
// same code must print the same figure, so a sanitizer build that differs
// from the Release build shows undefined behaviour or uninitialised state
// steering the search. Time and nodes per second measure speed.
//
// Output: one line per position, then "nodes N", "time T ms", "nps R".
#include <array>
#include <cstdint>
#include <iostream>
#include <string>

#include "board/board.h"
#include "platform/clock.h"
#include "platform/linereader.h"
#include "platform/output.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

constexpr int32_t kDepth = 8;
// Times of a search bounded by depth alone.
constexpr int32_t kNoTimeLimit = 9999999;

constexpr std::array<const char*, 8> kPositions = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "r2q1rk1/ppp2ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1 w - - 6 8",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "rq3rk1/ppp2ppp/1bnpb3/3N2B1/3NP3/7P/PPPQ1PP1/2KR3R w - - 7 14",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - - 6 22",
};

} // namespace

int main() {
    static StringLineSource noInput;
    Main::startUp(&noInput);
    Engine::input = nullptr; // nothing to poll: each search ends at its depth
    Board& board = Board::getInstance();
    Engine engine;

    std::cout << "searchbench: " << kPositions.size() << " positions, depth " << kDepth << "\n";
    int64_t totalNodes = 0;
    const int64_t start = Clock::millis();
    for (size_t i = 0; i < kPositions.size(); ++i) {
        board.newGame();
        board.acceptFen(kPositions[i]);
        std::string infoLines;
        Output::capture = &infoLines; // the search's own lines are not part of the report
        const std::string best = engine.search(kNoTimeLimit, kNoTimeLimit, kDepth, false);
        Output::capture = nullptr;
        totalNodes += Engine::nodes;
        std::cout << "position " << i + 1 << ": nodes " << Engine::nodes << " bestmove " << best << "\n";
    }
    const int64_t elapsed = Clock::millis() - start;
    std::cout << "nodes " << totalNodes << "\n";
    std::cout << "time " << elapsed << " ms\n";
    std::cout << "nps " << (elapsed > 0 ? totalNodes * 1000 / elapsed : 0) << "\n";
    return 0;
}
