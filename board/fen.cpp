// FEN input. The text is read and checked into a FenPosition first; only a
// position that passed every check is put on the board, so malformed input
// never leaves the board half set.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/notation.h"
#include "platform/text.h"

namespace {

using Squares = std::array<int32_t, 64>;

[[noreturn]] void reject(const std::string& reason) { throw Board::InvalidFen(reason); }

int codeOfLetter(char c) {
    switch (c) {
    case 'R': return 0;
    case 'N': return 1;
    case 'B': return 2;
    case 'Q': return 3;
    case 'K': return 4;
    case 'P': return 5;
    case 'r': return 6;
    case 'n': return 7;
    case 'b': return 8;
    case 'q': return 9;
    case 'k': return 10;
    case 'p': return 11;
    default: return -1;
    }
}

std::vector<std::string_view> splitOnBlanks(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t blank = text.find(' ');
        fields.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) return fields;
        text.remove_prefix(blank + 1);
    }
}

// Placement: the segments are read last character first while the square
// counts down from h8, so each segment's first character lands on the
// a-file of its rank. Squares are not counted per rank: a short or long
// segment shifts what follows. Characters other than digits 1-8 and piece
// letters are skipped.
Squares readPlacement(std::string_view field) {
    const std::vector<std::string_view> segments = [&] {
        std::vector<std::string_view> parts;
        for (;;) {
            const size_t slash = field.find('/');
            parts.push_back(field.substr(0, slash));
            if (slash == std::string_view::npos) return parts;
            field.remove_prefix(slash + 1);
        }
    }();
    if (segments.size() != 8) reject("expected eight ranks separated by '/'");

    Squares squares;
    squares.fill(-1);
    int s = 63;
    for (std::string_view segment : segments) {
        for (auto c = segment.rbegin(); c != segment.rend(); ++c) {
            if (*c >= '1' && *c <= '8') {
                s -= *c - '0';
            } else if (const int piece = codeOfLetter(*c); piece >= 0) {
                if (s < 0) reject("more than 64 squares");
                squares[s] = piece;
                s -= 1;
            }
        }
    }
    if (s < -1) reject("more than 64 squares");
    return squares;
}

// Castling letters in order: "K" sets the king-side right alone, "Q" adds
// the queen-side right (so "QK" leaves only the king side); the same for
// "k" and "q". Anything else is skipped.
void readCastling(std::string_view field, int32_t& wCastle, int32_t& bCastle) {
    auto addLong = [](int32_t& state) {
        state = state == Global::NO_CASTLE ? Global::LONG_CASTLE : Global::BOTH_CASTLE;
    };
    for (char c : field) {
        if (c == 'K') wCastle = Global::SHORT_CASTLE;
        else if (c == 'Q') addLong(wCastle);
        else if (c == 'k') bCastle = Global::SHORT_CASTLE;
        else if (c == 'q') addLong(bCastle);
    }
}

// Men of the given colour (0 white, 1 black) that attack the square, on the
// squares alone.
int attackersOf(const Squares& board, int target, int colour) {
    const int file = fileOf(target), rank = rankOf(target);
    int count = 0;
    auto pieceAt = [&](int f, int r) { return f < 0 || f > 7 || r < 0 || r > 7 ? -2 : board[r * 8 + f]; };

    // A pawn attacks diagonally forward, so it stands one rank behind the target.
    const int pawnRank = colour == 0 ? rank - 1 : rank + 1;
    for (int df : {-1, 1})
        if (pieceAt(file + df, pawnRank) == pieceCode(colour, Global::PIECE_PAWN)) count += 1;

    static constexpr int knight[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& d : knight)
        if (pieceAt(file + d[0], rank + d[1]) == pieceCode(colour, Global::PIECE_KNIGHT)) count += 1;

    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && pieceAt(file + df, rank + dr) == pieceCode(colour, Global::PIECE_KING)) count += 1;

    static constexpr int rays[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& d : rays) {
        const bool straight = d[0] == 0 || d[1] == 0;
        const int slider = pieceCode(colour, straight ? Global::PIECE_ROOK : Global::PIECE_BISHOP);
        int f = file + d[0], r = rank + d[1];
        while (pieceAt(f, r) == -1) {
            f += d[0];
            r += d[1];
        }
        const int p = pieceAt(f, r);
        if (p == slider || p == pieceCode(colour, Global::PIECE_QUEEN)) count += 1;
    }
    return count;
}

// Material the board's tables have room for: one king and at most 8 pawns a
// side, and no more pieces beyond the start set than pawns missing (so at
// most 16 men a side). This keeps the material key inside its table, every
// piece list within 16 and the queen counts within their correction rows.
void checkMaterial(const Squares& squares) {
    int counts[12] = {};
    for (int p : squares)
        if (p >= 0) counts[p] += 1;
    static constexpr int startCount[Global::PIECE_KINDS] = {2, 2, 2, 1, 1, 8}; // R N B Q K P
    for (int colour = 0; colour < 2; ++colour) {
        const std::string side = colour == 0 ? "white" : "black";
        const int* n = counts + pieceCode(colour, Global::PIECE_ROOK); // by kind: the rook's code is the first
        if (n[Global::PIECE_KING] != 1) reject(side + " must have exactly one king");
        int promoted = 0;
        for (int t = 0; t < Global::PIECE_KINDS; ++t)
            if (t != Global::PIECE_PAWN && n[t] > startCount[t]) promoted += n[t] - startCount[t];
        if (n[Global::PIECE_PAWN] > 8) reject("more than 8 " + side + " pawns");
        if (promoted > 8 - n[Global::PIECE_PAWN]) reject("more promoted " + side + " pieces than missing pawns");
    }
    for (int sq = 0; sq < 64; ++sq) {
        const int p = squares[sq];
        if (kindOf(p) == Global::PIECE_PAWN && (sq < 8 || sq >= 56)) reject("pawn on the first or last rank");
    }
}

int kingSquare(const Squares& squares, int king) {
    for (int sq = 0; sq < 64; ++sq)
        if (squares[sq] == king) return sq;
    return -1;
}

// A right whose king and rook have left their home squares cannot be used;
// the castling moves assume both are there.
int32_t playableRights(const Squares& squares, int32_t state, int colour) {
    const int home = colour == 0 ? 4 : 60;
    const int king = pieceCode(colour, Global::PIECE_KING);
    const int rook = pieceCode(colour, Global::PIECE_ROOK);
    if (squares[home] != king) return Global::NO_CASTLE;
    if (squares[home + 3] != rook) state &= ~Global::SHORT_CASTLE;
    if (squares[home - 4] != rook) state &= ~Global::LONG_CASTLE;
    return state;
}

// Whether the square can be behind a pawn of the side not to move that has
// just advanced two squares: on that side's third rank, the pawn in front,
// the square and the one the pawn came from empty.
bool doubleStepCouldLeave(const Squares& squares, int sq, int turn) {
    if (turn == -1) // black just moved: a square on the sixth rank
        return rankOf(sq) == 5 && squares[sq - 8] == pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN) &&
               squares[sq] == -1 && squares[sq + 8] == -1;
    return rankOf(sq) == 2 && squares[sq + 8] == pieceCode(Global::COLOUR_WHITE, Global::PIECE_PAWN) &&
           squares[sq] == -1 && squares[sq - 8] == -1;
}

} // namespace

Board::FenPosition Board::readFen(std::string_view fen) {
    const std::vector<std::string_view> fields = splitOnBlanks(fen);
    if (fields.size() != 6) reject("expected six fields separated by single blanks");
    for (std::string_view f : fields)
        if (f.empty()) reject("expected six fields separated by single blanks");

    FenPosition pos;
    pos.squares = readPlacement(fields[0]);
    // Any side letter but "w" means black, "W" included.
    pos.turn = fields[1].front() == 'w' ? -1 : 1;
    readCastling(fields[2], pos.wCastle, pos.bCastle);

    int passant = -1;
    if (fields[3].front() != '-') {
        passant = HistoryWriter::getNumericPosition(std::string(fields[3]));
        if (passant < 0) reject("bad en-passant square '" + std::string(fields[3]) + "'");
    }
    const std::optional<int32_t> drawCount = Text::readDecimal(fields[4]);
    if (!drawCount) reject("bad halfmove clock '" + std::string(fields[4]) + "'");
    pos.drawCount = *drawCount;
    // The fullmove number must be readable, but its value is not kept.
    if (!Text::readDecimal(fields[5])) reject("bad fullmove number '" + std::string(fields[5]) + "'");

    checkMaterial(pos.squares);
    const int whiteKing = kingSquare(pos.squares, pieceCode(Global::COLOUR_WHITE, Global::PIECE_KING));
    const int blackKing = kingSquare(pos.squares, pieceCode(Global::COLOUR_BLACK, Global::PIECE_KING));
    const int moverKing = pos.turn == -1 ? whiteKing : blackKing;
    const int otherKing = pos.turn == -1 ? blackKing : whiteKing;
    const int moverColour = pos.turn == -1 ? 0 : 1;
    if (attackersOf(pos.squares, otherKing, moverColour) > 0) reject("the side not to move is in check");
    if (attackersOf(pos.squares, moverKing, 1 - moverColour) > 2)
        reject("the side to move is checked by more than two men");

    pos.wCastle = playableRights(pos.squares, pos.wCastle, 0);
    pos.bCastle = playableRights(pos.squares, pos.bCastle, 1);
    // With white to move the square is behind a black pawn, and the reverse.
    if (passant >= 0 && doubleStepCouldLeave(pos.squares, passant, pos.turn)) {
        if (pos.turn == -1)
            pos.passantB = passant;
        else
            pos.passantW = passant;
    }
    return pos;
}

void Board::setFenPosition(const FenPosition& pos) {
    clearPlacement();
    // Placed from h8 down to a1, each rank from the h-file to the a-file
    // (the text names a rank from a to h): every piece list then starts in
    // descending square order, the order the generators and the evaluation
    // walk it in.
    for (int sq = 63; sq >= 0; --sq)
        if (pos.squares[sq] >= 0) setBoard(sq, pos.squares[sq]);
    turn = pos.turn;
    wCastle = pos.wCastle;
    bCastle = pos.bCastle;
    passantW = pos.passantW;
    passantB = pos.passantB;
    drawCount = pos.drawCount;

    moveCount = 0;
    hashValue = keyFromScratch();
    // The position is the first of the new game's reversible stretch.
    resetRepetition();
    fenBase = true;
}
