// The evaluation's weights: the values and tables its terms are scored
// with. They live apart from the evaluation's declarations so that a change
// of weight rebuilds only what reads them: the evaluation's own files and
// the tuning options, which scale the writable tables in place.
//
// Tables by phase are indexed [Evaluation2::MIDDLE_GAME or END_GAME][...];
// "relative rank" counts from the colour's own first rank
// (Evaluation2::RelativeRanks).
#pragma once

#include <array>
#include <cstdint>

namespace Weights {

// Indexed by the absolute net centre count; larger counts take the last entry.
inline constexpr std::array<int32_t, 34> CenterScoreArray = {
    0,  1,  2,  4,  7,  12, 17, 26, 37, 40, 40, 40, 40, 40, 40, 40, 40,
    40, 40, 40, 40, 40, 40, 40, 40, 40, 45, 45, 45, 45, 45, 45, 45, 45};
inline constexpr int32_t TEMPO_BONUS = 30; // for the side to move
// The lazy estimate cuts when it lies this far outside the window.
inline constexpr int32_t LAZY_MARGIN = 100;
// King safety is scored while the end-game coefficient is at most this.
inline constexpr double KING_SAFETY_PHASE_LIMIT = 0.7;

// ---- pawn tables; [phase][...]. The writable ones are scaled by tuning.

// [phase][relative rank * 8 + file]
inline constexpr std::array<std::array<int32_t, 64>, 2> PawnVals = {{
    {0, 0,  0,  0,  0,  0,  0,  0,  //
     0, 0,  0,  -10, -10, 0, 0, 0,  //
     1, 1,  1,  10, 10, 1,  1,  1,  //
     3, 3,  3,  13, 13, 3,  3,  3,  //
     6, 6,  6,  13, 13, 6,  6,  6,  //
     10, 10, 10, 20, 20, 10, 10, 10, //
     10, 10, 10, 20, 20, 10, 10, 10, //
     0, 0,  0,  0,  0,  0,  0,  0},
    {0,  0,  0,  0,  0,  0,  0,  0,  //
     7,  7,  7,  8,  8,  7,  7,  7,  //
     9,  9,  9,  10, 10, 9,  9,  9,  //
     15, 15, 15, 22, 22, 15, 15, 15, //
     18, 18, 18, 26, 26, 18, 18, 18, //
     22, 22, 22, 30, 30, 22, 22, 22, //
     30, 30, 30, 35, 35, 30, 30, 30, //
     0,  0,  0,  0,  0,  0,  0,  0},
}};
// [phase][relative rank]
inline constexpr std::array<std::array<int32_t, 8>, 2> PassedPawnBonus = {{
    {0, 7, 13, 17, 25, 38, 80, 0},
    {0, 15, 23, 35, 47, 90, 200, 0},
}};
inline std::array<std::array<int32_t, 8>, 2> CandidatePawnBonus = {{
    {0, 5, 5, 10, 15, 30, 0, 0},
    {0, 10, 12, 17, 25, 40, 0, 0},
}};
// [phase][file]
inline std::array<std::array<int32_t, 8>, 2> ChainPawn = {{
    {7, 9, 10, 10, 10, 10, 9, 7},
    {0, 0, 0, 0, 0, 0, 0, 0},
}};
inline std::array<std::array<int32_t, 8>, 2> IsolatedPawn = {{
    {6, 8, 10, 10, 10, 10, 8, 6},
    {8, 10, 10, 10, 10, 10, 10, 8},
}};
inline std::array<std::array<int32_t, 8>, 2> WeakPawn = {{
    {6, 8, 10, 10, 10, 10, 8, 6},
    {9, 10, 10, 10, 10, 10, 10, 9},
}};
inline std::array<std::array<int32_t, 8>, 2> DoubledPawn = {{
    {6, 9, 10, 10, 10, 10, 9, 6},
    {17, 20, 20, 20, 20, 20, 20, 17},
}};

// ---- piece tables

// [phase][squares attacked inside the mobility area]
inline std::array<std::array<int32_t, 9>, 2> KNIGHT_MOBILITY = {{
    {-15, -10, -8, 0, 8, 12, 15, 16, 17},
    {-15, -10, -8, 0, 8, 12, 15, 16, 17},
}};
inline std::array<std::array<int32_t, 16>, 2> BISHOP_MOBILITY = {{
    {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 16, 17, 17, 18, 18, 18},
    {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 16, 17, 17, 18, 18, 18},
}};
inline constexpr std::array<std::array<int32_t, 16>, 2> ROOK_MOBILITY = {{
    {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 15, 16, 16, 17, 17, 19},
    {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 15, 16, 16, 17, 17, 19},
}};
inline constexpr std::array<std::array<int32_t, 32>, 2> QUEEN_MOBILITY = {{
    {-15, -12, -3, 0,  5,  10, 12, 13, 14, 15, 15, 16, 16, 16, 17, 17,
     17,  17,  18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20, 20, 20},
    {-15, -12, -3, 0,  5,  10, 12, 13, 14, 15, 15, 16, 16, 16, 17, 17,
     17,  17,  18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20, 20, 20},
}};
// [relative rank * 8 + file]
inline constexpr std::array<int32_t, 64> KnightVals = {
    -2, -2, -2, -2, -2, -2, -2, -2, //
    -2, 1,  1,  1,  1,  1,  1,  -2, //
    -2, 1,  4,  4,  4,  4,  1,  -2, //
    -2, 1,  5,  6,  6,  5,  1,  -2, //
    -2, 1,  6,  8,  8,  6,  1,  -2, //
    -2, 1,  6,  8,  8,  6,  1,  -2, //
    -2, 1,  1,  1,  1,  1,  1,  -2, //
    -2, -2, -2, -2, -2, -2, -2, -2};
inline constexpr int32_t BACKRANK_MINOR = 20;
inline constexpr int32_t ROOK_7TH_RANK = 35;
inline constexpr int32_t DOUBLED_ROOKS_7TH = 60;
inline constexpr int32_t QUEEN_ROOK_7TH_RANK = 100;
inline constexpr int32_t ROOK_IN_FRONT_QUEEN = 25; // own queen behind the rook on its file
inline constexpr int32_t ROOK_BEHIND_QUEEN = 12;   // own queen ahead of it
inline constexpr int32_t ROOK_DOUBLED = 20;
inline constexpr int32_t ROOK_OPEN = 20;
inline constexpr int32_t ROOK_SEMI = 10; // middle game; the end game counts ROOK_OPEN

// ---- king tables

// [square]: end-game king placement
inline constexpr std::array<int32_t, 64> kingVals = {
    -2, -2, -2, -2, -2, -2, -2, -2, //
    -2, 1,  1,  1,  1,  1,  1,  -2, //
    -2, 1,  4,  4,  4,  4,  1,  -2, //
    -2, 1,  4,  8,  8,  4,  1,  -2, //
    -2, 1,  4,  8,  8,  4,  1,  -2, //
    -2, 1,  4,  4,  4,  4,  1,  -2, //
    -2, 1,  1,  1,  1,  1,  1,  -2, //
    -2, -2, -2, -2, -2, -2, -2, -2};
// [relative rank of a shield pawn]
inline constexpr std::array<int32_t, 8> PawnProtection = {0, 13, 5, 3, 1, 0, 0, 0};
// [attacker kinds: 1 pawns, 2 minors, 4 rooks, 8 queens]
inline constexpr std::array<int8_t, 16> TABLE = {0, 0, 0, 1, 0, 1, 2, 2,
                                                 1, 2, 2, 3, 3, 3, 4, 4};
// [relative rank of the king]
inline constexpr std::array<int32_t, 8> KingAttackVal = {2, 0, 0, 0, 0, 0, 0, 2};
// [danger count]
inline constexpr std::array<int32_t, 35> kingSafetyEval = {
    0,   2,   3,   6,   12,  18,  25,  37,  50,  75,  100, 125,
    150, 175, 200, 225, 250, 275, 300, 325, 350, 375, 400, 425,
    450, 475, 500, 525, 550, 575, 600, 600, 600, 600, 600};

} // namespace Weights
