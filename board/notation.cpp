/*
 * Turns squares and move words into text and keeps the algebraic entry of each game move. The name
 * tables and the history are static: the constructor fills the first and empties the second, so
 * the static text functions give proper names only once a writer exists. addHistory reads the man
 * and the target square from the board, so it has to run before the move is made there.
 * Board::AddMove appends through it, and taking a game move back removes the newest entry.
 */
#include "board/notation.h"

#include "board/board.h"
#include "board/move.h"
#include "platform/failure.h"
#include "platform/text.h"

HistoryWriter::HistoryWriter(Engine* searchEngine) {
    chessBoard = &Board::getInstance();
    setAlgebraicNotes();
    history.clear();
    history.reserve(100);
    search = searchEngine;
}

void HistoryWriter::setAlgebraicNotes() {
    for (int sq = 0; sq < 64; ++sq)
        boardString[sq] = std::string{static_cast<char>('a' + fileOf(sq)), static_cast<char>('1' + rankOf(sq))};
    static constexpr const char* letters[6] = {"R", "N", "B", "Q", "K", ""};
    // Black's codes 6 to 11 reduce to the same kinds, so both colours share the letters.
    for (int p = 0; p < 12; ++p) pieceSt[p] = letters[kindOf(p)];
}

namespace {
bool onLastRank(int to) { return rankOf(to) == 0 || rankOf(to) == 7; }
bool isPawn(int piece) { return kindOf(piece) == Global::PIECE_PAWN; }
} // namespace

std::string HistoryWriter::getUCIMove(int to, int from, int piece) {
    std::string text = boardString[from] + boardString[to];
    if (isPawn(piece) && onLastRank(to)) text += 'q';
    return text;
}

std::string HistoryWriter::getUCIMove(int32_t move) {
    const int to = MoveFunctions::getTo(move);
    std::string text = boardString[MoveFunctions::getFrom(move)] + boardString[to];
    if (isPawn(MoveFunctions::getPiece(move)) && onLastRank(to)) {
        switch (MoveFunctions::moveType(move)) {
        case Global::PROMO_Q: text += 'q'; break;
        case Global::PROMO_R: text += 'r'; break;
        case Global::PROMO_B: text += 'b'; break;
        case Global::PROMO_N: text += 'n'; break;
        default: break;
        }
    }
    return text;
}

uint64_t HistoryWriter::getSame(int piece) const {
    const Board& b = *chessBoard;
    switch (piece) {
    case 0: return b.whiterooks;
    case 1: return b.whiteknights;
    case 3: return b.whitequeen;
    case 6: return b.blackrooks;
    case 7: return b.blackknights;
    case 9: return b.blackqueen;
    default: return 0;
    }
}

// The simplified notation of the game files: no check marks, no move
// numbers, "Q" for every promotion, and a rank digit for disambiguation only
// when another such man shares the origin's file.
void HistoryWriter::addHistory(int to, int from, int plyIndex) {
    const Board& b = *chessBoard;
    const int p = Board::piece_in_square[from];
    // Code -1 stays -1 through kindOf and would index pieceSt below its start.
    if (p < 0) throw EngineFailure("algebraic entry for an empty square " + boardString[from]);
    std::string entry;
    // An ordinary king step changes the square number by 1, 7, 8 or 9, so a difference of 2 can
    // only be castling: e1 to g1 is 4 to 6, "O-O".
    if (kindOf(p) == Global::PIECE_KING && (to - from == 2 || from - to == 2)) {
        entry = to > from ? "O-O" : "O-O-O";
    } else {
        entry = pieceSt[p];
        const uint64_t others = getSame(p) & b.getAttack2(to) & ~Global::set_Mask[from];
        if (others) {
            bool sameFile = false;
            forEachSquare(others, [&](int sq) { sameFile |= fileOf(sq) == fileOf(from); });
            // Index 0 of the square name is the file letter, 1 the rank digit. A knight going from
            // b1 to d2 is "Nbd2" beside one on f3, but "N1d2" beside one on b3.
            entry += boardString[from][sameFile ? 1 : 0];
        }
        const bool pawn = isPawn(p);
        // The target of an en passant capture is empty, so only the comparison with the passant
        // square reveals it; without this the entry would lack the file letter and the "x".
        const bool enPassant = Board::piece_in_square[to] == -1 && pawn &&
                               to == (colourOf(p) == Global::COLOUR_WHITE ? b.getPassantB() : b.getPassantW());
        if (Board::piece_in_square[to] != -1 || enPassant) {
            if (pawn) entry += boardString[from][0];
            entry += 'x';
        }
        entry += boardString[to];
        if (pawn && onLastRank(to)) entry += 'Q';
    }
    entry += ' ';
    if (plyIndex % 2 == 1) entry += '\n';
    history.push_back(std::move(entry));
}

void HistoryWriter::removeLastHistory() {
    // Calling pop_back on an empty vector is undefined, so a history out of step with the game
    // moves stops here.
    if (history.empty()) throw EngineFailure("no algebraic entry left to remove");
    history.pop_back();
}

int HistoryWriter::getNumericPosition(const std::string& name) {
    for (int sq = 0; sq < 64; ++sq)
        if (boardString[sq] == name) return sq;
    return -1;
}

std::string HistoryWriter::removeFrontWhiteSpace(const std::string& text) {
    return std::string(Text::skipFrontWhiteSpace(text));
}
