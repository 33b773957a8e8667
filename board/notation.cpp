#include "board/notation.h"

#include "board/board.h"

HistoryWriter::HistoryWriter(Engine* searchEngine) {
    chessBoard = &Board::getInstance();
    setAlgebraicNotes();
    history.clear();
    history.reserve(100);
    search = searchEngine;
}

void HistoryWriter::setAlgebraicNotes() {
    for (int sq = 0; sq < 64; ++sq)
        boardString[sq] = std::string{static_cast<char>('a' + sq % 8), static_cast<char>('1' + sq / 8)};
    static constexpr const char* letters[6] = {"R", "N", "B", "Q", "K", ""};
    for (int p = 0; p < 12; ++p) pieceSt[p] = letters[p % 6];
}
