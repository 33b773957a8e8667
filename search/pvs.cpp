// Principal-variation search: fail-soft alpha-beta with null windows over
// the main table, razoring, futility pruning, a null move, check and
// pawn-push extensions, late-move reductions, repetition draws and mate and
// stalemate scores. The moves come from the staged supply (movesupply.cpp).
#include "board/board.h"
#include "board/move.h"
#include "board/tables.h"
#include "search/evaluation.h"
#include "search/search.h"

namespace {

// Razoring: at this depth, this far below alpha, while the opponent has
// more than kRazorEnemyMen men (king included), search one ply less.
constexpr int32_t kRazorDepth = 3;
constexpr int64_t kRazorMargin = 900;
constexpr int32_t kRazorEnemyMen = 3;
// Futility: margins at depths 2 and 1 for moves that cannot reach alpha.
constexpr int64_t kFutilityMargin2 = 500;
constexpr int64_t kFutilityMargin1 = 200;
// A pawn reaching its seventh rank is extended while material is at most this.
constexpr int32_t kPawnPushMaterial = 4999;
// Late-move reductions: from kReduceFromDepth on, a quiet move after this
// many moves searched (in a null window, in a wider one) goes
// kLateMoveReduction plies shallower than an unextended move.
constexpr int32_t kReduceAfterNullWindow = 3;
constexpr int32_t kReduceAfterWideWindow = 14;
constexpr int32_t kReduceFromDepth = 2;
constexpr int32_t kLateMoveReduction = 1;
// Null move: the pass is searched this many plies shallower than the node's
// other moves, the deep reduction from kNullDeepFromDepth on while a side
// has more than kNullDeepMen men (king included).
constexpr int32_t kNullReduction = 2;
constexpr int32_t kNullReductionDeep = 3;
constexpr int32_t kNullDeepFromDepth = 7;
constexpr int32_t kNullDeepMen = 3;
// Each side needs this many men, king included, before it may pass.
constexpr int32_t kNullMinMen = 2;
// The table's null-fail flag: passing here got the side mated.
constexpr int32_t kNullThreat = 1;
// MakeMove's repetition count from which the position is a draw: it stood
// on the board before (the hundred-ply limit counts 5).
constexpr int32_t kDrawCount = 2;
// The entry type of a node without legal moves (mate or stalemate).
constexpr int32_t kNoMovesEntry = 4;

// The mover's history counter of a move's squares.
int16_t& historyOf(int side, int32_t move) {
    auto& table = side == 1 ? Engine::Hist : Engine::Hist2;
    return table[MoveFunctions::getFrom(move)][MoveFunctions::getTo(move)];
}

// C++20 wraps the 16-bit counter on conversion, as 16-bit arithmetic does.
void countInHistory(int side, int32_t move) {
    int16_t& counter = historyOf(side, move);
    counter = static_cast<int16_t>(counter + 1);
}

// The score of the child node after a move (or the pass) from side's view:
// Max while depth is left, the quiescence search from depth 0 on. The child
// entered its ply; it is left again here.
inline int64_t searchChild(Engine& engine, int side, int32_t depth, int64_t alpha, int64_t beta, bool afterNull,
                           bool childInCheck, bool noPrune) {
    const int64_t v = depth > 0 ? -engine.Max(-side, depth, -beta, -alpha, afterNull, childInCheck, noPrune, false)
                                : -engine.Quies(-side, 0, -beta, -alpha);
    --Engine::thisDepth;
    return v;
}

} // namespace

int64_t Engine::Max(int side, int32_t depth, int64_t alpha, int64_t beta, bool afterNull, bool sideInCheck,
                    bool noPrune, bool noHashCut) {
    // Step 1. Entry, the clock check and the input poll by node count.
    ++thisDepth;
    ++nodes;
    if ((nodes >= nextTimeCheck && !timeLeft()) || (nodes >= nextInputCheck && inputEndsSearch())) {
        stop = true;
        return 0;
    }
    if (stop) return 0;
    // The per-ply tables end here: no deeper line.
    if (thisDepth >= MAX_PLY - 1) return lastPlyScore(side, alpha, beta);

    Board& b = *chessBoard;
    TransTable& table = *HashTable;
    const int32_t index = static_cast<int32_t>(b.hashValue % static_cast<uint64_t>(Global::HASHSIZE));
    const int64_t material = b.GetMaterialScore(side);

    // Step 2. Razoring: far below alpha at depth 3, search the node as depth 2.
    bool razored = false;
    if (!noPrune && !sideInCheck && depth == kRazorDepth && material + kRazorMargin <= alpha &&
        b.getNumberOfPieces(-side) > kRazorEnemyMen) {
        depth = kRazorDepth - 1;
        razored = true;
    }

    // Step 3. Table probe.
    int32_t nullFlag = 0;
    const int32_t slot = table.hasHash(index);
    if (slot != TransTable::NO_SLOT) {
        table.setNew(index, slot, ancient);
        int64_t v = table.getValue(index, slot);
        const int32_t d = table.getDepth(index, slot);
        switch (table.getType(index, slot)) {
        case HASH_ALPHA:
            if (!noHashCut && d >= depth && v <= alpha) {
                ++nodes;
                return v;
            }
            break;
        case HASH_EXACT:
            if (!noHashCut && d >= depth && alpha < v && v < beta) {
                SavePV(TT_PV);
                ++nodes;
                return v;
            }
            break;
        case HASH_BETA:
            if (!noHashCut && d >= depth && v >= beta) {
                ++nodes;
                return v;
            }
            break;
        case kNoMovesEntry:
            // Mate or stalemate holds at any depth; a mate is scored at this ply.
            if (v == -MATE_SCORE) v = thisDepth - MATE_SCORE;
            if (alpha < v && v < beta) SavePV(TT_PV);
            return v;
        default:
            break;
        }
        nullFlag = table.getNullFail(index, slot);
    }

    // Step 4. Futility: too far below alpha for quiet moves to matter.
    bool futile = false;
    int64_t margin = 0;
    if (!noPrune && !sideInCheck) {
        if (depth == 2 && material + kFutilityMargin2 <= alpha) {
            futile = true;
            margin = kFutilityMargin2;
        } else if (depth == 1 && material + kFutilityMargin1 <= alpha) {
            futile = true;
            margin = kFutilityMargin1;
        }
    }

    // Step 5. Null move: if passing still reaches beta, the node fails high.
    // Not where the node already stands far below alpha (razored, futile):
    // the pass would not reach beta. Not in check, where passing is no
    // legal answer, nor right after a pass, which would only hand the move
    // back. Not where the table knows passing gets us mated. Not with pawns
    // and kings alone or a side without a man besides its king: there having
    // to move is often the loss (zugzwang), so passing overrates the node.
    if (!razored && !futile && !sideInCheck && !afterNull && nullFlag != kNullThreat &&
        b.bitboard != b.pawnsKings && b.getMinNumberOfPieces() >= kNullMinMen) {
        b.SwitchTurn();
        const int32_t reduction =
            (depth >= kNullDeepFromDepth && b.getMaxNumberOfPieces() > kNullDeepMen) ? kNullReductionDeep
                                                                                       : kNullReduction;
        const int64_t v = searchChild(*this, side, depth - 1 - reduction, beta - 1, beta, true, false, false);
        b.SwitchTurn();
        if (v >= beta) {
            // No move and no threat to store: the pass is no move.
            if (!stop) table.addHash(index, 0, v, depth, HASH_BETA, 0, ancient);
            return v;
        }
        // Passing gets us mated: a threat; later probes skip the null move.
        if (v <= -MATE_THRESHOLD) nullFlag = kNullThreat;
    }

    // Step 6. The moves, stage by stage.
    NodeMoves node;
    startMoves(node, side, depth, alpha, beta, sideInCheck, index);
    int64_t best = VALUE_START;
    int32_t bestMove = node.firstHashMove;
    int32_t searched = 0;
    int32_t pruned = 0;
    bool legalSeen = false;
    bool alphaRaised = false;
    bool pvFromDraw = false;

    int32_t m;
    bool testLegal;
    while (nextMove(node, side, m, testLegal)) {
        const int32_t repeated = b.MakeMove(m, true);
        if (testLegal && inCheck(side)) {
            b.UnMake(m, true);
            continue;
        }

        int64_t v;
        // A repetition or the hundred-ply limit scores a draw unsearched.
        const bool draw = repeated >= kDrawCount;
        if (draw) {
            v = 0;
        } else {
            const int32_t piece = MoveFunctions::getPiece(m);
            const int32_t to = MoveFunctions::getTo(m);
            const bool isPawn = kindOf(piece) == Global::PIECE_PAWN;
            const bool givesCheck = inCheck(-side);
            int32_t extension = 0;
            bool pawnPush = false;
            if (givesCheck) {
                extension = 1;
            } else if (isPawn && (rankOf(to) == 6 || rankOf(to) == 1) && b.getTotalValue() <= kPawnPushMaterial &&
                       !sideInCheck) {
                extension = 1;
                pawnPush = true;
            }
            const bool passed = isPawn && Evaluation2::isPassedPawn(side, to);

            // Step 7. Futility pruning of a move that leaves us below alpha.
            if (futile && extension == 0 && !givesCheck && !passed && b.GetMaterialScore(side) + margin <= alpha) {
                ++pruned;
                b.UnMake(m, true);
                legalSeen = true;
                continue;
            }

            // Step 8. Late-move reduction of quiet moves.
            const bool reduced = node.stage == NON_CAPS &&
                                 ((alpha == beta - 1 && searched > kReduceAfterNullWindow) ||
                                  searched > kReduceAfterWideWindow) &&
                                 depth >= kReduceFromDepth && !passed && !givesCheck;
            const int32_t newDepth = reduced ? depth - 1 - kLateMoveReduction : depth - 1 + extension;
            // A pawn push to the seventh and the answers to a check are
            // searched without pruning in the child.
            const bool childNoPrune = pawnPush || sideInCheck;

            // Step 9. Full window for the first move, null window and
            // re-search for the others.
            if (searched == 0) {
                v = searchChild(*this, side, newDepth, alpha, beta, false, givesCheck, childNoPrune);
            } else {
                v = searchChild(*this, side, newDepth, alpha, alpha + 1, false, givesCheck, childNoPrune);
                if (v > alpha) {
                    if (reduced) {
                        // Without the reduction, in the full window, even when
                        // the null window already reached beta. A reduced move
                        // gives no check; it keeps the no-prune flag only
                        // below beta. (No move is reduced in check, so only a
                        // push to the seventh that is not passed sets the flag
                        // here, and that needs a pawn placed on a first or
                        // last rank.)
                        v = searchChild(*this, side, depth - 1, alpha, beta, false, givesCheck,
                                        v < beta && childNoPrune);
                    } else if (v < beta) {
                        // The re-search asks for a full ply before the
                        // extension: at depth 1 an extended move is re-searched
                        // by the quiescence search.
                        v = searchChild(*this, side, depth - 1 > 0 ? newDepth : 0, alpha, beta, false, givesCheck,
                                        childNoPrune);
                    }
                }
            }
        }

        b.UnMake(m, true);
        if (stop) return 0;

        // Step 10. Cut-off, or a new best line.
        if (v > best) {
            best = v;
            if (v > alpha) {
                if (v >= beta) {
                    table.addHash(index, m, v, depth, HASH_BETA, nullFlag, ancient);
                    countInHistory(side, m);
                    if (node.stage == NON_CAPS) recordKiller(m, v);
                    return v;
                }
                bestMove = m;
                alpha = v;
                alphaRaised = true;
                pvFromDraw = draw;
                if (draw) {
                    const int p = thisDepth;
                    PV[p - 1][p - 1] = b.GetMoveAtDepth(p - 1);
                    PV[p - 1][p] = m;
                    PV[p - 1][p + 1] = SEARCHDRAW_PV;
                    lengthPV[p - 1] = static_cast<int8_t>(p + 1);
                }
            }
        }
        ++searched;
        legalSeen = true;
    }

    // Step 11. Mate, stalemate, or the node's entry and line.
    if (!legalSeen) {
        if (sideInCheck) {
            const int64_t mated = thisDepth - MATE_SCORE;
            if (alpha < mated && mated < beta) SavePV(MATE_PV);
            table.addHash(index, bestMove, -MATE_SCORE, depth, kNoMovesEntry, nullFlag, ancient);
            return mated;
        }
        if (alpha < 0 && 0 < beta) SavePV(SEARCHDRAW_PV);
        table.addHash(index, bestMove, 0, depth, kNoMovesEntry, nullFlag, ancient);
        return 0;
    }

    int32_t type = alphaRaised ? HASH_EXACT : HASH_ALPHA;
    int64_t value = best;
    // Pruned moves might have done better: the bound is only one-sided.
    if (pruned > 0) {
        if (type == HASH_EXACT)
            type = HASH_BETA;
        else
            value = alpha;
    }
    table.addHash(index, bestMove, value, depth, type, nullFlag, ancient);
    if (type == HASH_EXACT) countInHistory(side, bestMove);
    if (alphaRaised && !pvFromDraw) copyPVRow();
    return value;
}
