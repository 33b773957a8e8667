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

    // ---- game files (gamefile.cpp)

    // Writes the current game into `file` from its start: the tag block, then
    // every history entry exactly as recorded. A failure to open, write or
    // close is reported on standard output and the call returns normally.
    void historyToFile(const std::string& file);

    static inline std::array<std::string, 64> boardString; // [square] "a1".."h8"
    static inline std::array<std::string, 12> pieceSt;     // [piece] letter, "" for pawns
    static inline std::vector<std::string> history;        // one entry per recorded move
    Board* chessBoard = nullptr;
    Engine* search = nullptr;

private:
    void setAlgebraicNotes();
};
