// The move type of a quiet move: what make must do besides moving the man.
// The quiet-move generator, the check evasions and the killer test all take
// it from here. A killer is replayed with the type it was stored with, so it
// must carry the type the generator would give it now: a rook move stored as
// ordinary in a line where its corner's right was gone, replayed in one where
// the right still stands, would leave that right standing after the rook has
// gone, and a later castle would move a rook that is not there.
#pragma once

#include <cstdint>

#include "board/tables.h"

// Which rook moves are typed as taking their side's castle rights.
enum class RookRights {
    // A rook leaving the corner of a right its side still holds: the
    // quiet-move generator's rule, so also the killer test's.
    Corner,
    // Any rook move while its side holds a right, as the capture generator
    // types a rook's captures: the check evasions' rule. Make changes the
    // rights only when a corner is involved; the move just stops counting as
    // reversible.
    Any,
};

// The type of a step of `piece` from `from` to the empty square `to` that
// neither castles nor promotes; `castle` is the mover's castle state.
constexpr int32_t quietMoveType(int32_t piece, int32_t from, int32_t to, int32_t castle,
                                RookRights rook = RookRights::Corner) {
    switch (piece) {
    case pieceCode(Global::COLOUR_WHITE, Global::PIECE_PAWN):
    case pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN):
        return (to - from == 16 || from - to == 16) ? Global::DOUBLE_PAWN : Global::ORDINARY_MOVE;
    case pieceCode(Global::COLOUR_WHITE, Global::PIECE_KING):
    case pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING):
        return hasCastleRight(castle) ? Global::MOVE_KING_LOSE_CASTLE : Global::ORDINARY_MOVE;
    case pieceCode(Global::COLOUR_WHITE, Global::PIECE_ROOK):
    case pieceCode(Global::COLOUR_BLACK, Global::PIECE_ROOK): {
        if (rook == RookRights::Any)
            return hasCastleRight(castle) ? Global::MOVE_ROOK_LOSE_CASTLE : Global::ORDINARY_MOVE;
        const int32_t a = 56 * colourOf(piece); // the colour's a-file corner: a1 or a8
        const bool losesRight = (from == a && (castle & Global::LONG_CASTLE)) ||
                                (from == a + 7 && (castle & Global::SHORT_CASTLE));
        return losesRight ? Global::MOVE_ROOK_LOSE_CASTLE : Global::ORDINARY_MOVE;
    }
    default:
        return Global::ORDINARY_MOVE;
    }
}
