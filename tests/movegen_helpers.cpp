/*
 * Puts test positions on the one shared Board, so a new setFen also changes what earlier
 * references to it show. Move words are built and taken apart through MoveFunctions.
 * legalByFiltering plays its trial moves on that same board and takes each back before the next.
 */
#include "movegen_helpers.h"

#include <algorithm>

#include "board/move.h"
#include "board_check.h"
#include "search/search.h"
#include "uci/uci.h"

Board& setFen(const std::string& fen) {
    ensureStartUp();
    Board& b = Board::getInstance();
    b.acceptFen(fen);
    return b;
}

Engine& engine() {
    ensureStartUp();
    return *Main::theSearch;
}

int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// The target starts at the third character: "e2e4" gives from 12 and to 28.
int32_t mv(const char* squares, int piece, int captured, int type) {
    return MoveFunctions::makeMove(sq(squares + 2), sq(squares), piece, captured, type);
}

std::string moveName(int32_t move) {
    auto name = [](int s) { return std::string{static_cast<char>('a' + fileOf(s)), static_cast<char>('1' + rankOf(s))}; };
    return name(MoveFunctions::getFrom(move)) + name(MoveFunctions::getTo(move)) + "/" +
           std::to_string(MoveFunctions::moveType(move));
}

std::string moveNames(const std::vector<int32_t>& moves) {
    std::string out;
    for (int32_t m : moves) out += moveName(m) + " ";
    return out;
}

std::vector<int32_t> firstOf(const MoveList& list, int32_t n) { return {list.begin(), list.begin() + n}; }

std::vector<int32_t> legalByFiltering() {
    Board& b = Board::getInstance();
    Engine& e = engine();
    const int side = b.getTurn();
    const bool check = e.inCheck(side);
    MoveList list;
    const int32_t n = e.GetAllMoves(side, list);
    std::vector<int32_t> legal;
    for (int32_t i = 0; i < n; ++i) {
        const int type = MoveFunctions::moveType(list[i]);
        // The generator also castles out of check, and the test after the move would miss that, as
        // the king has left the attacked square.
        if (check && (type == Global::SHORT_CASTLE || type == Global::LONG_CASTLE)) continue;
        b.MakeMove(list[i], false);
        if (!e.inCheck(side)) legal.push_back(list[i]);
        b.UnMake(list[i], false);
    }
    return legal;
}
