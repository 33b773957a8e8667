// Hash storage of three kinds in one class, chosen when a table is made:
// type 0 the main transposition table (two slots per index), type 1 the pawn
// table, type 2 an evaluation table. Each table is one flat array of 64-bit
// words allocated at construction; storing never allocates.
//
// No table computes its own index: callers pass the key's remainder by the
// table size. The main table reads the key from the board at each probe and
// store, so an entry always belongs to the position on the board then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Board;

class TransTable {
public:
    // Allocates the storage of the given type only, all zero; any other type
    // allocates nothing.
    TransTable(int32_t size, int32_t type);

    static constexpr int32_t PAWN_TABLE_SIZE = 6; // words per pawn entry
    // Clears the three-bit age read back (bits 57-59) before a restamp.
    static constexpr uint64_t mask3 = 0xF1FFFFFFFFFFFFFFULL;

    // Bias of the main table's score field and the widths of its fields.
    static constexpr int64_t SCORE_BIAS = 21000;
    static constexpr int32_t MAX_DEPTH = 31;
    // Bias of the pawn table's two scores and of its centre count.
    static constexpr int32_t PAWN_SCORE_BIAS = 4000;
    static constexpr int32_t CENTRE_BIAS = 50;

    // ---- main table (type 0); a slot is named by its key word's offset in the index

    static constexpr int32_t FIRST_SLOT = 0;
    static constexpr int32_t SECOND_SLOT = 2;
    static constexpr int32_t NO_SLOT = 1; // a probe's miss

    void addHash(int32_t index, int32_t move, int64_t score, int32_t depth, int32_t type,
                 int32_t nullFail, int32_t ancient);
    // FIRST_SLOT when it holds the board's position, else SECOND_SLOT when
    // that one does, else NO_SLOT.
    int32_t hasHash(int32_t index) const;
    // SECOND_SLOT when it holds the board's position, else NO_SLOT.
    int32_t hasSecondHash(int32_t index) const;
    int32_t getMove(int32_t index, int32_t slot) const {
        return static_cast<int32_t>(static_cast<uint32_t>(data(index, slot)));
    }
    int64_t getValue(int32_t index, int32_t slot) const {
        return static_cast<int64_t>((data(index, slot) >> 32) & 0xFFFF) - SCORE_BIAS;
    }
    int32_t getType(int32_t index, int32_t slot) const {
        return static_cast<int32_t>((data(index, slot) >> 48) & 7);
    }
    int32_t getDepth(int32_t index, int32_t slot) const {
        return static_cast<int32_t>((data(index, slot) >> 51) & 31);
    }
    int32_t getNullFail(int32_t index, int32_t slot) const {
        return static_cast<int32_t>((data(index, slot) >> 56) & 1);
    }
    // Restamps the age of a hit; a hit in the second slot of another age
    // also moves into the first. NO_SLOT changes nothing.
    void setNew(int32_t index, int32_t slot, int32_t ancient);
    // Every word zero, as in a table just made.
    void clearMainHash();

    // ---- pawn table (type 1)

    void addPawnHash(int32_t index, uint64_t key, int32_t middle, int32_t end, int32_t centre,
                     uint64_t passed, uint64_t whiteAttacks, uint64_t blackAttacks);
    bool hasPawnHash(int32_t index, uint64_t key) const {
        return Table[static_cast<std::size_t>(index) * PAWN_TABLE_SIZE] == key;
    }
    int32_t getPawnValueMiddle(int32_t index) const {
        return static_cast<int32_t>(pawnWord(index, 1) & 0x1FFF) - PAWN_SCORE_BIAS;
    }
    int32_t getPawnValueEnd(int32_t index) const {
        return static_cast<int32_t>((pawnWord(index, 1) >> 13) & 0x1FFF) - PAWN_SCORE_BIAS;
    }
    int32_t getPawnCenterScore(int32_t index) const {
        // The low 32 bits of the stored field, minus the bias, wrapping.
        uint32_t low = static_cast<uint32_t>(pawnWord(index, 1) >> 26);
        return static_cast<int32_t>(low - static_cast<uint32_t>(CENTRE_BIAS));
    }
    uint64_t getPawnPassed(int32_t index) const { return pawnWord(index, 2); }
    uint64_t getWhitePawnAttack(int32_t index) const { return pawnWord(index, 3); }
    uint64_t getBlackPawnAttack(int32_t index) const { return pawnWord(index, 4); }
    // Clears every key word; the rest is rewritten by the next store.
    void clearPawnHash();

    // ---- evaluation table (type 2)

    void addEvalHash(int32_t index, uint64_t key, int32_t value) {
        std::size_t i = static_cast<std::size_t>(index) * 2;
        Table3[i] = key;
        Table3[i + 1] = static_cast<uint64_t>(static_cast<int64_t>(value));
    }
    bool hasEvalHash(int32_t index, uint64_t key) const {
        return Table3[static_cast<std::size_t>(index) * 2] == key;
    }
    int32_t getEvalValue(int32_t index) const {
        return static_cast<int32_t>(static_cast<uint32_t>(Table3[static_cast<std::size_t>(index) * 2 + 1]));
    }
    // Clears every key word; the rest is rewritten by the next store.
    void clearEvalHash();

    int32_t type;
    int32_t size;
    std::vector<uint64_t> Table2; // main table: 4 words per index
    std::vector<uint64_t> Table;  // pawn table: 6 words per index
    std::vector<uint64_t> Table3; // evaluation table: 2 words per index
    Board* chessBoard;            // the one board

private:
    uint64_t data(int32_t index, int32_t slot) const {
        return Table2[static_cast<std::size_t>(index) * 4 + static_cast<std::size_t>(slot) + 1];
    }
    uint64_t pawnWord(int32_t index, int word) const {
        return Table[static_cast<std::size_t>(index) * PAWN_TABLE_SIZE + static_cast<std::size_t>(word)];
    }
};
