// Small helpers for tests of the move generators and their users: set up a
// FEN position, name squares, build and print move words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "search/movegen.h"

class Engine;

// Start-up (once per process), then the FEN position on the board.
Board& setFen(const std::string& fen);
// The engine made at start-up.
Engine& engine();

// Square number of a name such as "e4".
int sq(const char* name);
// The move word of "e2e4"-style squares with the given fields.
int32_t mv(const char* squares, int piece, int captured, int type);
// "e2e4/3" (squares and move type) for messages.
std::string moveName(int32_t move);
std::string moveNames(const std::vector<int32_t>& moves);
// The first n entries of a list.
std::vector<int32_t> firstOf(const MoveList& list, int32_t n);
// The legal moves of the side to move: the pseudo-legal moves (castling
// left out when in check), each made and kept when the mover's king is
// then not attacked. An independent reference for the evasion generator.
std::vector<int32_t> legalByFiltering();
