#include <cstdlib>

#include "board/board.h"
#include "platform/convert.h"
#include "search/evaluation.h"
#include "search/weights.h"

namespace {

constexpr int32_t signOf(int colour) { return colour == 0 ? -1 : 1; }

bool on(uint64_t set, int sq) { return (set & Global::set_Mask[sq]) != 0; }

} // namespace

// Castling and keeping the queen home while a right remains. White's values
// are subtracted, black's added.
void Evaluation2::setDevelopmentBonus() {
    const Board& b = *chessBoard;
    const int32_t states[2] = {b.wCastle, b.bCastle};
    const uint64_t queens[2] = {b.whitequeen, b.blackqueen};
    constexpr int queenHome[2] = {3, 59}; // d1, d8
    for (int colour = 0; colour < 2; ++colour) {
        const int32_t w = signOf(colour);
        switch (states[colour]) {
        case Global::CASTLED:
            castle += w * 40;
            break;
        case Global::SHORT_CASTLE:
        case Global::LONG_CASTLE:
            castle += w * 10;
            if (on(queens[colour], queenHome[colour])) develop += w * 20;
            break;
        case Global::BOTH_CASTLE:
            castle += w * 20;
            if (on(queens[colour], queenHome[colour])) develop += w * 20;
            break;
        default:
            break;
        }
    }
}

// Bishops shut in by enemy pawns on the far wing, and rooks boxed in by a
// king that has lost its castling rights.
void Evaluation2::setTrapPenalties() {
    const Board& b = *chessBoard;
    constexpr int a2 = 8, c2 = 10, f2 = 13, h2 = 15, b3 = 17, g3 = 22;
    constexpr int g6 = 46, b6 = 41, a7 = 48, c7 = 50, f7 = 53, h7 = 55;

    if (on(b.whitebishops, a7) && on(b.blackpawns, b6) && on(b.blackpawns, c7)) trapped += 150;
    if (on(b.whitebishops, h7) && on(b.blackpawns, f7) && on(b.blackpawns, g6)) trapped += 150;
    if (on(b.blackbishops, h2) && on(b.whitepawns, f2) && on(b.whitepawns, g3)) trapped -= 150;
    if (on(b.blackbishops, a2) && on(b.whitepawns, c2) && on(b.whitepawns, b3)) trapped -= 150;

    if (b.wCastle == Global::NO_CASTLE) {
        if ((b.whiterooks & Global::wRookTrap[0]) && wKingPos >= 1 && wKingPos <= 3) trapped += 50;
        if ((b.whiterooks & Global::wRookTrap[1]) && (wKingPos == 5 || wKingPos == 6)) trapped += 50;
    }
    if (b.bCastle == Global::NO_CASTLE) {
        if ((b.blackrooks & Global::bRookTrap[0]) && bKingPos >= 57 && bKingPos <= 59) trapped -= 50;
        if ((b.blackrooks & Global::bRookTrap[1]) && (bKingPos == 61 || bKingPos == 62))
            trapped -= 50;
    }
}

namespace {

// What the knight, bishop and queen terms share: attack sets into the
// colour's slots, mobility and centre attacks in black's view.
template <size_t N>
void scoreAttacks(int colour, int slot, uint64_t attacks, uint64_t area,
                  const std::array<std::array<int32_t, N>, 2>& table) {
    using E = Evaluation2;
    const int32_t w = signOf(colour);
    E::boardAttacks[colour][slot] |= attacks;
    E::boardAttacks[colour][E::ALL_BOARD] |= attacks;
    const int count = Global::bitCount(attacks & area);
    E::mobility[E::MIDDLE_GAME] =
        Convert::wrap32(int64_t{E::mobility[E::MIDDLE_GAME]} + int64_t{w} * table[E::MIDDLE_GAME][count]);
    E::mobility[E::END_GAME] =
        Convert::wrap32(int64_t{E::mobility[E::END_GAME]} + int64_t{w} * table[E::END_GAME][count]);
    E::centre += w * Global::bitCount(attacks & E::CENTER_BITS);
}

} // namespace

int32_t Evaluation2::GetKnightEval(int colour, uint64_t area, int kingSquare) {
    const int code = pieceCode(colour, Global::PIECE_KNIGHT);
    int32_t sum = 0;
    for (int i = 0; i < Board::pieceTotals[code]; ++i) {
        const int sq = Board::pieceList[code][i];
        const int rr = RelativeRanks[colour][rankOf(sq)];
        if (rr == 0) develop -= signOf(colour) * Weights::BACKRANK_MINOR;
        scoreAttacks(colour, KNIGHT_BOARD, Board::getKnightMoves(sq), area, Weights::KNIGHT_MOBILITY);
        sum += Weights::KnightVals[rr * 8 + fileOf(sq)] - Board::getDistance(sq, kingSquare);
    }
    return sum;
}

int32_t Evaluation2::GetBishopEval(int colour, uint64_t area, int kingSquare) {
    const int code = pieceCode(colour, Global::PIECE_BISHOP);
    int32_t sum = 0;
    for (int i = 0; i < Board::pieceTotals[code]; ++i) {
        const int sq = Board::pieceList[code][i];
        if (RelativeRanks[colour][rankOf(sq)] == 0) develop -= signOf(colour) * Weights::BACKRANK_MINOR;
        scoreAttacks(colour, BISHOP_BOARD, chessBoard->getMagicBishopMoves(sq), area,
                     Weights::BISHOP_MOBILITY);
        sum -= Board::getDistance(sq, kingSquare);
    }
    return sum;
}

int32_t Evaluation2::GetQueenEval(int colour, uint64_t area, int kingSquare) {
    const int code = pieceCode(colour, Global::PIECE_QUEEN);
    int32_t sum = 0;
    for (int i = 0; i < Board::pieceTotals[code]; ++i) {
        const int sq = Board::pieceList[code][i];
        scoreAttacks(colour, QUEEN_BOARD, chessBoard->getQueenMoves(sq), area, Weights::QUEEN_MOBILITY);
        sum -= 3 * Board::getDistance(sq, kingSquare);
    }
    return sum;
}

// Rook terms from the colour's own view: the seventh rank against a king on
// the eighth, open and semi-open files (doubled, and near the enemy king),
// the own queen on the file, mobility and distance to the enemy king. Each
// rook is compared with the one before it in piece-list order only.
void Evaluation2::GetRookEval(int colour, uint64_t ownQueens, uint64_t area, uint64_t ownPawns,
                              uint64_t enemyPawns, int enemyKingSquare) {
    const int code = pieceCode(colour, Global::PIECE_ROOK);
    const int ekr = RelativeRanks[colour][rankOf(enemyKingSquare)];
    const int enemyKingFile = fileOf(enemyKingSquare);
    int previousRank = -1, previousFile = -1;

    for (int i = 0; i < Board::pieceTotals[code]; ++i) {
        const int sq = Board::pieceList[code][i];
        const int r = rankOf(sq), f = fileOf(sq);
        int32_t mg = 0, eg = 0;

        // Seventh rank.
        if (ekr == 7 && RelativeRanks[colour][r] == 6) {
            int32_t bonus = Weights::ROOK_7TH_RANK;
            if (previousRank == r) bonus += Weights::DOUBLED_ROOKS_7TH;
            if (Global::rankMasks[r] & ownQueens) bonus += Weights::QUEEN_ROOK_7TH_RANK;
            mg += bonus;
            eg += bonus;
        }

        // A file without own pawns.
        if ((Global::fileMasks[f] & ownPawns) == 0) {
            const int32_t mult = std::abs(f - enemyKingFile) <= 1 ? 2 : 1;
            if (Global::mask_behind[colour][sq] & ownQueens)
                mg += Weights::ROOK_IN_FRONT_QUEEN;
            else if (Global::mask_in_front[colour][sq] & ownQueens)
                mg += Weights::ROOK_BEHIND_QUEEN;
            if (previousFile == f) {
                mg += Weights::ROOK_DOUBLED * mult;
                eg += Weights::ROOK_DOUBLED * mult;
            }
            if (Global::fileMasks[f] & enemyPawns) {
                eg += Weights::ROOK_OPEN * mult;
                mg += Weights::ROOK_SEMI * mult;
            } else {
                eg += Weights::ROOK_OPEN * mult;
                mg += Weights::ROOK_OPEN * mult;
            }
        }

        // Attack sets and mobility.
        scoreAttacks(colour, ROOK_BOARD, chessBoard->getMagicRookMoves(sq), area, Weights::ROOK_MOBILITY);

        // Nearer the enemy king is better; this rook is the one the next is
        // compared with.
        const int32_t distance = Board::getDistance(sq, enemyKingSquare);
        rookEval[MIDDLE_GAME] += mg - distance;
        rookEval[END_GAME] += eg - distance;
        previousRank = r;
        previousFile = f;
    }
}
