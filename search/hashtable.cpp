#include "search/hashtable.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "platform/failure.h"

TransTable::TransTable(int32_t size, int32_t type)
    : type(type), size(size), chessBoard(&Board::getInstance()) {
    // Every index is a remainder by the size, so a table needs an entry.
    if (size <= 0 && type >= 0 && type <= 2)
        throw EngineFailure("hash table of " + std::to_string(size) + " entries");
    const std::size_t n = static_cast<std::size_t>(size);
    switch (type) {
    case 0: Table2.assign(n * 4, 0); break;
    case 1: Table.assign(n * PAWN_TABLE_SIZE, 0); break;
    case 2: Table3.assign(n * 2, 0); break;
    default: break;
    }
}

// Slot 0 keeps the deepest entry of the current age; slot 1 always takes the
// newest. Each field is cut to its width so that no value can spill into its
// neighbour; depths beyond the field are kept as its largest value.
void TransTable::addHash(int32_t index, int32_t move, int64_t score, int32_t depth, int32_t type,
                         int32_t nullFail, int32_t ancient) {
    const uint64_t stored = static_cast<uint32_t>(std::clamp(depth, 0, MAX_DEPTH));
    const uint64_t data = static_cast<uint32_t>(move) |
                          ((static_cast<uint64_t>(score + SCORE_BIAS) & 0xFFFF) << 32) |
                          ((static_cast<uint64_t>(type) & 7) << 48) | (stored << 51) |
                          ((static_cast<uint64_t>(nullFail) & 1) << 56) |
                          (static_cast<uint64_t>(ancient) << 57);
    const uint64_t key = chessBoard->hashValue;
    const std::size_t i = static_cast<std::size_t>(index) * 4;

    const uint64_t old = Table2[i + 1];
    const int64_t oldDepth = static_cast<int64_t>((old >> 51) & 31);
    const int64_t oldAge = static_cast<int64_t>((old >> 57) & 7);
    // The caller's full age meets three stored bits: from 8 on it always differs.
    if (Table2[i] == 0 || depth >= oldDepth || ancient != oldAge) {
        Table2[i] = key;
        Table2[i + 1] = data;
    }
    Table2[i + 2] = key;
    Table2[i + 3] = data;
}

int32_t TransTable::hasHash(int32_t index) const {
    const std::size_t i = static_cast<std::size_t>(index) * 4;
    const uint64_t key = chessBoard->hashValue;
    if (Table2[i] == key) return FIRST_SLOT;
    if (Table2[i + 2] == key) return SECOND_SLOT;
    return NO_SLOT;
}

int32_t TransTable::hasSecondHash(int32_t index) const {
    return Table2[static_cast<std::size_t>(index) * 4 + 2] == chessBoard->hashValue ? SECOND_SLOT : NO_SLOT;
}

void TransTable::setNew(int32_t index, int32_t slot, int32_t ancient) {
    const std::size_t i = static_cast<std::size_t>(index) * 4;
    const uint64_t stamp = static_cast<uint64_t>(ancient) << 57;
    if (slot == FIRST_SLOT) {
        Table2[i + 1] = (Table2[i + 1] & mask3) | stamp;
    } else if (slot == SECOND_SLOT) {
        if (static_cast<int64_t>((Table2[i + 3] >> 57) & 7) == ancient) return;
        Table2[i + 3] = (Table2[i + 3] & mask3) | stamp;
        Table2[i] = Table2[i + 2];
        Table2[i + 1] = Table2[i + 3];
    }
}

// The biased scores are cut to their 13 bits and the biased centre count to
// the 32 bits read back, so no value spills into the field above it.
void TransTable::addPawnHash(int32_t index, uint64_t key, int32_t middle, int32_t end,
                             int32_t centre, uint64_t passed, uint64_t whiteAttacks,
                             uint64_t blackAttacks) {
    const auto biased = [](int32_t v, int32_t bias) {
        return static_cast<uint32_t>(v) + static_cast<uint32_t>(bias);
    };
    const uint64_t packed = (static_cast<uint64_t>(biased(middle, PAWN_SCORE_BIAS)) & 0x1FFF) |
                            ((static_cast<uint64_t>(biased(end, PAWN_SCORE_BIAS)) & 0x1FFF) << 13) |
                            (static_cast<uint64_t>(biased(centre, CENTRE_BIAS)) << 26);
    const std::size_t i = static_cast<std::size_t>(index) * PAWN_TABLE_SIZE;
    Table[i] = key;
    Table[i + 1] = packed;
    Table[i + 2] = passed;
    Table[i + 3] = whiteAttacks;
    Table[i + 4] = blackAttacks;
    Table[i + 5] = 0;
}

void TransTable::clearMainHash() { std::fill(Table2.begin(), Table2.end(), 0); }

void TransTable::clearPawnHash() {
    for (std::size_t i = 0; i < Table.size(); i += PAWN_TABLE_SIZE) Table[i] = 0;
}

void TransTable::clearEvalHash() {
    for (std::size_t i = 0; i < Table3.size(); i += 2) Table3[i] = 0;
}
