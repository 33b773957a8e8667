#include <algorithm>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "platform/failure.h"

void Board::AddMove(int32_t move) {
    if (!writer) throw EngineFailure("game move recorded without a bound history writer");
    // Grow here, at a game move, so that the search's makes never allocate.
    const size_t need = static_cast<size_t>(moveCount) + 1 + HISTORY_MARGIN;
    if (boardMoves.size() < need || hashHistory.size() < need) growHistories(moveCount + 1);
    boardMoves[moveCount] = move;
    writer->addHistory(MoveFunctions::getTo(move), MoveFunctions::getFrom(move), moveCount);
}

int32_t Board::GetBoardMove(int32_t k) const {
    return k >= 0 && static_cast<size_t>(k) < boardMoves.size() ? boardMoves[k] : 0;
}

int32_t Board::GetMoveAtDepth(int32_t ply) const {
    return ply >= 0 && ply < CURRENT_LINE ? arrCurrentMoves[ply] : 0;
}

// A top below 0 only follows game moves taken back one by one with record;
// the stack then starts again rather than read below its first level. A full
// stack slides.
int32_t Board::nextLevel() {
    if (zorbistDepth < 0) zorbistDepth = 0;
    if (zorbistDepth + 1 >= REPETITION_LEVELS) slideRepetition();
    return ++zorbistDepth;
}

// Only levels with the same side to move are compared, back to the level
// that begins the stretch. The hundred-ply test comes first.
int32_t Board::pushReversible(uint64_t key) {
    const int32_t b = nextLevel();
    zorbistHistory[b] = key;
    lastReversableMove[b] = lastReversableMove[b - 1];
    const int32_t c = lastReversableMove[b];
    if (b - c > 99) return 5;
    int32_t count = 1;
    for (int32_t i = b - 2; i >= std::max(c, 1); i -= 2)
        if (zorbistHistory[i] == key) ++count;
    return count;
}

// A position more than 100 reversible plies back can no longer be compared:
// the hundred-ply result comes first. Keeping the newest REPETITION_KEEP
// levels leaves every level a later push can compare, even after the search
// line on top has been taken back. Boundaries that fall below level 1 keep
// their distance, floored where it is long past 99 plies.
void Board::slideRepetition() {
    const int32_t drop = zorbistDepth - REPETITION_KEEP;
    for (int32_t k = 1; k <= REPETITION_KEEP; ++k) {
        zorbistHistory[k] = zorbistHistory[k + drop];
        lastReversableMove[k] = std::max(lastReversableMove[k + drop] - drop, -REPETITION_LEVELS);
    }
    zorbistDepth = REPETITION_KEEP;
}

int32_t Board::AddRepetition() {
    if (reversable) return pushReversible(hashValue);
    // An irreversible move: a new stretch begins with this position.
    const int32_t b = nextLevel();
    zorbistHistory[b] = hashValue;
    lastReversableMove[b] = b;
    return 1;
}

int32_t Board::AddRepetitionRoot() {
    iCurrentMovesDepth = 0;
    if (reversable) return pushReversible(hashValue);
    // After an irreversible game move no earlier position can recur: the
    // stack restarts with this one.
    zorbistDepth = 1;
    zorbistHistory[1] = hashValue;
    lastReversableMove[1] = lastReversableMove[0];
    return 1;
}

void Board::resetRepetition() {
    zorbistDepth = 1;
    zorbistHistory[1] = hashValue;
    lastReversableMove[0] = lastReversableMove[1] = 1;
    iCurrentMovesDepth = 0;
}

// Plays back the root's recording of the game since its last irreversible
// move: that position (or the base position) at level 1, then one push per
// reversible game move. hashHistory[p] is the key of the game position at
// ply p for every p below moveCount.
void Board::rebuildRepetition() {
    int32_t start = 0;
    for (int32_t k = moveCount - 1; k >= 0; --k)
        if (!isReversible(boardMoves[k])) {
            start = k + 1;
            break;
        }
    auto keyAt = [this](int32_t ply) { return ply < moveCount ? hashHistory[ply] : hashValue; };
    resetRepetition();
    zorbistHistory[1] = keyAt(start);
    for (int32_t p = start + 1; p <= moveCount; ++p) pushReversible(keyAt(p));
}

void Board::takeBackGameMoves(int32_t ply) {
    if (!writer) throw EngineFailure("game moves taken back without a bound history writer");
    for (int32_t k = moveCount - 1; k >= std::max(ply, 0); --k) {
        UnMake(boardMoves[k], false);
        writer->removeLastHistory();
    }
    rebuildRepetition();
}

void Board::undoAll() { takeBackGameMoves(0); }
