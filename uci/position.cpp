// The "position" command and the move-list applier. An interface sends the
// whole game before every "go", so the applier keeps the recorded game moves
// that the list begins with and plays only what follows them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/move.h"
#include "board/notation.h"
#include "platform/failure.h"
#include "platform/output.h"
#include "platform/text.h"
#include "search/movegen.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

// A move as the list writes it: two squares and, for a promotion, the move
// type of the piece named (none when the text names none).
struct MoveText {
    int32_t from = 0, to = 0;
    int32_t promotion = -1;
};

// "a1".."h8" at text[at], as in HistoryWriter::boardString; -1 otherwise.
int32_t squareAt(std::string_view text, size_t at) {
    const char file = text[at], rank = text[at + 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
    return (rank - '1') * 8 + (file - 'a');
}

// Four characters name two squares; a fifth names the promotion piece.
std::optional<MoveText> readMoveText(std::string_view token) {
    if (token.size() != 4 && token.size() != 5) return std::nullopt;
    MoveText text{squareAt(token, 0), squareAt(token, 2)};
    if (text.from < 0 || text.to < 0) return std::nullopt;
    if (token.size() == 5) {
        switch (token[4]) {
        case 'q': text.promotion = Global::PROMO_Q; break;
        case 'r': text.promotion = Global::PROMO_R; break;
        case 'b': text.promotion = Global::PROMO_B; break;
        case 'n': text.promotion = Global::PROMO_N; break;
        default: return std::nullopt;
        }
    }
    return text;
}

bool isPromotion(int32_t move) {
    const int32_t type = MoveFunctions::moveType(move);
    return type >= Global::PROMO_Q && type <= Global::PROMO_N;
}

// A pawn reaching the last rank without a letter becomes a queen.
int32_t promotionOf(const MoveText& text) {
    return text.promotion == -1 ? Global::PROMO_Q : text.promotion;
}

// Whether a recorded move is the one the text names: the same squares, and
// for a promotion the same piece; only a promotion may name a piece.
bool recordedAs(int32_t move, const MoveText& text) {
    if (MoveFunctions::getFrom(move) != text.from || MoveFunctions::getTo(move) != text.to) return false;
    if (isPromotion(move)) return MoveFunctions::moveType(move) == promotionOf(text);
    return text.promotion == -1;
}

// The legal move of the side to move that the text names, if there is one.
// The generators give queen promotions only; the piece the text names is
// written into the word, as make plays every promotion type. Only the move
// named is tested for legality.
std::optional<int32_t> legalMove(const Board& board, const Engine& engine, const MoveText& text) {
    const int side = board.getTurn();
    MoveList list;
    const int32_t count = engine.candidateMoves(side, list);
    for (int32_t i = 0; i < count; ++i) {
        int32_t move = list[i];
        if (MoveFunctions::getFrom(move) != text.from || MoveFunctions::getTo(move) != text.to) continue;
        if (isPromotion(move)) {
            move = (move & ~(15 << 20)) | (promotionOf(text) << 20);
        } else if (text.promotion != -1) {
            return std::nullopt;
        }
        if (engine.leavesKingAttacked(side, move)) return std::nullopt;
        return move;
    }
    return std::nullopt;
}

// The remaining move list, one blank-separated token at a time.
class Tokens {
public:
    explicit Tokens(std::string_view list) : rest_(Text::skipFrontWhiteSpace(list)) {}
    // A remaining text of three characters or fewer holds no move.
    bool more() const { return rest_.size() > 3; }
    // Whether a token remains at all: a text of nothing but characters read
    // as blanks holds none (skipFrontWhiteSpace leaves the last of them).
    bool any() const { return !rest_.empty() && Text::isTokenChar(rest_.front()); }
    std::string_view head() const { return rest_.substr(0, rest_.find(' ')); }
    void drop() {
        const size_t blank = rest_.find(' ');
        rest_ = blank == std::string_view::npos ? std::string_view{} : Text::skipFrontWhiteSpace(rest_.substr(blank));
    }

private:
    std::string_view rest_;
};

} // namespace

void HistoryWriter::acceptMoves(std::string_view moves) {
    if (!chessBoard || !search) throw EngineFailure("move list applied without a board and a search engine");
    Board& board = *chessBoard;
    Tokens tokens(moves);

    // 1. Keep the recorded game moves that the list begins with.
    const int32_t recorded = board.getCount();
    int32_t kept = 0;
    while (tokens.more() && kept < recorded) {
        const auto text = readMoveText(tokens.head());
        if (!text || !recordedAs(board.GetBoardMove(kept), *text)) break;
        ++kept;
        tokens.drop();
    }

    // 2. Take back the others; the repetition stack is rebuilt for the game
    // that is left.
    if (kept < recorded) board.takeBackGameMoves(kept);
    board.ResetMovesDepth();

    // 3. Play the rest. A token that is no legal move ends the list there.
    while (tokens.more()) {
        const std::string_view token = tokens.head();
        const auto text = readMoveText(token);
        const auto move = text ? legalMove(board, *search, *text) : std::nullopt;
        if (!move) {
            Output::line("info string illegal move " + std::string(token));
            return;
        }
        board.AddMove(*move);
        board.MakeMove(*move, false);
        board.AddRepetitionRoot();
        tokens.drop();
    }
    // A short token at the end is no move either, and is named the same way.
    if (tokens.any()) Output::line("info string illegal move " + std::string(tokens.head()));
}

// "startpos" is always the start position: after a FEN base a new game
// starts first. A FEN is read and checked before anything changes, so a
// malformed one leaves the position and the game as they were.
void Main::position() {
    const std::string_view line = cmd;
    const size_t movesAt = line.find("moves");
    const bool hasMoves = movesAt != std::string_view::npos;
    const std::string_view moves = hasMoves ? line.substr(movesAt + 5) : std::string_view{};

    if (line.find("startpos") != std::string_view::npos) {
        if (hasMoves) latestMoves = std::string(moves);
        if (Board->fenBase) ucinewgame();
        writer->acceptMoves(moves);
        return;
    }

    // Without "fen" the text starts at the line's fourth character.
    const size_t fenAt = line.find("fen");
    const size_t begin = fenAt == std::string_view::npos ? 3 : fenAt + 4;
    const size_t end = hasMoves ? movesAt - 1 : line.size();
    ::Board::FenPosition fen;
    try {
        if (begin > end) throw ::Board::InvalidFen(hasMoves ? "no FEN text before \"moves\"" : "no FEN text");
        fen = ::Board::readFen(line.substr(begin, end - begin));
    } catch (const ::Board::InvalidFen& e) {
        Output::line(std::string("info string invalid fen: ") + e.what());
        return;
    }
    if (hasMoves) Board->undoAll();
    Board->setFenPosition(fen);
    if (hasMoves) writer->acceptMoves(moves);
}
