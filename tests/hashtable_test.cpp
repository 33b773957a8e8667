/*
 * Exercises the storage that TransTable sets up for its type argument: 0 for the main table, 1 for
 * pawn entries and 2 for evaluation scores. The main table takes its key from the board, so its
 * tests set that key before each store or lookup, while the other two are handed the key. A main
 * entry has two slots, and a lookup answers 0 for a hit in slot 0, 2 for a hit in slot 1 and 1 for
 * a miss. The same numbers are then passed to the getters and to setNew as the slot. Some tests
 * read the raw words to check bits that the getters do not return.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "board/board.h"
#include "board_check.h"
#include "platform/failure.h"
#include "search/hashtable.h"

namespace {

// The main table reads the key from the board; these tests stand in
// positions by setting the board's key directly.
class MainTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureStartUp();
        b.newGame();
        savedKey = b.hashValue;
    }
    // The board is a single shared instance, so the real key is put back even when a test stops
    // early on a failed assertion.
    void TearDown() override { b.hashValue = savedKey; }
    // Changes the key alone; the men stay as in the start position, so board and key no longer
    // belong together until TearDown.
    void at(uint64_t key) { b.hashValue = key; }

    Board& b = Board::getInstance();
    uint64_t savedKey = 0;
    TransTable t{8, 0};
};

struct Entry {
    int32_t move;
    int64_t score;
    int32_t depth, type, nullFail, ancient;
};

TEST_F(MainTableTest, FreshTableMissesEverywhere) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t.hasHash(i), 1) << i;
        EXPECT_EQ(t.hasSecondHash(i), 1) << i;
    }
    // Only the chosen type's storage exists.
    EXPECT_EQ(t.Table2.size(), 32u);
    EXPECT_TRUE(t.Table.empty());
    EXPECT_TRUE(t.Table3.empty());
    TransTable none(8, 3);
    EXPECT_TRUE(none.Table2.empty() && none.Table.empty() && none.Table3.empty());
}

TEST_F(MainTableTest, EveryFieldRoundTripsAtItsExtremes) {
    // The fourth row fills each field: 32 move bits, a score 65535 above the lowest of -21000 (16
    // bits), depth 31 (5), type 7 (3), the flag (1) and age 127 (7). That adds up to 64, the width
    // of one table word, so a wider field would have to take bits from another.
    const Entry cases[] = {
        {0, -21000, 0, 0, 0, 0},
        {0x00FFFFFF, 21000, 31, 1, 1, 7},
        {0x00ABCDEF, 0, 17, 2, 0, 3},
        {-1, 44535, 31, 7, 1, 127}, // every move bit; the score field's top
        {0x12345678, -20000 + 5, 1, 4, 1, 1},
    };
    int index = 0;
    for (const Entry& e : cases) {
        at(0x1111000000000000ULL + static_cast<uint64_t>(index));
        t.addHash(index, e.move, e.score, e.depth, e.type, e.nullFail, e.ancient);
        ASSERT_EQ(t.hasHash(index), 0) << index;
        // A store into an empty entry fills both slots, so the same values must come back from
        // each.
        for (int slot : {0, 2}) {
            EXPECT_EQ(t.getMove(index, slot), e.move) << index;
            EXPECT_EQ(t.getValue(index, slot), e.score) << index;
            EXPECT_EQ(t.getDepth(index, slot), e.depth) << index;
            EXPECT_EQ(t.getType(index, slot), e.type) << index;
            EXPECT_EQ(t.getNullFail(index, slot), e.nullFail) << index;
        }
        // The age sits in the top seven bits; three of them are read back.
        EXPECT_EQ(t.Table2[index * 4 + 1] >> 57, static_cast<uint64_t>(e.ancient)) << index;
        ++index;
    }
}

TEST_F(MainTableTest, DepthBeyondTheFieldIsKeptAsItsLargestWithoutTouchingTheFlag) {
    at(42);
    // Depth 40 needs six bits. Cut to five it would read 8, and its top bit could spill into a
    // neighbour; the flag is stored as 0 so that such a spill shows.
    t.addHash(3, 0x1234, -5, 40, 2, 0, 1);
    EXPECT_EQ(t.getDepth(3, 0), 31);
    EXPECT_EQ(t.getNullFail(3, 0), 0);
    EXPECT_EQ(t.getType(3, 0), 2);
    EXPECT_EQ(t.getValue(3, 0), -5);
    EXPECT_EQ(t.Table2[3 * 4 + 1] >> 57, 1u);
}

// Slot 0 holds another position's entry of depth 6 and age 2; a store for
// the probed position then goes to slot 1 only, or to both slots.
TEST_F(MainTableTest, SlotZeroKeepsTheDeepestEntryOfTheCurrentAge) {
    struct Case {
        int32_t depth, ancient;
        bool replacesSlot0;
    };
    // Slot 0 is replaced when the new depth is at least the stored 6 or when the ages differ in
    // either direction. Age 10 shares its low three bits with age 2 and still counts as different.
    const Case cases[] = {
        {5, 2, false}, {6, 2, true}, {7, 2, true}, {3, 3, true}, {0, 10, true}, {0, 0, true},
    };
    for (const Case& c : cases) {
        TransTable fresh(4, 0);
        at(100);
        fresh.addHash(1, 11, 50, 6, 1, 0, 2);
        at(200);
        fresh.addHash(1, 22, -70, c.depth, 2, 1, c.ancient);
        EXPECT_EQ(fresh.hasHash(1), c.replacesSlot0 ? 0 : 2) << c.depth << " " << c.ancient;
        EXPECT_EQ(fresh.hasSecondHash(1), 2);
        EXPECT_EQ(fresh.getMove(1, 2), 22);
        EXPECT_EQ(fresh.getMove(1, 0), c.replacesSlot0 ? 22 : 11);
        at(100);
        // The first store had filled both slots and the second always takes slot 1, so the first
        // position survives only if slot 0 was kept.
        EXPECT_EQ(fresh.hasHash(1), c.replacesSlot0 ? 1 : 0);
    }
}

TEST_F(MainTableTest, AKeyUnlikeBothStoredKeysMisses) {
    at(100);
    t.addHash(5, 1, 0, 9, 1, 0, 0);
    at(200);
    t.addHash(5, 2, 0, 1, 1, 0, 0);
    at(300);
    EXPECT_EQ(t.hasHash(5), 1);
    EXPECT_EQ(t.hasSecondHash(5), 1);
}

TEST_F(MainTableTest, RestampingSlotZeroChangesOnlyTheAgeBits) {
    at(100);
    t.addHash(2, 0x777, -300, 12, 1, 1, 2);
    t.Table2[2 * 4 + 1] |= 1ULL << 62; // a high age bit left by an earlier store
    const uint64_t before = t.Table2[2 * 4 + 1];
    t.setNew(2, 0, 5);
    // Only the low three age bits are rewritten. The age was 2 with bit 62 adding 32, so 34
    // becomes 37, not 5.
    EXPECT_EQ(t.Table2[2 * 4 + 1], (before & ~(7ULL << 57)) | (5ULL << 57));
    EXPECT_EQ(t.Table2[2 * 4 + 3] >> 57, 2u); // slot 1 untouched
}

TEST_F(MainTableTest, RestampingSlotOneOfAnotherAgeMovesItIntoSlotZero) {
    at(100);
    t.addHash(2, 11, 10, 9, 1, 0, 2);
    at(200);
    // Depth 4 is below the stored 9 at the same age, so this goes to slot 1 only and the two slots
    // now hold different positions.
    t.addHash(2, 22, 20, 4, 2, 0, 2);
    ASSERT_EQ(t.hasHash(2), 2);

    t.setNew(2, 2, 2); // same age: nothing moves
    EXPECT_EQ(t.hasHash(2), 2);
    at(100);
    EXPECT_EQ(t.hasHash(2), 0);

    at(200);
    // A new age copies slot 1 over slot 0 with the age updated in both, so the deeper entry for
    // key 100 is lost.
    t.setNew(2, 2, 3);
    EXPECT_EQ(t.hasHash(2), 0);
    EXPECT_EQ(t.getMove(2, 0), 22);
    EXPECT_EQ(t.getDepth(2, 0), 4);
    EXPECT_EQ(t.Table2[2 * 4 + 1] >> 57, 3u);
    EXPECT_EQ(t.Table2[2 * 4 + 3], t.Table2[2 * 4 + 1]);

    const std::vector<uint64_t> before = t.Table2;
    t.setNew(2, 1, 6); // a miss's slot number changes nothing
    EXPECT_EQ(t.Table2, before);
}

// Every index is a remainder by the size, so a size without entries (an
// option value of 0, or one whose product overflowed) must not make a table.
TEST(TableSizeTest, ATableNeedsAnEntry) {
    ensureStartUp();
    for (int type : {0, 1, 2}) {
        EXPECT_THROW(TransTable(0, type), EngineFailure) << type;
        EXPECT_THROW(TransTable(-262144, type), EngineFailure) << type;
        EXPECT_NO_THROW(TransTable(1, type)) << type;
    }
    EXPECT_NO_THROW(TransTable(0, 5)); // no storage of its own
}

TEST(PawnTableTest, EntriesRoundTripThroughTheBiases) {
    ensureStartUp();
    TransTable t(6, 1);
    ASSERT_EQ(t.Table.size(), 36u);
    struct Case {
        int32_t middle, end, centre;
        uint64_t passed, white, black;
    };
    // Middle and end scores run from -4000 to 4191, which is 8192 values or thirteen bits each.
    // The second and third rows put the extremes in opposite fields, so a carry from one into the
    // other would show.
    const Case cases[] = {
        {-37, 12, 3, 0x0000100000000000ULL, 0x0000000000FF0000ULL, 0x0000FF0000000000ULL},
        {-4000, 4191, -50, ~0ULL, 0, ~0ULL},
        {4191, -4000, 0, 0, ~0ULL, 0},
        {0, 0, -51, 1, 2, 4},      // a centre count below its bias
        {5, -5, 100000, 0, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        const uint64_t key = 0x0F00000000000000ULL + static_cast<uint64_t>(i);
        t.addPawnHash(i, key, c.middle, c.end, c.centre, c.passed, c.white, c.black);
        EXPECT_TRUE(t.hasPawnHash(i, key));
        EXPECT_FALSE(t.hasPawnHash(i, key + 1));
        EXPECT_EQ(t.getPawnValueMiddle(i), c.middle) << i;
        EXPECT_EQ(t.getPawnValueEnd(i), c.end) << i;
        EXPECT_EQ(t.getPawnCenterScore(i), c.centre) << i;
        EXPECT_EQ(t.getPawnPassed(i), c.passed) << i;
        EXPECT_EQ(t.getWhitePawnAttack(i), c.white) << i;
        EXPECT_EQ(t.getBlackPawnAttack(i), c.black) << i;
        EXPECT_EQ(t.Table[i * 6 + 5], 0u);
    }
    t.clearPawnHash();
    // The loop also covers index 5, which was never filled, and a key that was never stored.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(t.hasPawnHash(i, 0x0F00000000000000ULL + static_cast<uint64_t>(i)));
        EXPECT_FALSE(t.hasPawnHash(i, 0x123));
    }
}

TEST(EvalTableTest, ScoresRoundTripAndClearingForgetsKeys) {
    ensureStartUp();
    TransTable t(4, 2);
    ASSERT_EQ(t.Table3.size(), 8u);
    // The extremes and -1 show that the sign survives being stored in an unsigned word.
    const int32_t values[] = {INT32_MIN, -1, 0, INT32_MAX};
    for (int i = 0; i < 4; ++i) {
        t.addEvalHash(i, 0x7000 + static_cast<uint64_t>(i), values[i]);
        EXPECT_TRUE(t.hasEvalHash(i, 0x7000 + static_cast<uint64_t>(i)));
        EXPECT_FALSE(t.hasEvalHash(i, 0x7100));
        EXPECT_EQ(t.getEvalValue(i), values[i]);
    }
    t.clearEvalHash();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(t.hasEvalHash(i, 0x7000 + static_cast<uint64_t>(i)));
}

} // namespace
