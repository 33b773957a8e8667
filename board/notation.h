// Move text: square names, UCI move text and the algebraic history of the
// game that the game files record.
#pragma once

#include <array>
#include <string>
#include <vector>

class Board;
class Engine;

class HistoryWriter {
public:
    explicit HistoryWriter(Engine* search);

    // Empties the algebraic history (a new game).
    void reset() { history.clear(); }

    static inline std::array<std::string, 64> boardString; // [square] "a1".."h8"
    static inline std::array<std::string, 12> pieceSt;     // [piece] letter, "" for pawns
    static inline std::vector<std::string> history;        // one entry per recorded move
    Board* chessBoard = nullptr;
    Engine* search = nullptr;

private:
    void setAlgebraicNotes();
};
