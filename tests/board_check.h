// From-scratch recomputation of every incremental field of the board, for
// tests that change the position and must find it consistent afterwards.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "board/board.h"

// The position key computed from the pieces, castle states, en-passant
// squares and side to move.
uint64_t keyFromScratch(const Board& b);
// The pawn key computed from the pawns on the board.
uint64_t pawnKeyFromScratch(const Board& b);

// Empty when every incremental field (bitboards, piece lists and their
// indices, counts, material key and totals, queen counts and correction,
// pawn key, and the position key when checkKey) matches a recount from
// piece_in_square; otherwise a description of each difference.
std::string boardInconsistencies(const Board& b, bool checkKey = true);

// Runs the engine's start-up once per test process (tables, board, new game),
// with an empty line source in place of standard input.
void ensureStartUp();

// Piece codes for placing men in tests.
namespace man {
constexpr int WR = 0, WN = 1, WB = 2, WQ = 3, WK = 4, WP = 5;
constexpr int BR = 6, BN = 7, BB = 8, BQ = 9, BK = 10, BP = 11;
} // namespace man

// The square of a name such as "e4".
constexpr int squareOf(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
// The single-square bitboard of a name such as "e4".
constexpr uint64_t bitOf(const char* name) { return 1ULL << squareOf(name); }

// Starts a new game, empties the board and puts the listed men on it, e.g.
// placeMenOnEmptyBoard({{"e1", man::WK}, {"d5", man::BP}}). Castle states,
// en-passant squares and side to move stay as the new game set them; the
// position key is not kept.
void placeMenOnEmptyBoard(std::initializer_list<std::pair<const char*, int>> men);
