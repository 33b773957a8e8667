// Check evasions: king steps, and against a single checker its capture, an
// en-passant capture of a checking pawn and interpositions. Unlike the other
// generators the list holds legal moves only.
#include "board/board.h"
#include "board/move.h"
#include "board/movehelper.h"
#include "board/tables.h"
#include "search/listbuild.h"
#include "search/quiettype.h"
#include "search/search.h"
#include "search/see.h"

namespace {

using G = Global;

using ListBuild::add;

// Losing captures sort below every quiet move with a positive history.
inline int32_t captureKey(int32_t exchange) { return exchange < 0 ? 0 : exchange + 10000; }

// The squares strictly between two squares on one line.
uint64_t squaresBetween(int king, int checker) {
    const int lo = king < checker ? king : checker;
    const int hi = king < checker ? checker : king;
    if (rankOf(king) == rankOf(checker)) return G::plus1[lo] ^ G::plus1[hi - 1];
    const int rankDistance = rankOf(hi) - rankOf(lo);
    switch ((hi - lo) / rankDistance) {
    case 8: return G::plus8[lo] ^ G::plus8[hi - 8];
    case 7: return G::plus7[lo] ^ G::plus7[hi - 7];
    default: return G::plus9[lo] ^ G::plus9[hi - 9];
    }
}

// True when taking en passant from `from` to `to` would leave the king on a
// line that the captured pawn alone closed. The pin test looks at the
// capturing pawn only, and a FEN can place an enemy slider behind the
// checking pawn on the king's diagonal.
bool passantUncoversKing(Board& b, int side, int king, int from, int to, int victim) {
    const uint64_t saved = b.bitboard;
    b.bitboard = (saved & ~G::set_Mask[from] & ~G::set_Mask[victim]) | G::set_Mask[to];
    const uint64_t diagonal = side == -1 ? (b.blackbishops | b.blackqueen) : (b.whitebishops | b.whitequeen);
    const uint64_t straight = side == -1 ? (b.blackrooks | b.blackqueen) : (b.whiterooks | b.whitequeen);
    const bool exposed = (b.getMagicBishopMoves(king) & diagonal) || (b.getMagicRookMoves(king) & straight);
    b.bitboard = saved;
    return exposed;
}

// What the evasion steps read of the side to move (-1 white).
struct Mover {
    bool white;
    uint64_t own;
    int ownCastle;
    int enemyCastle;
    const decltype(Engine::Hist)& hist;
};

inline Mover moverOf(const Board& b, int side) {
    const bool white = side == -1;
    return {white, white ? b.whitepieces : b.blackpieces, white ? b.wCastle : b.bCastle,
            white ? b.bCastle : b.wCastle, white ? Engine::Hist2 : Engine::Hist};
}

// The sliding checkers and the king's targets less the squares behind the
// king on each checking line: the attack test cannot see them while the king
// stands on its square.
struct SlidingChecks {
    uint64_t kingTargets;
    uint64_t checkers = 0;
    int count = 0;
};

SlidingChecks findSlidingChecks(const Board& b, bool white, int king) {
    const uint64_t own = white ? b.whitepieces : b.blackpieces;
    const uint64_t enemyQueens = white ? b.blackqueen : b.whitequeen;
    const uint64_t enemyBishops = white ? b.blackbishops : b.whitebishops;
    const uint64_t enemyRooks = white ? b.blackrooks : b.whiterooks;
    SlidingChecks checks{MoveHelper::getKingPosition(king) & ~own};
    uint64_t diagonalCheckers = b.getMagicBishopMoves(king) & (enemyQueens | enemyBishops);
    while (diagonalCheckers) {
        const int c = popLowest(diagonalCheckers);
        const uint64_t line = G::Diag1Groups[king] == G::Diag1Groups[c] ? G::diag1Masks[G::Diag1Groups[king]]
                                                                        : G::diag2Masks[G::Diag2Groups[king]];
        checks.kingTargets &= ~(line & ~G::set_Mask[c]);
        checks.checkers |= G::set_Mask[c];
        ++checks.count;
    }
    uint64_t straightCheckers = b.getMagicRookMoves(king) & (enemyQueens | enemyRooks);
    while (straightCheckers) {
        const int c = popLowest(straightCheckers);
        const uint64_t line = rankOf(c) == rankOf(king) ? G::rankMasks[rankOf(king)] : G::fileMasks[fileOf(king)];
        checks.kingTargets &= ~(line & ~G::set_Mask[c]);
        checks.checkers |= G::set_Mask[c];
        ++checks.count;
    }
    return checks;
}

// The square of the one checker that men other than the king can answer,
// with the knight and pawn checkers added; -1 when only the king can move
// (two checkers) or nothing checks.
int singleChecker(const Board& b, bool white, int king, const SlidingChecks& sliding) {
    const uint64_t enemyKnights = white ? b.blackknights : b.whiteknights;
    const uint64_t enemyPawns = white ? b.blackpawns : b.whitepawns;
    uint64_t checkers = sliding.checkers;
    int total = sliding.count;
    if (sliding.count <= 2) {
        const uint64_t leapers = (b.getKnightMoves(king) & enemyKnights) |
                                 ((white ? b.getWPawnAttack(king) : b.getBPawnAttack(king)) & enemyPawns);
        checkers |= leapers;
        total += Global::bitCount(leapers);
    }
    if (total == 2 || sliding.count > 2 || checkers == 0) return -1;
    return Board::getPos(checkers);
}

} // namespace

int32_t Engine::getCheckEscapes(int side, MoveList& moves) const {
    const Board& b = *chessBoard;
    const bool white = side == -1;
    const int king = Board::getPos(white ? b.whiteking : b.blackking);
    const SlidingChecks sliding = findSlidingChecks(b, white, king);
    int32_t n = addKingSteps(side, king, sliding.kingTargets, moves, 0);

    const int checkerSquare = singleChecker(b, white, king, sliding);
    if (checkerSquare < 0) {
        sortCaps(0, n, moves);
        return n;
    }
    n = addCheckerCaptures(side, king, checkerSquare, moves, n);
    n = addPassantCapture(side, king, checkerSquare, moves, n);
    // Against a knight or a pawn nothing can interpose: generation order.
    if (!G::slides[Board::piece_in_square[checkerSquare]]) return n;
    n = addInterpositions(side, king, checkerSquare, moves, n);
    sortMoves(0, n, moves);
    return n;
}

// King steps onto squares the enemy does not attack.
int32_t Engine::addKingSteps(int side, int king, uint64_t targets, MoveList& moves, int32_t n) const {
    const Board& b = *chessBoard;
    const auto [white, own, ownCastle, enemyCastle, hist] = moverOf(b, side);

    const int kingType = hasCastleRight(ownCastle) ? G::MOVE_KING_LOSE_CASTLE : G::ORDINARY_MOVE;
    const int kingCode = pieceCode(white ? G::COLOUR_WHITE : G::COLOUR_BLACK, G::PIECE_KING);
    while (targets) {
        const int t = popLowest(targets);
        if (white ? b.isWhiteAttacked(t) : b.isBlackAttacked(t)) continue;
        const int victim = Board::piece_in_square[t];
        if (victim == -1) {
            add(moves, n, MoveFunctions::makeMove(t, king, kingCode, -1, kingType), hist[king][t]);
        } else {
            const int type = hasCastleRight(ownCastle) ? G::MOVE_KING_LOSE_CASTLE : G::ORDINARY_CAPTURE;
            add(moves, n, MoveFunctions::makeMove(t, king, kingCode, victim, type),
                captureKey(SEE::getSEE(side, t, king, G::ORDINARY_MOVE)));
        }
    }
    return n;
}

// Captures of the single checker by men other than the king.
int32_t Engine::addCheckerCaptures(int side, int king, int checkerSquare, MoveList& moves, int32_t n) const {
    const Board& b = *chessBoard;
    const auto [white, own, ownCastle, enemyCastle, hist] = moverOf(b, side);

    const int checker = Board::piece_in_square[checkerSquare];
    uint64_t capturers = b.getAttack2(checkerSquare) & own & ~G::set_Mask[king];
    while (capturers) {
        const int from = popLowest(capturers);
        if (SEE::isPinned(side, checkerSquare, from)) continue;
        const int piece = Board::piece_in_square[from];
        const int kind = kindOf(piece);
        int seeType = G::ORDINARY_MOVE;
        int type = G::ORDINARY_CAPTURE;
        if (kind == G::PIECE_PAWN) {
            const int rank = rankOf(checkerSquare);
            if (rank == 0 || rank == 7) seeType = type = G::PROMO_Q;
        } else if (kindOf(checker) == G::PIECE_ROOK && hasCastleRight(enemyCastle)) {
            type = G::CAPTURE_ROOK_LOSE_CASTLE;
        } else if (kind == G::PIECE_ROOK && hasCastleRight(ownCastle)) {
            type = G::MOVE_ROOK_LOSE_CASTLE;
        }
        add(moves, n, MoveFunctions::makeMove(checkerSquare, from, piece, checker, type),
            captureKey(SEE::getSEE(side, checkerSquare, from, seeType)));
    }
    return n;
}

// En passant of a checking pawn that has just advanced two squares.
int32_t Engine::addPassantCapture(int side, int king, int checkerSquare, MoveList& moves, int32_t n) const {
    Board& b = *chessBoard;
    const bool white = side == -1;

    const int checker = Board::piece_in_square[checkerSquare];
    const int passant = white ? b.getPassantB() : b.getPassantW();
    const bool passantVictim =
        white ? (checker == pieceCode(G::COLOUR_BLACK, G::PIECE_PAWN) && checkerSquare + 8 == passant)
              : (checker == pieceCode(G::COLOUR_WHITE, G::PIECE_PAWN) && checkerSquare - 8 == passant);
    if (!passantVictim) return n;
    const int pawn = pieceCode(white ? G::COLOUR_WHITE : G::COLOUR_BLACK, G::PIECE_PAWN);
    uint64_t passers = (white ? b.getBPawnAttack(passant) : b.getWPawnAttack(passant)) &
                       (white ? b.whitepawns : b.blackpawns);
    while (passers) {
        const int from = popLowest(passers);
        if (SEE::isPinned(side, passant, from)) continue;
        if (passantUncoversKing(b, side, king, from, passant, checkerSquare)) continue;
        add(moves, n, MoveFunctions::makeMove(passant, from, pawn, -1, G::EN_PASSANT_CAP),
            captureKey(SEE::getSEE(side, passant, from, G::EN_PASSANT_CAP)));
    }
    return n;
}

// Interpositions on the squares between king and checker.
int32_t Engine::addInterpositions(int side, int king, int checkerSquare, MoveList& moves, int32_t n) const {
    const Board& b = *chessBoard;
    const auto [white, own, ownCastle, enemyCastle, hist] = moverOf(b, side);

    uint64_t between = squaresBetween(king, checkerSquare);
    while (between) {
        const int q = popLowest(between);
        uint64_t blockers = b.getMovesTo(q) & own;
        while (blockers) {
            const int from = popLowest(blockers);
            if (SEE::isPinned(side, q, from)) continue;
            const int piece = Board::piece_in_square[from];
            const bool promotes = (piece == pieceCode(G::COLOUR_WHITE, G::PIECE_PAWN) && q > 55) ||
                                  (piece == pieceCode(G::COLOUR_BLACK, G::PIECE_PAWN) && q < 8);
            const int type = promotes ? G::PROMO_Q : quietMoveType(piece, from, q, ownCastle, RookRights::Any);
            add(moves, n, MoveFunctions::makeMove(q, from, piece, -1, type), hist[from][q]);
        }
    }
    return n;
}
