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

// A pawn of one colour attacks sq from where a pawn of the other colour on
// sq would attack.
uint64_t Board::getAttack2(int sq) const {
    return (getMagicBishopMoves(sq) & (whitebishops | blackbishops | whitequeen | blackqueen)) |
           (getMagicRookMoves(sq) & (whiterooks | blackrooks | whitequeen | blackqueen)) |
           (KnightMoveBoard[sq] & (whiteknights | blackknights)) |
           (MoveHelper::getKingPosition(sq) & (whiteking | blackking)) |
           (WhitePawnAttackBoard[sq] & blackpawns) | (BlackPawnAttackBoard[sq] & whitepawns);
}

// Pawns only push onto an empty square; a double step needs the square it
// passes to be empty too.
uint64_t Board::getMovesTo(int sq) const {
    uint64_t movers = (getMagicBishopMoves(sq) & (whitebishops | blackbishops | whitequeen | blackqueen)) |
                      (getMagicRookMoves(sq) & (whiterooks | blackrooks | whitequeen | blackqueen)) |
                      (KnightMoveBoard[sq] & (whiteknights | blackknights));
    if (piece_in_square[sq] != -1) return movers;
    const int rank = sq >> 3;
    if (rank > 0) {
        movers |= whitepawns & Global::set_Mask[sq - 8];
        if (rank == 3 && piece_in_square[sq - 8] == -1) movers |= whitepawns & Global::set_Mask[sq - 16];
    }
    if (rank < 7) {
        movers |= blackpawns & Global::set_Mask[sq + 8];
        if (rank == 4 && piece_in_square[sq + 8] == -1) movers |= blackpawns & Global::set_Mask[sq + 16];
    }
    return movers;
}

// Cheapest test first; stops at the first attacker found.
bool Board::isWhiteAttacked(int sq) const {
    return (WhitePawnAttackBoard[sq] & blackpawns) ||
           (getMagicBishopMoves(sq) & (blackbishops | blackqueen)) ||
           (getMagicRookMoves(sq) & (blackrooks | blackqueen)) || (KnightMoveBoard[sq] & blackknights) ||
           (MoveHelper::getKingPosition(sq) & blackking);
}

bool Board::isBlackAttacked(int sq) const {
    return (BlackPawnAttackBoard[sq] & whitepawns) ||
           (getMagicBishopMoves(sq) & (whitebishops | whitequeen)) ||
           (getMagicRookMoves(sq) & (whiterooks | whitequeen)) || (KnightMoveBoard[sq] & whiteknights) ||
           (MoveHelper::getKingPosition(sq) & whiteking);
}
