// Hand-built positions for tests of make/unmake, repetition, material and
// notation: a new game emptied, then the given men placed, with the key
// computed from scratch and the repetition stack started at the position.
#pragma once


#include "board/board.h"
#include "board/move.h"
#include "board_check.h"

namespace testpos {

// "e4" -> 28.
constexpr int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// The piece code of a letter: uppercase white, lowercase black.
inline int pieceOf(char letter) {
    static constexpr char letters[] = "RNBQKPrnbqkp";
    for (int p = 0; p < 12; ++p)
        if (letters[p] == letter) return p;
    return -1;
}

struct Position {
    const char* men = ""; // "Ke1 Ra1 ke8 pd5": letter and square per man
    int turn = -1;
    int wCastle = 0;
    int bCastle = 0;
    int passantW = Board::NO_PASSANT_WHITE;
    int passantB = Board::NO_PASSANT_BLACK;
};

inline void setUp(const Position& s) {
    Board& b = Board::getInstance();
    b.newGame();
    for (int q = 0; q < 64; ++q)
        if (Board::piece_in_square[q] != -1) b.clearBoard(q);
    for (const char* m = s.men; *m; m += *(m + 3) ? 4 : 3) b.setBoard(sq(m + 1), pieceOf(*m));
    b.turn = s.turn;
    b.wCastle = s.wCastle;
    b.bCastle = s.bCastle;
    b.passantW = s.passantW;
    b.passantB = s.passantB;
    b.hashValue = keyFromScratch(b);
    b.resetRepetition();
}

// The move word of the man on `from` going to `to`, with the captured-piece
// field taken from the board, as the generators fill it.
inline int word(const char* from, const char* to, int type) {
    const int captured = Board::piece_in_square[sq(to)];
    return MoveFunctions::makeMove(sq(to), sq(from), Board::piece_in_square[sq(from)],
                                   type == Global::EN_PASSANT_CAP ? -1 : captured, type);
}

} // namespace testpos
