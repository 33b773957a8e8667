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
// kingsafety.cpp; the weights they score with are in weights.h.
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
    // window steers only the lazy cut: an estimate more than
    // Weights::LAZY_MARGIN outside it returns a bound. Results are cached by position key alone.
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

    // ---- shared constants: phases and board geometry (the weights are in
    //      search/weights.h)

    static constexpr int MIDDLE_GAME = 0;
    static constexpr int END_GAME = 1;
    // [colour][rank]: the rank counted from the colour's own first rank.
    static constexpr std::array<std::array<int32_t, 8>, 2> RelativeRanks = {{
        {0, 1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1, 0},
    }};
    static constexpr uint64_t CENTER_BITS = 0x0000001818000000ULL; // d4, e4, d5, e5
    static constexpr uint64_t kingZoneMask = 0x0000000000070707ULL; // a1-c3
    // [king's file]: the left file of its zone
    static constexpr std::array<int32_t, 8> kingFileShifts = {0, 0, 1, 2, 3, 4, 5, 5};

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
