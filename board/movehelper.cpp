#include "board/movehelper.h"

#include "board/tables.h"

namespace {

// Walks from position pos of a line of len squares both ways, step squares
// apart on the board, adding every square reached and stopping after one
// whose bit is set in the line byte.
uint64_t walkLine(int sq, int line, int pos, int len, int step) {
    uint64_t attacks = 0;
    for (int k = pos + 1, s = sq + step; k < len; ++k, s += step) {
        attacks |= 1ULL << s;
        if (line & (1 << k)) break;
    }
    for (int k = pos - 1, s = sq - step; k >= 0; --k, s -= step) {
        attacks |= 1ULL << s;
        if (line & (1 << k)) break;
    }
    return attacks;
}

} // namespace

MoveHelper& MoveHelper::getInstance() {
    static MoveHelper instance;
    return instance;
}

MoveHelper::MoveHelper() {
    initKingBoard(KingMoveBoard);
    for (int occupancy = 0; occupancy < 256; ++occupancy) setKingCastle(occupancy);
}

void MoveHelper::initKingBoard(std::array<uint64_t, 64>& board) {
    for (int sq = 0; sq < 64; ++sq) {
        const int f = fileOf(sq), r = rankOf(sq);
        uint64_t b = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int df = -1; df <= 1; ++df) {
                if ((dr == 0 && df == 0) || f + df < 0 || f + df > 7 || r + dr < 0 || r + dr > 7)
                    continue;
                b |= 1ULL << (sq + 8 * dr + df);
            }
        board[sq] = b;
    }
}

// King side: e and h occupied, f and g empty. Queen side: a and e occupied,
// b, c and d empty. Which men stand there is the caller's test.
void MoveHelper::setKingCastle(int occupancy) {
    if (occupancy >= 0x90 && occupancy <= 0x9F) kingCastleBoard[occupancy] = 0x40;
    if ((occupancy & 0x1F) == 0x11) kingCastleBoard[occupancy] |= 0x04;
}

uint64_t MoveHelper::getRooksRank2(int sq, int line) const {
    return walkLine(sq, line, fileOf(sq), 8, 1);
}

uint64_t MoveHelper::getRooksFile2(int sq, int line) const {
    return walkLine(sq, line, rankOf(sq), 8, 8);
}

// A file + rank line is counted from its lowest file, each next square one
// file right and one rank down (-7); the byte may carry the next line in its
// high bits, so it is cut to the line's length.
uint64_t MoveHelper::getDiag1Attack(int sq, int line) const {
    const int len = Global::Diag1Length[sq];
    const int g = fileOf(sq) + rankOf(sq);
    const int pos = fileOf(sq) - (g > 7 ? g - 7 : 0);
    return walkLine(sq, line & ((1 << len) - 1), pos, len, -7);
}

// A file - rank line is counted from its lowest file, each next square one
// file right and one rank up (+9).
uint64_t MoveHelper::getDiag2Attack(int sq, int line) const {
    const int len = Global::Diag2Length[sq];
    const int f = fileOf(sq), r = rankOf(sq);
    const int pos = f < r ? f : r;
    return walkLine(sq, line & ((1 << len) - 1), pos, len, 9);
}
