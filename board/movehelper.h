// The king and line helper: the king-move table, the castling lookup by
// first-rank occupancy, and the line walkers that the start-up attack
// computation of the sliding-piece tables uses. One instance, created on
// first use; the board, the search and the evaluation keep a pointer to it.
#pragma once

#include <array>
#include <cstdint>

class MoveHelper {
public:
    static MoveHelper& getInstance();

    MoveHelper(const MoveHelper&) = delete;
    MoveHelper& operator=(const MoveHelper&) = delete;

    // The squares a king on sq attacks.
    static uint64_t getKingPosition(int sq) { return KingMoveBoard[sq]; }
    // Castling targets in first-rank coordinates (0x40 g-file, 0x04 c-file)
    // for a first-rank occupancy byte 0..255. Looks at occupancy only.
    static uint64_t getKingCastle(int occupancy) { return kingCastleBoard[occupancy]; }

    // Attack sets along one line of sq, for a line byte whose bit k is the
    // k-th square of the line counted from its end with the lowest file
    // (on a file: from rank 1). The square's own bit is never consulted.
    uint64_t getRooksRank2(int sq, int line) const;
    uint64_t getRooksFile2(int sq, int line) const;
    uint64_t getDiag1Attack(int sq, int line) const; // file + rank line
    uint64_t getDiag2Attack(int sq, int line) const; // file - rank line

    static inline std::array<uint64_t, 64> KingMoveBoard{};    // [square]
    static inline std::array<uint64_t, 256> kingCastleBoard{}; // [first-rank occupancy]

private:
    MoveHelper();
    static void initKingBoard(std::array<uint64_t, 64>& board);
    static void setKingCastle(int occupancy);
};
