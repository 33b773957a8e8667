#include "board/board.h"

#include <cstdlib>

namespace {

// Sets the bit of sq + delta when that square lies on the board.
void addIfOnBoard(uint64_t& b, int sq, int delta) {
    if (sq + delta >= 0 && sq + delta < 64) b |= 1ULL << (sq + delta);
}

void removeSquare(uint64_t& b, int sq, int delta) {
    if (sq + delta >= 0 && sq + delta < 64) b &= ~(1ULL << (sq + delta));
}

} // namespace

void Board::InitKnightMoveBoard(std::array<uint64_t, 64>& board) {
    for (int sq = 0; sq < 64; ++sq) {
        uint64_t b = 0;
        for (int delta : {-17, -15, -10, -6, 6, 10, 15, 17}) addIfOnBoard(b, sq, delta);
        // Jumps that wrapped across the a/h edge.
        const int f = fileOf(sq);
        if (f <= 1) {
            removeSquare(b, sq, 6);
            removeSquare(b, sq, -10);
        }
        if (f == 0) {
            removeSquare(b, sq, 15);
            removeSquare(b, sq, -17);
        }
        if (f >= 6) {
            removeSquare(b, sq, -6);
            removeSquare(b, sq, 10);
        }
        if (f == 7) {
            removeSquare(b, sq, 17);
            removeSquare(b, sq, -15);
        }
        board[sq] = b;
    }
}

// A rank-1 square gets its single push too, though no pawn stands there.
void Board::InitWhitePawnMoveBoard(std::array<uint64_t, 64>& board) {
    for (int sq = 0; sq < 64; ++sq) {
        uint64_t b = 0;
        if (sq <= 55) b |= 1ULL << (sq + 8);
        if (rankOf(sq) == 1) b |= 1ULL << (sq + 16);
        board[sq] = b;
    }
}

void Board::InitWhitePawnAttackBoard(std::array<uint64_t, 64>& board) {
    for (int sq = 0; sq < 64; ++sq) {
        uint64_t b = 0;
        if (sq <= 55) {
            if (fileOf(sq) > 0) b |= 1ULL << (sq + 7);
            if (fileOf(sq) < 7) b |= 1ULL << (sq + 9);
        }
        board[sq] = b;
    }
}

void Board::InitBlackPawnMoveBoard(std::array<uint64_t, 64>& board) {
    for (int sq = 0; sq < 64; ++sq) {
        uint64_t b = 0;
        if (sq >= 8 && sq <= 55) b |= 1ULL << (sq - 8);
        if (rankOf(sq) == 6) b |= 1ULL << (sq - 16);
        board[sq] = b;
    }
}

void Board::InitBlackPawnAttackBoard(std::array<uint64_t, 64>& board) {
    for (int sq = 0; sq < 64; ++sq) {
        uint64_t b = 0;
        if (sq >= 8) {
            if (fileOf(sq) < 7) b |= 1ULL << (sq - 7);
            if (fileOf(sq) > 0) b |= 1ULL << (sq - 9);
        }
        board[sq] = b;
    }
}

int32_t Board::getQueenDistance(int a, int b) {
    const int dr = std::abs(rankOf(a) - rankOf(b));
    const int df = std::abs(fileOf(a) - fileOf(b));
    return dr > df ? dr : df;
}

void Board::initQueenDist() {
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) queenDist[a][b] = getQueenDistance(a, b);
}

// A blocked single step blocks the double step too; a free single step whose
// far square is occupied leaves the single step alone. The none values of
// the en-passant squares lie where no capturing pawn reaches.
uint64_t Board::getWPawnMoves(int sq) const {
    uint64_t pushes = WhitePawnMoveBoard[sq];
    if (bitboard & Global::set_Mask[sq + 8])
        pushes = 0;
    else if (sq <= 15 && (pushes & bitboard))
        pushes = Global::set_Mask[sq + 8];
    return pushes | (WhitePawnAttackBoard[sq] & (blackpieces | Global::set_Mask[passantB]));
}

uint64_t Board::getBPawnMoves(int sq) const {
    uint64_t pushes = BlackPawnMoveBoard[sq];
    if (bitboard & Global::set_Mask[sq - 8])
        pushes = 0;
    else if (sq > 47 && (pushes & bitboard))
        pushes = Global::set_Mask[sq - 8];
    return pushes | (BlackPawnAttackBoard[sq] & (whitepieces | Global::set_Mask[passantW]));
}
