#include "board/board.h"
#include "platform/convert.h"
#include "search/evaluation.h"
#include "search/weights.h"

// Pawns normally stand on ranks 2 to 7; FEN input refuses others, but the
// placement primitives do not. The squares beside, behind and in front of
// a pawn are therefore taken by shifts that drop whatever leaves the board,
// and the king distances to a square in front that does not exist count as
// 0 (such a pawn's passed bonus is 0 anyway).

namespace {

// One rank ahead (toward rank 8 for white, rank 1 for black).
constexpr uint64_t ahead(int colour, uint64_t set) { return colour == 0 ? set << 8 : set >> 8; }
constexpr uint64_t behind(int colour, uint64_t set) { return colour == 0 ? set >> 8 : set << 8; }

// King-step distance from a king to the square in front of sq.
int32_t distanceToFront(int king, int colour, int sq) {
    const int front = colour == 0 ? sq + 8 : sq - 8;
    return front >= 0 && front < 64 ? Board::getDistance(king, front) : 0;
}

} // namespace

void Evaluation2::SetPawnAttack(int colour) {
    const int code = pieceCode(colour, Global::PIECE_PAWN);
    uint64_t attacks = 0;
    for (int i = 0; i < Board::pieceTotals[code]; ++i) {
        const int sq = Board::pieceList[code][i];
        const uint64_t bit = Global::set_Mask[sq];
        if (colour == 0) {
            if (fileOf(sq) != 0) attacks |= bit << 7;
            if (fileOf(sq) != 7) attacks |= bit << 9;
        } else {
            if (fileOf(sq) != 0) attacks |= bit >> 9;
            if (fileOf(sq) != 7) attacks |= bit >> 7;
        }
    }
    boardAttacks[colour][PAWN_BOARD] |= attacks;
    boardAttacks[colour][ALL_BOARD] |= attacks;
    const int count = Global::bitCount(boardAttacks[colour][PAWN_BOARD] & CENTER_BITS);
    centre += colour == 0 ? -count : count;
}

// Adds the colour's pawn structure to pawnScore from its own point of view:
// square values, then doubled, chained, isolated, weak (backward) and
// candidate pawns, and collects the passed pawns in passBits.
void Evaluation2::GetPawnsScore(int colour, uint64_t ownPawns, uint64_t enemyPawns) {
    const int enemy = colour ^ 1;
    const uint64_t enemyAttacks = boardAttacks[enemy][PAWN_BOARD];
    const uint64_t allPawns = ownPawns | enemyPawns;
    // Wide enough for eight pawns' terms at any tuned table value.
    int64_t mg = 0, eg = 0;

    for (uint64_t rest = ownPawns; rest;) {
        const int sq = popLowest(rest);
        const int r = rankOf(sq), f = fileOf(sq);
        const int rr = RelativeRanks[colour][r];
        const uint64_t sides = Global::neighbour_files[f];

        // Square value.
        mg += Weights::PawnVals[MIDDLE_GAME][rr * 8 + f];
        eg += Weights::PawnVals[END_GAME][rr * 8 + f];

        // Passed.
        const bool passed = (Global::passed_masks[colour][sq] & enemyPawns) == 0;
        if (passed) passBits |= Global::set_Mask[sq];

        // Doubled: only a pawn with own pawns ahead on its file pays.
        const int n = Global::bitCount(Global::mask_in_front[colour][sq] & ownPawns);
        if (n > 0) {
            const int64_t times = n == 1 ? 1 : 2;
            mg -= times * Weights::DoubledPawn[MIDDLE_GAME][f];
            eg -= times * Weights::DoubledPawn[END_GAME][f];
        }

        // Chained: an own pawn beside it or one rank behind on a neighbour file.
        const uint64_t rank = Global::rankMasks[r];
        const bool chained = (sides & (rank | behind(colour, rank)) & ownPawns) != 0;
        if (chained) {
            mg += Weights::ChainPawn[MIDDLE_GAME][f];
            eg += Weights::ChainPawn[END_GAME][f];
        }

        // Open file; isolated, worse on an open file.
        const bool open = (Global::mask_in_front[colour][sq] & enemyPawns) == 0;
        const bool isolated = (sides & ownPawns) == 0;
        if (isolated) {
            mg -= Weights::IsolatedPawn[MIDDLE_GAME][f];
            eg -= Weights::IsolatedPawn[END_GAME][f];
            if (open) {
                mg -= Weights::IsolatedPawn[MIDDLE_GAME][f] / 2;
                eg -= Weights::IsolatedPawn[END_GAME][f] / 2;
            }
        }

        // Which pawns go on to the candidate test: open-file pawns that
        // are not passed. Weakness is tested only for pawns that are neither
        // chained, passed nor isolated, attacked by no enemy pawn and with no
        // own pawn on a neighbour file behind them.
        if (chained || passed || isolated) {
            if (passed || !open) continue;
        } else if ((enemyAttacks & Global::set_Mask[sq]) != 0 ||
                   (Global::mask_forward[enemy][sq] & sides & ownPawns) != 0) {
            if (!open) continue;
        } else {
            // Backward: walk ahead on the neighbour files to the first rank
            // holding any pawn; enemy pawns there or one rank further make
            // it weak.
            uint64_t u = sides & ahead(colour, rank);
            while (u != 0 && (u & allPawns) == 0) u = ahead(colour, u);
            const bool weak = u != 0 && ((u | ahead(colour, u)) & enemyPawns) != 0;
            if (weak) {
                mg -= Weights::WeakPawn[MIDDLE_GAME][f];
                eg -= Weights::WeakPawn[END_GAME][f];
                if (!open) continue;
                mg -= Weights::WeakPawn[MIDDLE_GAME][f] / 2;
                eg -= Weights::WeakPawn[END_GAME][f] / 2;
            } else if (!open) {
                continue;
            }
        }

        // Candidate: at least as many own pawns beside or behind on the
        // neighbour files as enemy pawns ahead on them.
        const uint64_t supporters =
            (Global::mask_forward[enemy][sq] | rank) & sides & ownPawns;
        if (supporters == 0) continue;
        const uint64_t opponents = Global::mask_forward[colour][sq] & sides & enemyPawns;
        if (Global::bitCount(supporters) >= Global::bitCount(opponents)) {
            mg += Weights::CandidatePawnBonus[MIDDLE_GAME][rr];
            eg += Weights::CandidatePawnBonus[END_GAME][rr];
        }
    }
    pawnScore[MIDDLE_GAME] = Convert::wrap32(pawnScore[MIDDLE_GAME] + mg);
    pawnScore[END_GAME] = Convert::wrap32(pawnScore[END_GAME] + eg);
}

// The passed-pawn bonus known before the pieces are scored: by relative
// rank, raised for connected neighbours, cut for a pawn with an own pawn in
// front, and in the end game shifted by the kings' distances to the square
// in front.
void Evaluation2::GetPassedPawnScorePhase1(uint64_t passedPawns, int colour) {
    const Board& b = *chessBoard;
    const uint64_t ownPawns = colour == 0 ? b.whitepawns : b.blackpawns;
    const int ownKing = colour == 0 ? wKingPos : bKingPos;
    const int enemyKing = colour == 0 ? bKingPos : wKingPos;
    const int32_t sign = colour == 0 ? -1 : 1;

    forEachSquare(passedPawns, [&](int sq) {
        const int rr = RelativeRanks[colour][rankOf(sq)];
        const int32_t m = Weights::PassedPawnBonus[MIDDLE_GAME][rr];
        int32_t o = Weights::PassedPawnBonus[END_GAME][rr];

        // Connected: each neighbour beside counts a quarter, each one
        // rank behind a sixth.
        const uint64_t sides = Global::neighbour_files[fileOf(sq)] & ownPawns;
        const uint64_t rank = Global::rankMasks[rankOf(sq)];
        const int beside = Global::bitCount(sides & rank);
        const int back = Global::bitCount(sides & behind(colour, rank));
        const int32_t extraMG = beside * (m / 4) + back * (m / 6);
        const int32_t extraEG = beside * (o / 4) + back * (o / 6);

        // The end-game bonus takes its share and drops to a third behind an
        // own pawn.
        o += extraEG;
        if (Global::mask_in_front[colour][sq] & ownPawns) o /= 3;

        // The middle-game bonus takes its share; in the end game each square
        // from the own king to the square in front costs a twentieth, each
        // from the enemy king adds one.
        const int32_t dOwn = distanceToFront(ownKing, colour, sq);
        const int32_t dEnemy = distanceToFront(enemyKing, colour, sq);
        passScore[MIDDLE_GAME] += sign * (m + extraMG);
        passScore[END_GAME] += sign * (o + (-dOwn * o) / 20 + (o * dEnemy) / 20);
    });
}

// The end-game share that needs every attack set: how free the pawn's path
// is of enemy men and enemy control.
void Evaluation2::GetPassedPawnScorePhase2(uint64_t passedPawns, int colour) {
    const Board& b = *chessBoard;
    const uint64_t ownPieces = colour == 0 ? b.whitepieces : b.blackpieces;
    const uint64_t enemyPieces = colour == 0 ? b.blackpieces : b.whitepieces;
    const uint64_t ownPawns = colour == 0 ? b.whitepawns : b.blackpawns;
    const uint64_t ownAttacks = boardAttacks[colour][ALL_BOARD];
    const uint64_t enemyAttacks = boardAttacks[colour ^ 1][ALL_BOARD];
    const int ownKing = colour == 0 ? wKingPos : bKingPos;
    const int enemyKing = colour == 0 ? bKingPos : wKingPos;
    const int32_t sign = colour == 0 ? -1 : 1;

    forEachSquare(passedPawns, [&](int sq) {
        const int32_t t = Weights::PassedPawnBonus[END_GAME][RelativeRanks[colour][rankOf(sq)]];
        const uint64_t path = Global::mask_in_front[colour][sq];
        const uint64_t blocked = path & (enemyPieces | enemyAttacks);

        int32_t g;
        if (blocked == 0)
            g = t / 3;
        else if ((blocked & ~ownAttacks) == 0)
            g = t / 5;
        else if ((path & ownPieces) == 0)
            g = t / 7;
        else
            g = 0;
        if (path & ownPawns) g /= 3;

        const int32_t dOwn = distanceToFront(ownKing, colour, sq);
        const int32_t dEnemy = distanceToFront(enemyKing, colour, sq);
        passScore[END_GAME] += sign * (g + (-dOwn * g) / 20 + (g * dEnemy) / 20);
    });
}

bool Evaluation2::isPassedPawn(int32_t side, int32_t square) {
    const Board& b = *chessBoard;
    if (side == -1) return (Global::whitePassedPawnMasks[square] & b.blackpawns) == 0;
    return (Global::blackPassedPawnMasks[square] & b.whitepawns) == 0;
}
