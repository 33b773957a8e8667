/*
 * Creates the single board with its tables and keeps the parallel records of the placement in
 * step. setBoard and clearBoard are mirror images, each updating the square array, piece list,
 * counts, bitboards, material and pawn key for one man. Neither touches hashValue, so a caller
 * that places men must bring it up to date. newGame empties the placement, refills it through
 * setBoard, and only then derives the key and restarts the repetition stack.
 */
#include "board/board.h"

#include "board/notation.h"
#include "platform/convert.h"
#include "platform/failure.h"

// The first call runs the constructor. Until then the static lookups, such as getKnightMoves, read
// tables that are still zero.
Board& Board::getInstance() {
    static Board instance;
    return instance;
}

// Start-up order matters: the keys are drawn before the masks and attack
// tables are built, and the material table comes last.
Board::Board() {
    // 1. Per-ply histories, zero-filled.
    flagHistory.assign(GAME_PLIES, 0);
    hashHistory.assign(GAME_PLIES, 0);
    boardMoves.assign(GAME_PLIES, 0);
    // 2. The king and line helper.
    Helper = &MoveHelper::getInstance();
    reversable = true;
    // 3. The distance table.
    initQueenDist();
    // 4. The position keys.
    setHash();
    // 5. The shared masks and rays.
    Global::initMasks();
    // 6. The inverse rotation table.
    initR90Update();
    // 7. The magic tables.
    setBishopMasks();
    setBishopMagics();
    setRookMasks();
    setRookMagics();
    populateBishopTables();
    populateRookTables();
    // 8. The first levels of the repetition stack.
    zorbistDepth = 1;
    lastReversableMove[0] = lastReversableMove[1] = 1;
    // 9. The leaper tables.
    InitKnightMoveBoard(KnightMoveBoard);
    InitWhitePawnMoveBoard(WhitePawnMoveBoard);
    InitWhitePawnAttackBoard(WhitePawnAttackBoard);
    InitBlackPawnMoveBoard(BlackPawnMoveBoard);
    InitBlackPawnAttackBoard(BlackPawnAttackBoard);
    // 10. The material table and the start-material total.
    InitializeMaterialArray();
}

uint64_t& Board::pieceBoard(int piece) { return this->*kPieceBoards[piece]; }

void Board::setBoard(int sq, int piece) {
    const uint64_t bit = Global::set_Mask[sq];
    bitboard |= bit;
    piece_in_square[sq] = piece;

    // The old count is the index of the new last entry, so it must be read before it is raised. A
    // list holds at most 16 squares.
    pieceListIndices[sq] = pieceTotals[piece];
    pieceList[piece][pieceTotals[piece]] = sq;
    pieceTotals[piece] += 1;

    if (colourOf(piece) == Global::COLOUR_WHITE) {
        wPieceNo += 1;
        whitepieces |= bit;
    } else {
        bPieceNo += 1;
        blackpieces |= bit;
    }
    pieceBoard(piece) |= bit;

    switch (kindOf(piece)) {
    case Global::PIECE_QUEEN:
        if (colourOf(piece) == Global::COLOUR_WHITE)
            numberWhiteQueens += 1;
        else
            numberBlackQueens += 1;
        // The correction depends on both queen counts, so it is looked up again whenever either
        // changes. The fallthrough then adds the queen's ordinary material.
        materialAdjust = QueenMaterialAdjustArray[numberWhiteQueens][numberBlackQueens];
        [[fallthrough]];
    case Global::PIECE_ROOK:
    case Global::PIECE_KNIGHT:
    case Global::PIECE_BISHOP:
        materialKey += Global::materialOffset[piece];
        // Adding in 64 bits avoids signed overflow before the result is narrowed.
        totalValue = Convert::wrap32(int64_t{totalValue} + Global::values[piece]);
        break;
    // Kings count in neither the material key nor the total.
    case Global::PIECE_KING:
        pawnsKings |= bit;
        break;
    default: // pawn
        pawnsKings |= bit;
        materialKey += Global::materialOffset[piece];
        totalValue = Convert::wrap32(int64_t{totalValue} + Global::values[piece]);
        pawnHash ^= pHash[sq][piece];
        break;
    }
}

void Board::clearBoard(int sq) {
    const uint64_t bit = Global::set_Mask[sq];
    // XOR removes the bit only because the square is occupied; on an empty square it would set it,
    // and the piece code -1 would index outside the lists.
    bitboard ^= bit;
    const int piece = piece_in_square[sq];
    const int i = pieceListIndices[sq];
    const int n = pieceTotals[piece];

    // The last entry fills the hole, so lists are never shifted.
    const int last = pieceList[piece][n - 1];
    // With rooks listed as 0, 7, 20, clearing square 0 moves 20 into its slot and leaves 20, 7.
    // List order therefore depends on the history of removals, and code walking a list while
    // clearing men must allow for the move.
    pieceList[piece][i] = last;
    pieceTotals[piece] = n - 1;
    pieceListIndices[last] = i;

    if (colourOf(piece) == Global::COLOUR_WHITE) {
        wPieceNo -= 1;
        whitepieces ^= bit;
    } else {
        bPieceNo -= 1;
        blackpieces ^= bit;
    }
    pieceBoard(piece) ^= bit;

    switch (kindOf(piece)) {
    case Global::PIECE_QUEEN:
        if (colourOf(piece) == Global::COLOUR_WHITE)
            numberWhiteQueens -= 1;
        else
            numberBlackQueens -= 1;
        materialAdjust = QueenMaterialAdjustArray[numberWhiteQueens][numberBlackQueens];
        [[fallthrough]];
    case Global::PIECE_ROOK:
    case Global::PIECE_KNIGHT:
    case Global::PIECE_BISHOP:
        materialKey -= Global::materialOffset[piece];
        totalValue = Convert::wrap32(int64_t{totalValue} - Global::values[piece]);
        break;
    case Global::PIECE_KING:
        pawnsKings ^= bit;
        break;
    default: // pawn
        pawnsKings ^= bit;
        materialKey -= Global::materialOffset[piece];
        totalValue = Convert::wrap32(int64_t{totalValue} - Global::values[piece]);
        // The same XOR as in setBoard, so removing a pawn cancels exactly what placing it put in.
        pawnHash ^= pHash[sq][piece];
        break;
    }
    piece_in_square[sq] = -1;
}

// Side to move, castle and en-passant states and hashValue are left for the caller to set.
void Board::clearPlacement() {
    materialKey = 0;
    materialAdjust = numberWhiteQueens = numberBlackQueens = 0;
    totalValue = wPieceNo = bPieceNo = 0;
    bitboard = whitepieces = blackpieces = 0;
    whitepawns = blackpawns = whiteknights = blackknights = 0;
    whitebishops = blackbishops = whiterooks = blackrooks = 0;
    whitequeen = blackqueen = whiteking = blackking = pawnsKings = 0;
    piece_in_square.fill(-1);
    pieceListIndices.fill(-1);
    for (auto& row : pieceList) row.fill(0);
    pieceTotals.fill(0);
    pawnHash = 0;
}

void Board::newGame() {
    clearPlacement();
    moveCount = drawCount = iCurrentMovesDepth = 0;
    zorbistDepth = 1;
    turn = -1;
    fenBase = false;
    bCastle = wCastle = Global::BOTH_CASTLE;
    passantW = NO_PASSANT_WHITE;
    passantB = NO_PASSANT_BLACK;

    // Ascending squares: every piece list starts in ascending square order.
    for (int sq = 0; sq < 64; ++sq)
        if (init[sq] != -1) setBoard(sq, init[sq]);
    // Must follow the men, turn, castle and en-passant states, since the key is computed from all
    // of them.
    hashValue = keyFromScratch();
    // The start position is the first of the game's reversible stretch.
    resetRepetition();

    // Empty slots are skipped, so a program may leave hooks unset.
    for (auto hook : newGameHooks)
        if (hook) hook();
    // By this point the start position is already on the board and the hooks have run; the
    // exception does not undo them.
    if (!writer) throw EngineFailure("new game without a bound history writer");
    writer->reset();
}
