#include "search/search.h"

#include "board/board.h"
#include "board/movehelper.h"
#include "board/tables.h"

Engine::Engine() {
    if (!setUpDone) classSetUp();
    chessBoard = &Board::getInstance();
    Helper = &MoveHelper::getInstance();
    perft = 0;
}

// Once per process, in this order; only the main table is ever made again.
void Engine::classSetUp() {
    setUpDone = true;
    for (auto& row : Hist) row.fill(0);
    for (auto& row : Hist2) row.fill(0);
    HashTable = std::make_unique<TransTable>(Global::HASHSIZE, 0);
    moveOrder.fill(0);
    for (auto& row : killerMoves) row.fill(0);
    infiniteTimeControl = false;
    for (auto& row : PV) row.fill(0);
    lengthPV.fill(0);
    rand.setSeed(9);
}

// A table that already has the size is emptied where it stands, so that a
// new game never needs room for two tables. A new size makes a new table
// while the old one is still held: when it cannot be made, the old one stays.
void Engine::resetHash() {
    if (HashTable && HashTable->size == Global::HASHSIZE)
        HashTable->clearMainHash();
    else
        HashTable = std::make_unique<TransTable>(Global::HASHSIZE, 0);
}

bool Engine::inCheck(int side) const {
    const Board& b = *chessBoard;
    if (side == 1) return b.isBlackAttacked(Board::getPos(b.blackking));
    return b.isWhiteAttacked(Board::getPos(b.whiteking));
}

void Engine::SavePV(int32_t marker) {
    const int p = thisDepth;
    PV[p - 1][p - 1] = Board::getInstance().GetMoveAtDepth(p - 1);
    PV[p - 1][p] = marker;
    lengthPV[p - 1] = static_cast<int8_t>(p);
}

void Engine::copyPVRow() {
    const int p = thisDepth;
    PV[p - 1][p - 1] = Board::getInstance().GetMoveAtDepth(p - 1);
    lengthPV[p - 1] = lengthPV[p];
    for (int c = p; c <= lengthPV[p]; ++c) PV[p - 1][c] = PV[p][c];
}
