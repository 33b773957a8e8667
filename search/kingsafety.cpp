#include "board/board.h"
#include "search/evaluation.h"
#include "search/weights.h"

// The king zone covers the king's file and both neighbours (kept on the
// board) over three ranks: for white the king's rank and the two above it,
// for black the king's rank and the two below it, except that a black king
// on rank 1 or 2 takes ranks 1 to 3. A white king near rank 8 keeps only the
// ranks that exist.
void Evaluation2::SetKingEval(int colour) {
    int king;
    if (colour == 0) {
        king = wKingPos;
        const int shift = 8 * rankOf(king) + kingFileShifts[fileOf(king)];
        whiteKingZone = kingZoneMask << shift;
    } else {
        king = bKingPos;
        const int base = king < 16 ? 0 : rankOf(king) - 2;
        const int shift = 8 * base + kingFileShifts[fileOf(king)];
        blackKingZone = kingZoneMask << shift;
    }
    const uint64_t moves = Helper->getKingPosition(king);
    boardAttacks[colour][KING_BOARD] |= moves;
    boardAttacks[colour][ALL_BOARD] |= moves;
}

int32_t Evaluation2::GetEndGameKing() { return Weights::kingVals[bKingPos] - Weights::kingVals[wKingPos]; }

int32_t Evaluation2::GetKingPawnShield(int colour, uint64_t kingZone, uint64_t ownPawns) {
    int32_t shield = 0;
    forEachSquare(kingZone & ownPawns,
                  [&](int sq) { shield += Weights::PawnProtection[RelativeRanks[colour][rankOf(sq)]]; });
    return shield;
}

// Danger counts the zone squares the enemy attacks, twice where no own man
// but the king defends them; then the kinds of enemy attackers reaching the
// zone or the rank behind it, and a king on its first or last rank.
int32_t Evaluation2::GetKingSafety(int colour, int kingSquare, uint64_t kingZone) {
    const auto& enemy = boardAttacks[colour ^ 1];
    const uint64_t ownAll = boardAttacks[colour][ALL_BOARD];
    const uint64_t ownKing = boardAttacks[colour][KING_BOARD];

    const uint64_t attacked = kingZone & enemy[ALL_BOARD];
    int danger = Global::bitCount(attacked) + Global::bitCount(attacked & ~(ownAll ^ ownKing));
    if (danger > 0) {
        // White's zone moves down as a signed value: a zone on rank 8 fills
        // that whole rank.
        const uint64_t ext =
            kingZone | (colour == 0
                            ? static_cast<uint64_t>(static_cast<int64_t>(kingZone) >> 8)
                            : kingZone << 8);
        int kinds = 0;
        if (ext & enemy[PAWN_BOARD]) kinds |= 1;
        if (ext & (enemy[KNIGHT_BOARD] | enemy[BISHOP_BOARD])) kinds |= 2;
        if (ext & enemy[ROOK_BOARD]) kinds |= 4;
        if (ext & enemy[QUEEN_BOARD]) kinds |= 8;
        danger += Weights::TABLE[kinds];
    }
    danger += Weights::KingAttackVal[RelativeRanks[colour][rankOf(kingSquare)]];
    return Weights::kingSafetyEval[danger];
}
