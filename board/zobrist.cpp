/*
 * Draws the numbers behind the position key and builds a key by XOR over the men on their squares,
 * the side to move, the castle states and the passant squares. setHash must run before
 * keyFromScratch.
 */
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

uint64_t Board::keyFromScratch() const {
    uint64_t key = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (piece_in_square[sq] >= 0) key ^= pHash[sq][piece_in_square[sq]];
    if (turn == 1) key ^= bHashMove;
    key ^= wCastleHash[wCastle] ^ bCastleHash[bCastle];
    // Squares of one rank are consecutive, so their remainders modulo 9 differ: 16 gives 7, 23
    // gives 5.
    return key ^ passantHashW[passantW % 9] ^ passantHashB[passantB % 9];
}
