// Process-wide constants and tables shared by every part of the engine:
// named constants, piece tables, hash-table sizes and the board geometry.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

// Squares run a1 = 0, b1 = 1, ... h8 = 63: the file in the low three bits,
// the rank above them. A negative square keeps its arithmetic-shift rank.
constexpr int fileOf(int sq) { return sq & 7; }
constexpr int rankOf(int sq) { return sq >> 3; }

// The lowest square of a set; 64 when the set is empty.
constexpr int lowestSquare(uint64_t set) { return std::countr_zero(set); }

// Takes the lowest square out of a non-empty set: the step of a walk that
// consumes the set as it goes.
constexpr int popLowest(uint64_t& set) {
    const int sq = lowestSquare(set);
    set &= set - 1;
    return sq;
}

// Calls visit(square) for each square of a set, lowest first. The set is
// cleared after the visit, as the hand-written loops did, which keeps the
// small bodies' code as it was.
template <typename Visit>
constexpr void forEachSquare(uint64_t set, Visit visit) {
    for (; set; set &= set - 1) visit(lowestSquare(set));
}

class Global {
public:
    Global() = delete;

    // Colour indices, for tables indexed by colour.
    static constexpr int32_t COLOUR_WHITE = 0;
    static constexpr int32_t COLOUR_BLACK = 1;

    // Piece kinds, which are white's piece codes; black's codes are these
    // plus PIECE_KINDS (pieceCode below), -1 marks an empty square.
    static constexpr int32_t PIECE_ROOK = 0;
    static constexpr int32_t PIECE_KNIGHT = 1;
    static constexpr int32_t PIECE_BISHOP = 2;
    static constexpr int32_t PIECE_QUEEN = 3;
    static constexpr int32_t PIECE_KING = 4;
    static constexpr int32_t PIECE_PAWN = 5;
    static constexpr int32_t PIECE_KINDS = 6;

    // Castle states, one per side. SHORT_CASTLE and LONG_CASTLE double as
    // the move types of the castling moves.
    static constexpr int32_t NO_CASTLE = 0;
    static constexpr int32_t CASTLED = 1;
    static constexpr int32_t SHORT_CASTLE = 2;
    static constexpr int32_t LONG_CASTLE = 4;
    static constexpr int32_t BOTH_CASTLE = 6;

    // Move types (6 is none).
    static constexpr int32_t ORDINARY_MOVE = 0;
    static constexpr int32_t ORDINARY_CAPTURE = 1;
    static constexpr int32_t DOUBLE_PAWN = 3;
    static constexpr int32_t MOVE_KING_LOSE_CASTLE = 5;
    static constexpr int32_t MOVE_ROOK_LOSE_CASTLE = 7;
    static constexpr int32_t CAPTURE_ROOK_LOSE_CASTLE = 8;
    static constexpr int32_t PROMO_Q = 9;
    static constexpr int32_t PROMO_R = 10;
    static constexpr int32_t PROMO_B = 11;
    static constexpr int32_t PROMO_N = 12;
    static constexpr int32_t EN_PASSANT_CAP = 13;

    // Game-end codes.
    static constexpr int32_t CHECKMATE = 1;
    static constexpr int32_t DRAW_REPETITION = 2;
    static constexpr int32_t DRAW_50MOVES = 3;
    static constexpr int32_t STALEMATE = 4;
    static constexpr int32_t INSUFICIENT_MATERIAL = 5;

    // Material-table mark for material with which neither side can win.
    static constexpr int32_t materialDraw = 999999;

    // Piece tables, [piece code]: white R N B Q K P, then black R N B Q K P.
    // Piece values are written in place by the piece-value options.
    static inline std::array<int32_t, 12> values = {500, 325, 325, 900, 2000, 100,
                                                    500, 325, 325, 900, 2000, 100};
    // Capture-ordering value of the captured piece.
    static constexpr std::array<int32_t, 12> invValues = {2, 3, 3, 1, 0, 4, 2, 3, 3, 1, 0, 4};
    // Place values of the mixed-radix material key; kings weigh 0.
    static constexpr std::array<int32_t, 12> materialOffset = {1,    81,  9,    729,  0, 2916,
                                                               3, 243, 27, 1458, 0, 26244};
    static constexpr std::array<bool, 12> slides = {true, false, true, true, false, false,
                                                    true, false, true, true, false, false};

    // Hash-table sizes, changed by the table-size options.
    static inline int32_t HASHSIZE = 262144;     // indexes of the main table (two slots each)
    static inline int32_t PawnHASHSIZE = 174762; // entries of the pawn table
    static inline int32_t EvalHASHSIZE = 349524; // entries of each evaluation table

    // Start-position material under the current values (8000 by default);
    // set by the material-table builder.
    static inline int32_t totalValue = 0;

    // Diagonal line numbers and lengths, [square].
    static const std::array<int32_t, 64> Diag1Groups; // file + rank: a1 side to h8 side
    static const std::array<int32_t, 64> Diag2Groups; // file - rank + 7: a8 side to h1 side
    static const std::array<int32_t, 64> Diag1Length;
    static const std::array<int32_t, 64> Diag2Length;

    // Rook-trap corners: {a1,b1,a2,b2}, {g1,h1,g2,h2}; black's are shifted up 48.
    static constexpr std::array<uint64_t, 2> wRookTrap = {0x303ULL, 0xC0C0ULL};
    static constexpr std::array<uint64_t, 2> bRookTrap = {0x303ULL << 48, 0xC0C0ULL << 48};

    // Computed masks and rays, filled once by initMasks() from the board's
    // constructor. A ray never holds its origin and runs to the edge.
    static inline std::array<uint64_t, 64> set_Mask{};
    static inline std::array<uint64_t, 8> fileMasks{};
    static inline std::array<uint64_t, 8> rankMasks{};
    static inline std::array<uint64_t, 15> diag1Masks{}; // [file + rank]
    static inline std::array<uint64_t, 15> diag2Masks{}; // [file - rank + 7]
    static inline std::array<uint64_t, 64> plus9{};      // up and right
    static inline std::array<uint64_t, 64> plus7{};      // up and left
    static inline std::array<uint64_t, 64> plus8{};      // up
    static inline std::array<uint64_t, 64> plus1{};      // right
    static inline std::array<uint64_t, 64> whitePassedPawnMasks{};
    static inline std::array<uint64_t, 64> blackPassedPawnMasks{};
    static inline std::array<std::array<uint64_t, 64>, 2> passed_masks{};  // [colour][square]
    static inline std::array<std::array<uint64_t, 64>, 2> mask_in_front{}; // [colour][square]
    static inline std::array<std::array<uint64_t, 64>, 2> mask_behind{};   // [colour][square]
    static inline std::array<std::array<uint64_t, 64>, 2> mask_forward{};  // [colour][square]
    static inline std::array<uint64_t, 8> neighbour_files{};               // [file]

    // Fills the computed masks and rays; a table built from another comes after it.
    static void initMasks();

    // Men in a set. The build targets every x86-64 machine, where
    // std::popcount becomes a library call; this inline sum of bit fields is
    // shorter than the call and stays in the caller.
    static constexpr int32_t bitCount(uint64_t b) {
        b -= (b >> 1) & 0x5555555555555555ULL;
        b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
        b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int32_t>((b * 0x0101010101010101ULL) >> 56);
    }
};

// The piece code of a kind for COLOUR_WHITE or COLOUR_BLACK.
constexpr int32_t pieceCode(int32_t colour, int32_t kind) { return kind + Global::PIECE_KINDS * colour; }
// The kind of a piece code. A remainder, so -1 (no piece) stays -1.
constexpr int32_t kindOf(int32_t piece) { return piece % Global::PIECE_KINDS; }
// The colour of a piece code: COLOUR_WHITE below black's first code, which
// takes -1 (no piece) too; callers ask it of men.
constexpr int32_t colourOf(int32_t piece) {
    return piece < Global::PIECE_KINDS ? Global::COLOUR_WHITE : Global::COLOUR_BLACK;
}

// Whether a side's castle state still holds a right to castle: SHORT_CASTLE,
// LONG_CASTLE or BOTH_CASTLE, not NO_CASTLE or CASTLED.
constexpr bool hasCastleRight(int32_t castle) { return castle > Global::CASTLED; }
