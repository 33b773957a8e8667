// The move list that the generators fill and their callers walk, and its
// size.
#pragma once

#include <array>
#include <cstdint>

// Room for every move one side can have in any position the FEN checks let
// in (one king, at most 15 other men of which at most 9 queens), pseudo-legal
// moves included: a king has 8 steps and 2 castles, a queen at most 27
// targets, any other man at most 14 (a rook; a bishop 13, a knight 8, a pawn
// 4). The 218 legal moves of the richest known position fit with room.
inline constexpr int32_t MOST_MOVES_OF_ONE_SIDE = 8 + 2 + 9 * 27 + 6 * 14;

// Entries of every move list and of the generators' ordering-key array.
// Killer moves that a node parks at the top of its list use the last two
// entries, above anything a generator can write.
inline constexpr int32_t MAX_MOVES = 352;
static_assert(MAX_MOVES >= MOST_MOVES_OF_ONE_SIDE + 2,
              "the list must hold every move of a side and the two parked killers");

// Move words (board/move.h), filled from a start index; walked from the
// last entry down.
using MoveList = std::array<int32_t, MAX_MOVES>;
