// Root search: the root moves with their own scores (draws marked by the low
// bit), iterative deepening from depth 2, one info line per iteration, and
// the best move played as a game move.
#include <string>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "board/tables.h"
#include "platform/output.h"
#include "search/search.h"

namespace {

// The first iteration's depth.
constexpr int32_t kFirstDepth = 2;
// An iteration whose first move scores this much below the last best score
// asks for more time.
constexpr int64_t kFailLowMargin = 30;
// Scores above this are mates (or, at exactly kRootBest, a plain score).
constexpr int64_t kMateBound = 9999;
// Root scores: the best moves of an iteration sort last, the others keep
// their order in front of them.
constexpr int32_t kRootBest = 10000;
constexpr int32_t kRootOther = 2000;
// Kept back in the history each search: counters are divided by this.
constexpr int16_t kHistoryAgeing = 10;
// Killer rows cleared before each search.
constexpr int32_t kClearedKillerRows = 25;

bool isMarker(int32_t word) {
    return word == Engine::TT_PV || word == Engine::STANDPAT_PV || word == Engine::ROOTDRAW_PV ||
           word == Engine::SEARCHDRAW_PV || word == Engine::MATE_PV;
}

const char* markerText(int32_t word) {
    switch (word) {
    case Engine::TT_PV:
        return "tt";
    case Engine::STANDPAT_PV:
        return "standPat";
    case Engine::ROOTDRAW_PV:
        return "rootDraw";
    case Engine::SEARCHDRAW_PV:
        return "searchDraw";
    default:
        return "mate";
    }
}

std::string lineMoveText(int32_t word) {
    return HistoryWriter::getUCIMove(MoveFunctions::getTo(word), MoveFunctions::getFrom(word),
                                     MoveFunctions::getPiece(word));
}

} // namespace

// Stops at the first legal move, lowest list entry first.
bool Engine::isStaleMate(int side) {
    if (inCheck(side)) return false;
    MoveList list;
    const int32_t count = GetAllMoves(side, list); // not in check: no evasions to ask for
    for (int32_t i = 0; i < count; ++i)
        if (!leavesKingAttacked(side, list[i])) return false;
    return true;
}

std::string Engine::scoreText(int64_t score) {
    if (score > kMateBound && score != kRootBest) return "mate " + std::to_string((MATE_SCORE + 1 - score) / 2);
    if (score < -kMateBound - 1) return "mate " + std::to_string((-MATE_SCORE - score) / 2);
    return "cp " + std::to_string(score);
}

std::string Engine::pvText(int32_t bestMove) {
    std::string text = lineMoveText(bestMove);
    for (int32_t c = 1; c < MAX_PLY; ++c) {
        const int32_t word = PV[0][c];
        text += ' ';
        if (isMarker(word)) {
            text += markerText(word);
            break;
        }
        text += lineMoveText(word);
    }
    return text;
}

void Engine::storeLineAsHashMoves() {
    Board& b = *chessBoard;
    int32_t made = 0;
    while (made < MAX_PLY && !isMarker(PV[0][made])) {
        const int32_t word = PV[0][made];
        HashTable->addHash(static_cast<int32_t>(b.hashValue % static_cast<uint64_t>(Global::HASHSIZE)), word,
                           -MATE_SCORE, 0, HASH_BETA, 0, ancient);
        b.MakeMove(word, false);
        ++made;
    }
    while (made > 0) b.UnMake(PV[0][--made], false);
}

void Engine::searchRoot(int side, int32_t depth, MoveList& moves, std::array<int32_t, MAX_MOVES>& scores,
                        int32_t count, RootState& state) {
    Board& b = *chessBoard;
    int64_t best = ALPHA_START;
    state.iterationBest = false;
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t m = moves[i];
        const bool drawMarked = (scores[i] & 1) != 0;
        int64_t v;
        if (drawMarked) {
            // A draw at once: not searched.
            v = 0;
            if (!state.iterationBest && state.lastScore > kFailLowMargin && !stop) GotoTimeState(TIME_STATE_FAIL_LOW);
        } else if (!state.iterationBest) {
            b.MakeMove(m, true);
            v = -Max(-side, depth - 1, ALPHA_START, BETA_START, false, inCheck(-side), false, false);
            --thisDepth;
            b.UnMake(m, true);
            if (v < state.lastScore - kFailLowMargin && v <= kMateBound && !stop) GotoTimeState(TIME_STATE_FAIL_LOW);
        } else {
            b.MakeMove(m, true);
            v = -Max(-side, depth - 1, -best - 1, -best, false, inCheck(-side), false, false);
            --thisDepth;
            if (v > best && !stop) {
                GotoTimeState(TIME_STATE_FAIL_HIGH);
                v = -Max(-side, depth - 1, ALPHA_START, -best, false, inCheck(-side), false, false);
                --thisDepth;
            }
            b.UnMake(m, true);
        }
        GotoTimeState(TIME_STATE_HAVE_1ST_MOVE);

        const bool becomesBest = (!stop && (!state.iterationBest || v > best)) || !state.haveBest;
        if (!becomesBest) {
            scores[i] = kRootOther + 2 * i + (drawMarked ? 1 : 0);
            continue;
        }
        if (drawMarked) {
            PV[0][0] = m;
            PV[0][1] = ROOTDRAW_PV;
            lengthPV[0] = 1;
            scores[i] = kRootBest - 1 - 2 * i;
            best = 0;
        } else {
            if (stop) {
                // Taken only because nothing else exists: its search was cut
                // short and left no line of its own.
                PV[0][0] = m;
                PV[0][1] = STANDPAT_PV;
                lengthPV[0] = 1;
            }
            scores[i] = kRootBest - 2 * i;
            best = v;
        }
        state.lastScore = best;
        state.bestMove = m;
        state.haveBest = true;
        state.iterationBest = true;
        // Later root moves' searches may write row 0 (an internal deepening
        // of their first reply does); the line printed and stored is this one.
        state.bestLine = PV[0];
    }
}

std::string Engine::search(int32_t searchTime, int32_t maximumTime, int32_t maxDepth, bool infinite) {
    Board& b = *chessBoard;
    const int side = b.getTurn();
    startClock(searchTime, maximumTime, infinite);

    // The age stamped on this search's table entries. History keeps a tenth
    // of its counts from one search to the next, and none at age 7.
    ancient = (b.getCount() / 2) >> 3;
    for (auto* table : {&Hist, &Hist2})
        for (auto& row : *table)
            for (auto& counter : row)
                counter = ancient == 7 ? 0 : static_cast<int16_t>(counter / kHistoryAgeing);
    for (int32_t row = 0; row < kClearedKillerRows; ++row) killerMoves[row] = {0, 0};

    nodes = 0;
    MoveList moves;
    std::array<int32_t, MAX_MOVES> scores{};
    int32_t count = candidateMoves(side, moves);
    thisDepth = 0;

    // Legal moves only, each with a first score: a draw mark, or the
    // quiescence score with the mark bit clear. The legality test shares the
    // make of the scoring: each extra make and take-back of a capture would
    // reorder the piece lists that later searches walk.
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t m = moves[i];
        const int32_t repeated = b.MakeMove(m, true);
        if (inCheck(side)) {
            for (int32_t k = i; k + 1 < count; ++k) {
                moves[k] = moves[k + 1];
                scores[k] = scores[k + 1];
            }
            --count;
            b.UnMake(m, true);
            continue;
        }
        if (repeated == 3 || b.getDraw() == 100 || isStaleMate(-side)) {
            scores[i] = 1;
        } else {
            scores[i] = static_cast<int32_t>(-Quies(-side, 1, ALPHA_START, BETA_START)) & ~1;
            --thisDepth;
        }
        b.UnMake(m, true);
    }
    if (count == 0) return "0000";
    sortMoves(0, count, moves, scores);

    RootState state;
    int32_t depth = kFirstDepth;
    while (depth <= maxDepth) {
        GotoTimeState(TIME_STATE_ITERATION_START);
        if (!timeLeft()) stop = true;
        if (stop && state.haveBest) break;
        if (depth > kFirstDepth) storeLineAsHashMoves();
        thisDepth = 0;

        searchRoot(side, depth, moves, scores, count, state);
        PV[0] = state.bestLine;

        const int32_t printed = (stop && !state.iterationBest) ? depth - 1 : depth;
        measureSpeed();
        Output::line("info depth " + std::to_string(printed) + " score " + scoreText(state.lastScore) + " nodes " +
                     std::to_string(nodes) + " nps " + std::to_string(nps) + " pv " + pvText(state.bestMove));
        sortMoves(0, count, moves, scores);
        depth = printed + 1;
    }

    // Without an iteration the first scores choose.
    const int32_t played = state.haveBest ? state.bestMove : moves[count - 1];
    b.AddMove(played);
    b.MakeMove(played, false);
    b.AddRepetitionRoot();
    return HistoryWriter::getUCIMove(played);
}
