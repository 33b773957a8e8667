// Move text: square names, UCI move text and the algebraic history of the
// game that the game files record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Board;
class Engine;

class HistoryWriter {
public:
    explicit HistoryWriter(Engine* search);

    // UCI text from the squares: "q" follows for any pawn move to the first
    // or last rank, whatever the pawn becomes.
    static std::string getUCIMove(int to, int from, int piece);
    // UCI text of a move word: a promotion names its own piece.
    static std::string getUCIMove(int32_t move);

    // Appends the entry of the move from `from` to `to`, made from ply
    // plyIndex; the move is still unmade (the man stands on from). A line
    // feed follows the entries of odd plies.
    void addHistory(int to, int from, int plyIndex);
    // Empties the algebraic history (a new game).
    void reset() { history.clear(); }
    // Drops the newest entry (a game move taken back).
    void removeLastHistory();

    // The square named exactly so, -1 for none.
    static int getNumericPosition(const std::string& name);
    // The text from its first character above the blank and up to 'z' on;
    // with none such, its last character alone.
    static std::string removeFrontWhiteSpace(const std::string& text);
    // The men of the code for a rook, knight or queen, else 0: the kinds
    // whose entries name their origin when another could go to the same square.
    uint64_t getSame(int piece) const;

    // Applies a UCI move list to the game: keeps the recorded game moves the
    // list begins with, takes back the others and plays the rest, each
    // checked to be legal; an illegal token is named in one line and ends
    // the list. Defined with the position command.
    void acceptMoves(std::string_view moves);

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
