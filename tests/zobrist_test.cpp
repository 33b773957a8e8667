/*
 * Pins sample board hash keys to exact values, so that a different seed or draw order shows up as
 * a failure, and checks that the keys keep bit 63 clear. The fixture runs start-up first because
 * the tests read the static key tables directly.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board_check.h"

namespace {

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override { ensureStartUp(); }
};

TEST_F(KeysTest, KeysFollowTheSeedAndTheDrawOrder) {
    Board& b = Board::getInstance();
    EXPECT_EQ(Board::pHash[0][0], 0x467711E96DEE5018ULL);
    EXPECT_EQ(Board::pHash[0][1], 0x5647055C17E76056ULL);
    EXPECT_EQ(Board::pHash[63][11], 0x55FAD26FF83B3681ULL);
    EXPECT_EQ(Board::passantHashW[0], 0x4E82E1A68C51FD63ULL);
    EXPECT_EQ(Board::passantHashB[0], 0x2458E34690159CD0ULL);
    EXPECT_EQ(b.bHashMove, 0x5048EC4EEF59F2A8ULL);
    EXPECT_EQ(Board::bCastleHash[0], 0x58674806B565F3F2ULL);
    EXPECT_EQ(Board::wCastleHash[0], 0x0D0E7B39B83B3194ULL);
}

TEST_F(KeysTest, EveryKeyHasItsTopBitClear) {
    // A bit set in one key stays set in the union, so a single test of bit 63 covers every key
    // gathered here.
    uint64_t all = Board::getInstance().bHashMove;
    for (const auto& square : Board::pHash)
        for (uint64_t k : square) all |= k;
    for (uint64_t k : Board::passantHashW) all |= k;
    for (uint64_t k : Board::passantHashB) all |= k;
    for (uint64_t k : Board::wCastleHash) all |= k;
    for (uint64_t k : Board::bCastleHash) all |= k;
    EXPECT_EQ(all >> 63, 0u);
}

} // namespace
