#include <algorithm>

#include "board/board.h"
#include "board/move.h"
#include "platform/failure.h"

namespace {
constexpr int32_t A1 = 0, D1 = 3, F1 = 5, H1 = 7;
constexpr int32_t A8 = 56, D8 = 59, F8 = 61, H8 = 63;

// The rook's part of a castle.
struct CastleRook {
    int32_t from, to, piece;
};
constexpr int KING_SIDE = 0, QUEEN_SIDE = 1;
// [colour: white, black][wing]
constexpr CastleRook kCastleRooks[2][2] = {
    {{H1, F1, pieceCode(Global::COLOUR_WHITE, Global::PIECE_ROOK)},
     {A1, D1, pieceCode(Global::COLOUR_WHITE, Global::PIECE_ROOK)}},
    {{H8, F8, pieceCode(Global::COLOUR_BLACK, Global::PIECE_ROOK)},
     {A8, D8, pieceCode(Global::COLOUR_BLACK, Global::PIECE_ROOK)}},
};
} // namespace

// Game moves keep the histories HISTORY_MARGIN plies ahead (AddMove), so this
// runs only for makes that no game move preceded; never inside a search.
void Board::growHistories(int32_t ply) {
    const size_t size = std::max(hashHistory.size() * 2, static_cast<size_t>(ply) + HISTORY_MARGIN);
    hashHistory.resize(size, 0);
    flagHistory.resize(size, 0);
    if (boardMoves.size() < size) boardMoves.resize(size, 0);
}

uint64_t Board::setWhiteCastle(int32_t state) {
    const uint64_t change = wCastleHash[wCastle] ^ wCastleHash[state];
    wCastle = state;
    return change;
}

uint64_t Board::setBlackCastle(int32_t state) {
    const uint64_t change = bCastleHash[bCastle] ^ bCastleHash[state];
    bCastle = state;
    return change;
}

// A rook leaving its corner, or a capture on an enemy corner, takes that
// corner's right; at most one corner per colour counts, and a side that has
// castled or lost both rights keeps its state.
void Board::UpdateCastleFlags(int32_t, int32_t to, int32_t from) { hashValue ^= castleFlagsChange(to, from); }

uint64_t Board::castleFlagsChange(int32_t to, int32_t from) {
    uint64_t change = 0;
    if (hasCastleRight(wCastle)) {
        if (to == H1 || from == H1)
            change ^= setWhiteCastle(wCastle & Global::LONG_CASTLE);
        else if (to == A1 || from == A1)
            change ^= setWhiteCastle(wCastle & Global::SHORT_CASTLE);
    }
    if (hasCastleRight(bCastle)) {
        if (to == H8 || from == H8)
            change ^= setBlackCastle(bCastle & Global::LONG_CASTLE);
        else if (to == A8 || from == A8)
            change ^= setBlackCastle(bCastle & Global::SHORT_CASTLE);
    }
    return change;
}

// Plays the move and saves in the per-ply history what the unmake restores.
// The key is updated term by term in a local and stored once; the placement
// primitives keep the rest.
int32_t Board::MakeMove(int32_t move, bool record) {
    // The current line; moves deeper than it holds are counted, not kept.
    if (iCurrentMovesDepth < CURRENT_LINE) arrCurrentMoves[iCurrentMovesDepth] = move;
    ++iCurrentMovesDepth;

    // The history of this ply.
    const int32_t n = moveCount;
    if (static_cast<size_t>(n) >= hashHistory.size()) [[unlikely]]
        growHistories(n);
    hashHistory[n] = hashValue;
    flagHistory[n] = passantW | passantB << 6 | wCastle << 12 | bCastle << 15;

    // Side to move; en-passant squares expire.
    uint64_t key = hashValue ^ bHashMove;
    const int32_t oldPassantW = passantW, oldPassantB = passantB;
    turn = -turn;
    moveCount = n + 1;
    passantW = NO_PASSANT_WHITE;
    passantB = NO_PASSANT_BLACK;

    // Decode.
    const int32_t from = MoveFunctions::getFrom(move);
    const int32_t to = MoveFunctions::getTo(move);
    const int32_t piece = MoveFunctions::getPiece(move);
    const int32_t captured = ((move >> 16) & 15) - 1;
    const int32_t type = MoveFunctions::moveType(move);
    const bool whiteMoved = turn == 1;

    auto remove = [this, &key](int32_t sq, int32_t p) {
        clearBoard(sq);
        key ^= pHash[sq][p];
    };
    auto shift = [this, &key](int32_t a, int32_t b, int32_t p) {
        updateBoard(b, a);
        key ^= pHash[a][p] ^ pHash[b][p];
    };
    // The mover has castled; its rook moves beside the king.
    auto castle = [&](int wing) {
        key ^= whiteMoved ? setWhiteCastle(Global::CASTLED) : setBlackCastle(Global::CASTLED);
        const CastleRook& rook = kCastleRooks[whiteMoved ? 0 : 1][wing];
        shift(rook.from, rook.to, rook.piece);
    };

    // What each type does besides moving the man.
    reversable = isReversible(move);
    switch (type) {
    case Global::ORDINARY_CAPTURE:
        remove(to, captured);
        break;
    case Global::SHORT_CASTLE:
        castle(KING_SIDE);
        break;
    case Global::DOUBLE_PAWN:
        if (whiteMoved)
            passantW = to - 8;
        else
            passantB = to + 8;
        break;
    case Global::LONG_CASTLE:
        castle(QUEEN_SIDE);
        break;
    case Global::MOVE_KING_LOSE_CASTLE:
        if (whiteMoved)
            key ^= setWhiteCastle(Global::NO_CASTLE);
        else
            key ^= setBlackCastle(Global::NO_CASTLE);
        if (captured != -1) remove(to, captured);
        break;
    case Global::MOVE_ROOK_LOSE_CASTLE:
        key ^= castleFlagsChange(to, from);
        if (captured != -1) remove(to, captured);
        break;
    case Global::CAPTURE_ROOK_LOSE_CASTLE:
        key ^= castleFlagsChange(to, from);
        remove(to, captured);
        break;
    case Global::PROMO_Q:
    case Global::PROMO_R:
    case Global::PROMO_B:
    case Global::PROMO_N: {
        // The new piece replaces the pawn on from; the tail then moves it.
        static constexpr int32_t down[4] = {2, 5, 3, 4}; // queen, rook, bishop, knight
        const int32_t promoted = piece - down[type - Global::PROMO_Q];
        remove(from, piece);
        setBoard(from, promoted);
        key ^= pHash[from][promoted];
        if (captured != -1) {
            key ^= castleFlagsChange(to, from);
            remove(to, captured);
        }
        break;
    }
    case Global::EN_PASSANT_CAP:
        if (whiteMoved)
            remove(to - 8, pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN));
        else
            remove(to + 8, pieceCode(Global::COLOUR_WHITE, Global::PIECE_PAWN));
        break;
    default:
        break;
    }

    // The man itself, then the en-passant keys.
    const int32_t moved = piece_in_square[from];
    key ^= pHash[from][moved] ^ pHash[to][moved];
    updateBoard(to, from);
    if (passantW != oldPassantW) key ^= passantHashW[oldPassantW % 9] ^ passantHashW[passantW % 9];
    if (passantB != oldPassantB) key ^= passantHashB[oldPassantB % 9] ^ passantHashB[passantB % 9];
    hashValue = key;

    // With record, the new position joins the repetition record.
    return record ? AddRepetition() : 1;
}

// Takes back the newest move: placement by the inverse primitives, the key,
// castle and en-passant state from the history. `reversable` keeps the value
// of the last make.
void Board::UnMake(int32_t move, bool record) {
    if (moveCount <= 0) [[unlikely]]
        throw EngineFailure("take-back with no move made");
    if (record) --zorbistDepth;
    turn = -turn;
    const int32_t n = --moveCount;
    const int32_t flags = flagHistory[n];
    wCastle = (flags >> 12) & 7;
    if (iCurrentMovesDepth > 0) --iCurrentMovesDepth;
    bCastle = (flags >> 15) & 7;
    const bool whiteMoved = turn == -1;

    const int32_t from = MoveFunctions::getFrom(move);
    const int32_t to = MoveFunctions::getTo(move);
    const int32_t piece = MoveFunctions::getPiece(move);
    const int32_t captured = ((move >> 16) & 15) - 1;
    // The king back, then the rook back to its corner.
    auto uncastle = [&](int wing) {
        updateBoard(from, to);
        const CastleRook& rook = kCastleRooks[whiteMoved ? 0 : 1][wing];
        updateBoard(rook.from, rook.to);
    };

    switch (MoveFunctions::moveType(move)) {
    case Global::ORDINARY_CAPTURE:
    case Global::CAPTURE_ROOK_LOSE_CASTLE:
        updateBoard(from, to);
        setBoard(to, captured);
        break;
    case Global::SHORT_CASTLE:
        uncastle(KING_SIDE);
        break;
    case Global::LONG_CASTLE:
        uncastle(QUEEN_SIDE);
        break;
    case Global::MOVE_KING_LOSE_CASTLE:
    case Global::MOVE_ROOK_LOSE_CASTLE:
        updateBoard(from, to);
        if (captured != -1) setBoard(to, captured);
        break;
    case Global::PROMO_Q:
    case Global::PROMO_R:
    case Global::PROMO_B:
    case Global::PROMO_N:
        clearBoard(to);
        setBoard(to, piece);
        updateBoard(from, to);
        if (captured != -1) setBoard(to, captured);
        break;
    case Global::EN_PASSANT_CAP:
        updateBoard(from, to);
        if (whiteMoved)
            setBoard(to - 8, pieceCode(Global::COLOUR_BLACK, Global::PIECE_PAWN));
        else
            setBoard(to + 8, pieceCode(Global::COLOUR_WHITE, Global::PIECE_PAWN));
        break;
    default: // ORDINARY_MOVE, DOUBLE_PAWN
        updateBoard(from, to);
        break;
    }

    hashValue = hashHistory[n];
    passantW = flags & 63;
    passantB = (flags >> 6) & 63;
}
