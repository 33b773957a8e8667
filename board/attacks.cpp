/*
 * Answers by table lookup which squares a man attacks and which men could move onto a square.
 * getAttackBoard chooses the table by piece code; getMovesTo looks outward from the target and
 * intersects each attack set with the men that move that way. Neither changes the board.
 */
#include "board/board.h"

uint64_t Board::getAttackBoard(int sq) const {
    switch (piece_in_square[sq]) {
    case 0:
    case 6: return getMagicRookMoves(sq);
    case 1:
    case 7: return KnightMoveBoard[sq];
    case 2:
    case 8: return getMagicBishopMoves(sq);
    case 3:
    case 9: return getQueenMoves(sq);
    case 4:
    case 10: return MoveHelper::getKingPosition(sq);
    case 5: return WhitePawnAttackBoard[sq];
    case 11: return BlackPawnAttackBoard[sq];
    default: return 0;
    }
}

// Pawns only push onto an empty square; a double step needs the square it
// passes to be empty too.
uint64_t Board::getMovesTo(int sq) const {
    uint64_t movers = (getMagicBishopMoves(sq) & (whitebishops | blackbishops | whitequeen | blackqueen)) |
                      (getMagicRookMoves(sq) & (whiterooks | blackrooks | whitequeen | blackqueen)) |
                      (KnightMoveBoard[sq] & (whiteknights | blackknights));
    if (piece_in_square[sq] != -1) return movers;
    const int rank = rankOf(sq);
    if (rank > 0) {
        movers |= whitepawns & Global::set_Mask[sq - 8];
        // For e4 (28), a pawn on e2 (12) counts only if e3 (20) is empty.
        if (rank == 3 && piece_in_square[sq - 8] == -1) movers |= whitepawns & Global::set_Mask[sq - 16];
    }
    // The rank tests also keep the mask index within 0..63.
    if (rank < 7) {
        movers |= blackpawns & Global::set_Mask[sq + 8];
        if (rank == 4 && piece_in_square[sq + 8] == -1) movers |= blackpawns & Global::set_Mask[sq + 16];
    }
    return movers;
}
