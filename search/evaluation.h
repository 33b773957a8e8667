// The static evaluation: a tapered sum of material, pawn structure, passed
// pawns, mobility, rook, king-safety and pattern terms, with an exact cache,
// a lazy cache and a pawn cache.
//
// Every term is held from black's point of view (positive favours black);
// only the result of getEval is turned to the side to move. Per-colour
// operations take the colour index (0 white, 1 black); getEval and
// isPassedPawn take the side sign (-1 white, +1 black).
//
// All state is process-wide: one evaluation runs at a time, and the terms of
// the last one stay readable for the dump. The operations are spread over
// evaluation.cpp (driver, caches, dump), pawns.cpp, pieces.cpp and
// kingsafety.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search/hashtable.h"

class Board;
class MoveHelper;

class Evaluation2 {
public:
    // Binds the board; the first construction also creates the pawn table and
    // both evaluation tables. The program entry constructs the one instance.
    Evaluation2();

    // ---- driver, caches and dump (evaluation.cpp)

    // The score of the board's position for the side to move `side`. The
    // window steers only the lazy cut: an estimate more than LAZY_MARGIN
    // outside it returns a bound. Results are cached by position key alone.
    static int32_t getEval(int32_t side, int32_t alpha, int32_t beta);
    // Prints the terms as the last evaluation left them.
    static void printEvalTerms();
    static void clearEvalHash(); // the exact table, then the lazy one
    static void clearPawnHash();
    // New, empty tables of the current Global sizes.
    static void reSizeEvalHash();
    static void reSizePawnHash();
    // Text of a single-precision value: shortest round trip, plain decimal,
    // at least one digit after the point ("0.0", "0.70000005").
    static std::string coefficientText(float v);

    // ---- pawn structure and passed pawns (pawns.cpp)

    static void SetPawnAttack(int colour);
    static void GetPawnsScore(int colour, uint64_t ownPawns, uint64_t enemyPawns);
    static void GetPassedPawnScorePhase1(uint64_t passedPawns, int colour);
    static void GetPassedPawnScorePhase2(uint64_t passedPawns, int colour);
    // No enemy pawn ahead on the square's own or neighbour files; the mover
    // is white for side -1, black otherwise.
    static bool isPassedPawn(int32_t side, int32_t square);

    // ---- piece terms (pieces.cpp)

    static void setDevelopmentBonus();
    static void setTrapPenalties();
    static int32_t GetKnightEval(int colour, uint64_t area, int kingSquare);
    static int32_t GetBishopEval(int colour, uint64_t area, int kingSquare);
    static int32_t GetQueenEval(int colour, uint64_t area, int kingSquare);
    static void GetRookEval(int colour, uint64_t ownQueens, uint64_t area, uint64_t ownPawns,
                            uint64_t enemyPawns, int enemyKingSquare);

    // ---- king safety (kingsafety.cpp)

    static void SetKingEval(int colour);
    static int32_t GetEndGameKing();
    static int32_t GetKingPawnShield(int colour, uint64_t kingZone, uint64_t ownPawns);
    static int32_t GetKingSafety(int colour, int kingSquare, uint64_t kingZone);

    // ---- owned objects

    static inline Board* chessBoard = nullptr;
    static inline MoveHelper* Helper = nullptr;
    static inline std::unique_ptr<TransTable> PawnTable;
    static inline std::unique_ptr<TransTable> EvalTable;     // exact results
    static inline std::unique_ptr<TransTable> EvalTableLazy; // lazy estimates, same index

    // Attack sets by colour and kind, rebuilt by every evaluation that gets
    // past the caches. [colour][kind]
    static constexpr int PAWN_BOARD = 0;
    static constexpr int KNIGHT_BOARD = 1;
    static constexpr int BISHOP_BOARD = 2;
    static constexpr int ROOK_BOARD = 3;
    static constexpr int QUEEN_BOARD = 4;
    static constexpr int KING_BOARD = 5;
    static constexpr int ALL_BOARD = 6; // the union of the other six
    static inline std::array<std::array<uint64_t, 7>, 2> boardAttacks{};

    // ---- scratch terms, black's view; two-element terms are [phase]

    static inline int32_t material = 0;
    static inline std::array<int32_t, 2> pawnScore{};
    static inline uint64_t passBits = 0; // every passed pawn of both colours
    static inline std::array<int32_t, 2> passScore{};
    static inline int32_t centre = 0; // net centre attacks, then their value
    static inline std::array<int32_t, 2> mobility{};
    static inline int32_t develop = 0;
    static inline int32_t castle = 0;
    static inline int32_t trapped = 0;
    static inline int32_t kingSafety = 0;
    static inline int32_t pawnShield = 0;
    static inline int32_t endKingSafety = 0;
    static inline int32_t knightEval = 0;
    static inline int32_t bishopEval = 0;
    static inline int32_t queenEval = 0;
    static inline std::array<int32_t, 2> rookEval{};
    static inline int32_t tempo = 0;
    static inline int32_t hungPenalty = 0;     // nothing computes it
    static inline int32_t weakAttackScore = 0; // nothing computes it
    static inline int32_t finalScore = 0;      // the last full evaluation's result
    static inline uint64_t whiteKingZone = 0;
    static inline uint64_t blackKingZone = 0;
    static inline int32_t wKingPos = 0;
    static inline int32_t bKingPos = 0;
    static inline float endGameCoefficient = 0.0f;
    static inline float midGameCoefficient = 0.0f;

    // ---- shared constants

    static constexpr int MIDDLE_GAME = 0;
    static constexpr int END_GAME = 1;
    // [colour][rank]: the rank counted from the colour's own first rank.
    static constexpr std::array<std::array<int32_t, 8>, 2> RelativeRanks = {{
        {0, 1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1, 0},
    }};
    static constexpr uint64_t CENTER_BITS = 0x0000001818000000ULL; // d4, e4, d5, e5
    // Indexed by the absolute net centre count; larger counts take the last entry.
    static constexpr std::array<int32_t, 34> CenterScoreArray = {
        0,  1,  2,  4,  7,  12, 17, 26, 37, 40, 40, 40, 40, 40, 40, 40, 40,
        40, 40, 40, 40, 40, 40, 40, 40, 40, 45, 45, 45, 45, 45, 45, 45, 45};
    static constexpr int32_t TEMPO_BONUS = 30;
    static constexpr int32_t LAZY_MARGIN = 100;
    // King safety is scored while the end-game coefficient is at most this.
    static constexpr double KING_SAFETY_PHASE_LIMIT = 0.7;

    // ---- pawn tables; [phase][...]. The writable ones are scaled by tuning.

    // [phase][relative rank * 8 + file]
    static constexpr std::array<std::array<int32_t, 64>, 2> PawnVals = {{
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
    static constexpr std::array<std::array<int32_t, 8>, 2> PassedPawnBonus = {{
        {0, 7, 13, 17, 25, 38, 80, 0},
        {0, 15, 23, 35, 47, 90, 200, 0},
    }};
    static inline std::array<std::array<int32_t, 8>, 2> CandidatePawnBonus = {{
        {0, 5, 5, 10, 15, 30, 0, 0},
        {0, 10, 12, 17, 25, 40, 0, 0},
    }};
    // [phase][file]
    static inline std::array<std::array<int32_t, 8>, 2> ChainPawn = {{
        {7, 9, 10, 10, 10, 10, 9, 7},
        {0, 0, 0, 0, 0, 0, 0, 0},
    }};
    static inline std::array<std::array<int32_t, 8>, 2> IsolatedPawn = {{
        {6, 8, 10, 10, 10, 10, 8, 6},
        {8, 10, 10, 10, 10, 10, 10, 8},
    }};
    static inline std::array<std::array<int32_t, 8>, 2> WeakPawn = {{
        {6, 8, 10, 10, 10, 10, 8, 6},
        {9, 10, 10, 10, 10, 10, 10, 9},
    }};
    static inline std::array<std::array<int32_t, 8>, 2> DoubledPawn = {{
        {6, 9, 10, 10, 10, 10, 9, 6},
        {17, 20, 20, 20, 20, 20, 20, 17},
    }};

    // ---- piece tables

    // [phase][squares attacked inside the mobility area]
    static inline std::array<std::array<int32_t, 9>, 2> KNIGHT_MOBILITY = {{
        {-15, -10, -8, 0, 8, 12, 15, 16, 17},
        {-15, -10, -8, 0, 8, 12, 15, 16, 17},
    }};
    static inline std::array<std::array<int32_t, 16>, 2> BISHOP_MOBILITY = {{
        {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 16, 17, 17, 18, 18, 18},
        {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 16, 17, 17, 18, 18, 18},
    }};
    static constexpr std::array<std::array<int32_t, 16>, 2> ROOK_MOBILITY = {{
        {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 15, 16, 16, 17, 17, 19},
        {-15, -12, -3, 0, 5, 10, 12, 13, 14, 15, 15, 16, 16, 17, 17, 19},
    }};
    static constexpr std::array<std::array<int32_t, 32>, 2> QUEEN_MOBILITY = {{
        {-15, -12, -3, 0,  5,  10, 12, 13, 14, 15, 15, 16, 16, 16, 17, 17,
         17,  17,  18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20, 20, 20},
        {-15, -12, -3, 0,  5,  10, 12, 13, 14, 15, 15, 16, 16, 16, 17, 17,
         17,  17,  18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 20, 20, 20, 20},
    }};
    // [relative rank * 8 + file]
    static constexpr std::array<int32_t, 64> KnightVals = {
        -2, -2, -2, -2, -2, -2, -2, -2, //
        -2, 1,  1,  1,  1,  1,  1,  -2, //
        -2, 1,  4,  4,  4,  4,  1,  -2, //
        -2, 1,  5,  6,  6,  5,  1,  -2, //
        -2, 1,  6,  8,  8,  6,  1,  -2, //
        -2, 1,  6,  8,  8,  6,  1,  -2, //
        -2, 1,  1,  1,  1,  1,  1,  -2, //
        -2, -2, -2, -2, -2, -2, -2, -2};
    static constexpr int32_t BACKRANK_MINOR = 20;
    static constexpr int32_t ROOK_7TH_RANK = 35;
    static constexpr int32_t DOUBLED_ROOKS_7TH = 60;
    static constexpr int32_t QUEEN_ROOK_7TH_RANK = 100;
    static constexpr int32_t ROOK_IN_FRONT_QUEEN = 25; // own queen behind the rook on its file
    static constexpr int32_t ROOK_BEHIND_QUEEN = 12;   // own queen ahead of it
    static constexpr int32_t ROOK_DOUBLED = 20;
    static constexpr int32_t ROOK_OPEN = 20;
    static constexpr int32_t ROOK_SEMI = 10; // middle game; the end game counts ROOK_OPEN

    // ---- king tables

    static constexpr uint64_t kingZoneMask = 0x0000000000070707ULL; // a1-c3
    // [king's file]: the left file of its zone
    static constexpr std::array<int32_t, 8> kingFileShifts = {0, 0, 1, 2, 3, 4, 5, 5};
    // [square]: end-game king placement
    static constexpr std::array<int32_t, 64> kingVals = {
        -2, -2, -2, -2, -2, -2, -2, -2, //
        -2, 1,  1,  1,  1,  1,  1,  -2, //
        -2, 1,  4,  4,  4,  4,  1,  -2, //
        -2, 1,  4,  8,  8,  4,  1,  -2, //
        -2, 1,  4,  8,  8,  4,  1,  -2, //
        -2, 1,  4,  4,  4,  4,  1,  -2, //
        -2, 1,  1,  1,  1,  1,  1,  -2, //
        -2, -2, -2, -2, -2, -2, -2, -2};
    // [relative rank of a shield pawn]
    static constexpr std::array<int32_t, 8> PawnProtection = {0, 13, 5, 3, 1, 0, 0, 0};
    // [attacker kinds: 1 pawns, 2 minors, 4 rooks, 8 queens]
    static constexpr std::array<int8_t, 16> TABLE = {0, 0, 0, 1, 0, 1, 2, 2,
                                                     1, 2, 2, 3, 3, 3, 4, 4};
    // [relative rank of the king]
    static constexpr std::array<int32_t, 8> KingAttackVal = {2, 0, 0, 0, 0, 0, 0, 2};
    // [danger count]
    static constexpr std::array<int32_t, 35> kingSafetyEval = {
        0,   2,   3,   6,   12,  18,  25,  37,  50,  75,  100, 125,
        150, 175, 200, 225, 250, 275, 300, 325, 350, 375, 400, 425,
        450, 475, 500, 525, 550, 575, 600, 600, 600, 600, 600};

private:
    // ---- the steps of getEval, in their order (evaluation.cpp)

    // A cached result: the exact one, or the lazy estimate's bound when it
    // cuts.
    static std::optional<int32_t> probeCaches(int32_t index, uint64_t key, int32_t alpha, int32_t beta);
    static std::optional<int32_t> lazyBound(int32_t estimate, int32_t alpha, int32_t beta);
    static void resetTerms();
    static void scorePawnStructure();
    static int32_t lazyEstimate(int32_t side);
    static void scorePieces();
    static int32_t blend(int32_t side);
};
