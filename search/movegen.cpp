// Pseudo-legal move generators. Each writes its moves with an ordering key at
// the same index of Engine::moveOrder and sorts the segment it wrote, so a
// caller walking the list from the end meets the most promising move first.

#include "board/board.h"
#include "board/move.h"
#include "board/movehelper.h"
#include "platform/convert.h"
#include "board/tables.h"
#include "search/listbuild.h"
#include "search/quiettype.h"
#include "search/search.h"

namespace {

using G = Global;

constexpr uint64_t RANK_1 = 0xFFULL;
constexpr uint64_t RANK_2 = RANK_1 << 8;
constexpr uint64_t RANK_4 = RANK_1 << 24;
constexpr uint64_t RANK_5 = RANK_1 << 32;
constexpr uint64_t RANK_7 = RANK_1 << 48;
constexpr uint64_t RANK_8 = RANK_1 << 56;
constexpr uint64_t FILE_A = 0x0101010101010101ULL;
constexpr uint64_t FILE_H = FILE_A << 7;

using ListBuild::add;

// Move type of a piece capture; decided for each capture by itself.
inline int captureType(int mover, int victim, int to, int ownCastle, int enemyCastle) {
    const bool enemyCornerRook =
        (victim == pieceCode(G::COLOUR_BLACK, G::PIECE_ROOK) && (to == 56 || to == 63)) ||
        (victim == pieceCode(G::COLOUR_WHITE, G::PIECE_ROOK) && (to == 0 || to == 7));
    if (enemyCornerRook && hasCastleRight(enemyCastle)) return G::CAPTURE_ROOK_LOSE_CASTLE;
    const int kind = kindOf(mover);
    if (kind == G::PIECE_KING && hasCastleRight(ownCastle)) return G::MOVE_KING_LOSE_CASTLE;
    if (kind == G::PIECE_ROOK && hasCastleRight(ownCastle)) return G::MOVE_ROOK_LOSE_CASTLE;
    return G::ORDINARY_CAPTURE;
}

// The attack set of a man of one kind: the lookup getAttackBoard would
// choose for its piece code, picked at compile time.
template <int Kind>
inline uint64_t attacksOf(const Board& b, int sq) {
    if constexpr (Kind == G::PIECE_ROOK) return b.getMagicRookMoves(sq);
    else if constexpr (Kind == G::PIECE_KNIGHT) return Board::getKnightMoves(sq);
    else if constexpr (Kind == G::PIECE_BISHOP) return b.getMagicBishopMoves(sq);
    else if constexpr (Kind == G::PIECE_QUEEN) return b.getQueenMoves(sq);
    else return MoveHelper::getKingPosition(sq);
}

// The captures of every man of one piece code, in piece-list order.
template <int Kind>
inline void pieceCaptures(const Board& b, int piece, uint64_t enemy, int ownCastle, int enemyCastle,
                          MoveList& moves, int32_t& n) {
    const int count = Board::pieceTotals[piece];
    for (int i = 0; i < count; ++i) {
        const int from = Board::pieceList[piece][i];
        uint64_t targets = attacksOf<Kind>(b, from) & enemy;
        while (targets) {
            const int to = popLowest(targets);
            const int victim = Board::piece_in_square[to];
            add(moves, n,
                MoveFunctions::makeMove(to, from, piece, victim,
                                        captureType(piece, victim, to, ownCastle, enemyCastle)),
                Convert::wrap32(int64_t{G::values[victim]} + G::invValues[piece]));
        }
    }
}

// The colour's knights, bishops, queens, king, then rooks.
inline void allPieceCaptures(const Board& b, int colour, uint64_t enemy, int ownCastle, int enemyCastle,
                             MoveList& moves, int32_t& n) {
    pieceCaptures<G::PIECE_KNIGHT>(b, pieceCode(colour, G::PIECE_KNIGHT), enemy, ownCastle, enemyCastle, moves, n);
    pieceCaptures<G::PIECE_BISHOP>(b, pieceCode(colour, G::PIECE_BISHOP), enemy, ownCastle, enemyCastle, moves, n);
    pieceCaptures<G::PIECE_QUEEN>(b, pieceCode(colour, G::PIECE_QUEEN), enemy, ownCastle, enemyCastle, moves, n);
    pieceCaptures<G::PIECE_KING>(b, pieceCode(colour, G::PIECE_KING), enemy, ownCastle, enemyCastle, moves, n);
    pieceCaptures<G::PIECE_ROOK>(b, pieceCode(colour, G::PIECE_ROOK), enemy, ownCastle, enemyCastle, moves, n);
}

// Pawn captures onto targets, each from the square `back` below (white) or
// above (black) the target, then handled by the kind of target.
inline void pawnCaptures(uint64_t targets, int back, int pawn, int passant, uint64_t lastRank,
                         MoveList& moves, int32_t& n) {
    while (targets) {
        const int to = popLowest(targets);
        const int from = to + back;
        if (to == passant) {
            add(moves, n, MoveFunctions::makeMove(to, from, pawn, -1, G::EN_PASSANT_CAP),
                Convert::wrap32(int64_t{G::values[G::PIECE_PAWN]} + 4));
            continue;
        }
        const int victim = Board::piece_in_square[to];
        if (G::set_Mask[to] & lastRank)
            add(moves, n, MoveFunctions::makeMove(to, from, pawn, victim, G::PROMO_Q),
                Convert::wrap32(int64_t{G::values[victim]} + 700));
        else
            add(moves, n, MoveFunctions::makeMove(to, from, pawn, victim, G::ORDINARY_CAPTURE),
                Convert::wrap32(int64_t{G::values[victim]} + 4));
    }
}

using History = std::array<std::array<int16_t, 64>, 64>;

// Quiet moves of every man of one piece code to empty squares; castle is
// the mover's castle state.
template <int Piece>
inline void pieceQuiets(const Board& b, int castle, const History& hist, MoveList& moves, int32_t& n) {
    const int count = Board::pieceTotals[Piece];
    const uint64_t empty = ~b.bitboard;
    for (int i = 0; i < count; ++i) {
        const int from = Board::pieceList[Piece][i];
        uint64_t targets = attacksOf<kindOf(Piece)>(b, from) & empty;
        while (targets) {
            const int to = popLowest(targets);
            add(moves, n, MoveFunctions::makeMove(to, from, Piece, -1, quietMoveType(Piece, from, to, castle)),
                hist[from][to]);
        }
    }
}

// Pawn pushes onto targets, each from the square `back` below (white) or
// above (black) the target.
inline void pushes(uint64_t targets, int back, int pawn, int castle, const History& hist, MoveList& moves,
                   int32_t& n) {
    while (targets) {
        const int to = popLowest(targets);
        const int from = to + back;
        add(moves, n, MoveFunctions::makeMove(to, from, pawn, -1, quietMoveType(pawn, from, to, castle)),
            hist[from][to]);
    }
}

} // namespace

int32_t Engine::GetAllMoves(int side, MoveList& moves) const {
    return getMoves(side, moves, getCaptures(side, moves));
}

int32_t Engine::candidateMoves(int side, MoveList& moves) const {
    // Castling is generated only for a side not in check.
    return inCheck(side) ? getCheckEscapes(side, moves) : GetAllMoves(side, moves);
}

bool Engine::leavesKingAttacked(int side, int32_t move) const {
    Board& b = *chessBoard;
    b.MakeMove(move, false);
    const bool attacked = inCheck(side);
    b.UnMake(move, false);
    return attacked;
}

int32_t Engine::legalMoves(int side, MoveList& moves) const {
    int32_t n = candidateMoves(side, moves);
    // Tested from the last entry down, and each dropped move closes its gap.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (!leavesKingAttacked(side, moves[i])) continue;
        for (int32_t j = i; j < n - 1; ++j) moves[j] = moves[j + 1];
        --n;
    }
    return n;
}

int32_t Engine::getCaptures(int side, MoveList& moves) const {
    const Board& b = *chessBoard;
    int32_t n = 0;
    if (side == -1) {
        const uint64_t enemy = b.blackpieces;
        allPieceCaptures(b, G::COLOUR_WHITE, enemy, b.wCastle, b.bCastle, moves, n);
        // The no-square values of the en-passant square lie where no white
        // pawn captures, so the XOR needs no test.
        const uint64_t pawnEnemy = enemy ^ G::set_Mask[b.getPassantB()];
        const uint64_t pawns = b.whitepawns;
        pawnCaptures((pawns << 7) & ~FILE_H & pawnEnemy, -7, G::PIECE_PAWN, b.getPassantB(), RANK_8,
                     moves, n);
        pawnCaptures((pawns << 9) & ~FILE_A & pawnEnemy, -9, G::PIECE_PAWN, b.getPassantB(), RANK_8,
                     moves, n);
        uint64_t promotions = ((pawns & RANK_7) << 8) & ~b.bitboard;
        while (promotions) {
            const int to = popLowest(promotions);
            add(moves, n, MoveFunctions::makeMove(to, to - 8, G::PIECE_PAWN, -1, G::PROMO_Q), 700);
        }
    } else {
        const uint64_t enemy = b.whitepieces;
        allPieceCaptures(b, G::COLOUR_BLACK, enemy, b.bCastle, b.wCastle, moves, n);
        const uint64_t pawnEnemy = enemy ^ G::set_Mask[b.getPassantW()];
        const uint64_t pawns = b.blackpawns;
        const int pawn = pieceCode(G::COLOUR_BLACK, G::PIECE_PAWN);
        pawnCaptures((pawns >> 9) & ~FILE_H & pawnEnemy, 9, pawn, b.getPassantW(), RANK_1, moves, n);
        pawnCaptures((pawns >> 7) & ~FILE_A & pawnEnemy, 7, pawn, b.getPassantW(), RANK_1, moves, n);
        uint64_t promotions = ((pawns & RANK_2) >> 8) & ~b.bitboard;
        while (promotions) {
            const int to = popLowest(promotions);
            add(moves, n, MoveFunctions::makeMove(to, to + 8, pawn, -1, G::PROMO_Q), 700);
        }
    }
    sortCaps(0, n, moves);
    return n;
}

int32_t Engine::getMoves(int side, MoveList& moves, int32_t start) const {
    const Board& b = *chessBoard;
    int32_t n = start;
    const uint64_t empty = ~b.bitboard;
    if (side == -1) {
        const auto& hist = Hist2;
        const int castle = b.wCastle;
        const uint64_t single = (b.whitepawns << 8) & empty & ~RANK_8;
        pushes(single, -8, G::PIECE_PAWN, castle, hist, moves, n);
        pushes((single << 8) & empty & RANK_4, -16, G::PIECE_PAWN, castle, hist, moves, n);

        const int king = Board::pieceList[G::PIECE_KING][0];
        if (hasCastleRight(castle)) {
            const uint64_t castles = MoveHelper::getKingCastle(static_cast<int>(b.bitboard & 0xFF));
            if (castle != G::SHORT_CASTLE && (castles & 0x04) && !b.isWhiteAttacked(2) &&
                !b.isWhiteAttacked(3))
                add(moves, n, MoveFunctions::makeMove(2, king, G::PIECE_KING, -1, G::LONG_CASTLE),
                    hist[king][2]);
            if (castle != G::LONG_CASTLE && (castles & 0x40) && !b.isWhiteAttacked(5) &&
                !b.isWhiteAttacked(6))
                add(moves, n, MoveFunctions::makeMove(6, king, G::PIECE_KING, -1, G::SHORT_CASTLE),
                    hist[king][6]);
        }
        pieceQuiets<G::PIECE_KING>(b, castle, hist, moves, n);
        pieceQuiets<G::PIECE_ROOK>(b, castle, hist, moves, n);
        pieceQuiets<G::PIECE_KNIGHT>(b, castle, hist, moves, n);
        pieceQuiets<G::PIECE_BISHOP>(b, castle, hist, moves, n);
        pieceQuiets<G::PIECE_QUEEN>(b, castle, hist, moves, n);
    } else {
        const auto& hist = Hist;
        const int castle = b.bCastle;
        const int pawn = pieceCode(G::COLOUR_BLACK, G::PIECE_PAWN);
        const uint64_t single = (b.blackpawns >> 8) & empty & ~RANK_1;
        pushes(single, 8, pawn, castle, hist, moves, n);
        pushes((single >> 8) & empty & RANK_5, 16, pawn, castle, hist, moves, n);

        pieceQuiets<pieceCode(G::COLOUR_BLACK, G::PIECE_ROOK)>(b, castle, hist, moves, n);
        pieceQuiets<pieceCode(G::COLOUR_BLACK, G::PIECE_KNIGHT)>(b, castle, hist, moves, n);
        pieceQuiets<pieceCode(G::COLOUR_BLACK, G::PIECE_BISHOP)>(b, castle, hist, moves, n);
        pieceQuiets<pieceCode(G::COLOUR_BLACK, G::PIECE_QUEEN)>(b, castle, hist, moves, n);

        constexpr int kingCode = pieceCode(G::COLOUR_BLACK, G::PIECE_KING);
        const int king = Board::pieceList[kingCode][0];
        if (hasCastleRight(castle)) {
            const uint64_t castles = MoveHelper::getKingCastle(static_cast<int>(b.bitboard >> 56));
            if (castle != G::SHORT_CASTLE && (castles & 0x04) && !b.isBlackAttacked(58) &&
                !b.isBlackAttacked(59))
                add(moves, n, MoveFunctions::makeMove(58, king, kingCode, -1, G::LONG_CASTLE),
                    hist[king][58]);
            if (castle != G::LONG_CASTLE && (castles & 0x40) && !b.isBlackAttacked(61) &&
                !b.isBlackAttacked(62))
                add(moves, n, MoveFunctions::makeMove(62, king, kingCode, -1, G::SHORT_CASTLE),
                    hist[king][62]);
        }
        pieceQuiets<kingCode>(b, castle, hist, moves, n);
    }
    sortMoves(start, n, moves);
    return n;
}

namespace {

// Insertion sort: each entry moves left past every earlier one whose key is
// strictly greater, so equal keys keep their generation order. Every sort of
// the engine is stable and ascending, so they all give the one order a
// stable sort can give.
template <typename Keys>
void stableSort(int32_t start, int32_t end, MoveList& moves, Keys& keys) {
    for (int32_t i = start + 1; i < end; ++i) {
        const int32_t move = moves[i];
        const int32_t key = keys[i];
        int32_t j = i;
        while (j > start && keys[j - 1] > key) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
            --j;
        }
        moves[j] = move;
        keys[j] = key;
    }
}

} // namespace

void Engine::sortMoves(int32_t start, int32_t end, MoveList& moves) { stableSort(start, end, moves, moveOrder); }

void Engine::sortCaps(int32_t start, int32_t end, MoveList& moves) { stableSort(start, end, moves, moveOrder); }

void Engine::sortMoves(int32_t start, int32_t end, MoveList& moves, std::array<int32_t, MAX_MOVES>& scores) {
    stableSort(start, end, moves, scores);
}
