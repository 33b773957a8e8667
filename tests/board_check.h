// From-scratch recomputation of every incremental field of the board, for
// tests that change the position and must find it consistent afterwards.
#pragma once

#include <string>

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
