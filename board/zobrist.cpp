#include "board/board.h"
#include "board/random.h"

namespace {
constexpr uint64_t kNoTopBit = 0x7FFFFFFFFFFFFFFFULL;
}

// The draw order fixes every key value; keep it.
void Board::setHash() {
    Random48 rng(80392848);
    auto draw = [&rng] { return static_cast<uint64_t>(rng.nextLong()) & kNoTopBit; };
    for (auto& square : pHash)
        for (auto& key : square) key = draw();
    for (int k = 0; k < 9; ++k) {
        passantHashW[k] = draw();
        passantHashB[k] = draw();
    }
    bHashMove = draw();
    for (int k = 0; k < 8; ++k) {
        bCastleHash[k] = draw();
        wCastleHash[k] = draw();
    }
}
