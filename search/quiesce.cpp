// Quiescence search: the side to move stands pat on the static evaluation or
// tries its captures, so that positions are only evaluated when quiet. Below
// its first ply a side in check searches all its evasions instead. No table,
// no clock, no repetition records.
#include <algorithm>

#include "board/board.h"
#include "board/move.h"
#include "board/tables.h"
#include "platform/convert.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/see.h"

// The evaluation takes the window as 32-bit values, wrapped.
int64_t Engine::lastPlyScore(int side, int64_t alpha, int64_t beta) const {
    const int64_t score = Evaluation2::getEval(side, Convert::wrap32(alpha), Convert::wrap32(beta));
    if (alpha < score && score < beta) SavePV(STANDPAT_PV);
    return score;
}

int64_t Engine::Quies(int side, int32_t qdepth, int64_t alpha, int64_t beta) {
    ++thisDepth;
    ++nodes;
    if (thisDepth >= MAX_PLY - 1) return lastPlyScore(side, alpha, beta);
    Board& b = *chessBoard;

    MoveList list;
    int32_t count;
    int64_t best;
    int64_t standPat = 0;
    const bool evasions = qdepth > 0 && inCheck(side);
    if (evasions) {
        count = getCheckEscapes(side, list);
        const int64_t mated = thisDepth - MATE_SCORE;
        if (count == 0) {
            if (alpha < mated && mated < beta) SavePV(MATE_PV);
            return mated;
        }
        best = mated;
    } else {
        standPat = Evaluation2::getEval(side, Convert::wrap32(alpha), Convert::wrap32(beta));
        if (standPat > alpha) {
            if (standPat >= beta) return standPat;
            SavePV(STANDPAT_PV);
            alpha = standPat;
        }
        count = getCaptures(side, list);
        if (count == 0) return standPat;
        best = standPat;
    }
    const int64_t alphaBefore = alpha;

    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t m = list[i];
        if (!evasions) {
            // A capture that cannot lift the score to alpha, by plain material
            // or by the exchange, is not searched.
            const int32_t to = MoveFunctions::getTo(m);
            const int32_t from = MoveFunctions::getFrom(m);
            const int32_t victim = Board::piece_in_square[to];
            const int64_t gain =
                int64_t{victim == -1 ? Global::values[Global::PIECE_PAWN] : Global::values[victim]} -
                Global::values[Board::piece_in_square[from]];
            const int64_t margin = std::max<int64_t>(alpha - standPat, 0);
            if (gain < margin && SEE::getSEE(side, to, from, MoveFunctions::moveType(m)) < margin) {
                best = alpha;
                continue;
            }
        }
        b.MakeMove(m, false);
        if (!evasions && inCheck(side)) {
            b.UnMake(m, false);
            continue;
        }
        const int64_t v = -Quies(-side, qdepth + 1, -beta, -alpha);
        --thisDepth;
        b.UnMake(m, false);
        if (v > best) {
            if (v >= beta) return v;
            if (v > alpha) alpha = v;
            best = v;
        }
    }

    if (alpha != alphaBefore) copyPVRow();
    return best;
}
