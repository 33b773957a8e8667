/*
 * Checks the packing of a move into one int: from in bits 0 to 5, to from bit 6, piece from bit
 * 12, captured piece plus one from bit 16, type from bit 20, and an ordering value in the top
 * byte. The tests pack with makeMove and setValue, then read each field back, so a field that
 * spills into its neighbour shows.
 */
#include <gtest/gtest.h>

#include "board/move.h"
#include "board/tables.h"

namespace {

using M = MoveFunctions;

struct Fields {
    int to, from, piece, capture, type;
};

TEST(MoveWord, FieldsReadBackAsPacked) {
    const Fields rows[] = {
        {28, 12, 5, -1, Global::DOUBLE_PAWN},                // e2e4
        {0, 63, 11, 11, Global::PROMO_N},                    // extremes of every field
        {6, 4, 4, -1, Global::SHORT_CASTLE},                 // e1g1
        {56, 49, 5, 6, Global::PROMO_Q},                     // b7xa8, the pawn stays the piece
        {43, 36, 5, -1, Global::EN_PASSANT_CAP},             // e5xd6
        {63, 0, 0, 0, Global::CAPTURE_ROOK_LOSE_CASTLE},     // a1xh8 taking a white rook code 0
    };
    for (const Fields& f : rows) {
        const int m = M::makeMove(f.to, f.from, f.piece, f.capture, f.type);
        EXPECT_EQ(M::getFrom(m), f.from);
        EXPECT_EQ(M::getTo(m), f.to);
        EXPECT_EQ(M::getPiece(m), f.piece);
        // Captures are stored plus one, so that -1 for no capture becomes 0.
        EXPECT_EQ(((m >> 16) & 15) - 1, f.capture);
        EXPECT_EQ(M::moveType(m), f.type);
        EXPECT_EQ(M::getValue(m), 0);
    }
    // 12 | 28 << 6 | 5 << 12 | 3 << 20
    EXPECT_EQ(M::makeMove(28, 12, 5, -1, 3), 3168012);
    EXPECT_EQ((M::makeMove(1, 0, 5, 11, 1) >> 16) & 15, 12);
}

TEST(MoveWord, OrderingValueIsUnsignedAndOredIn) {
    const int m = M::makeMove(28, 12, 5, -1, Global::DOUBLE_PAWN);
    const int marked = M::setValue(m, 200);
    // 200 sets bit 31, so the word turns negative; getValue must still give 200, not -56.
    EXPECT_LT(marked, 0);
    EXPECT_EQ(M::getValue(marked), 200);
    EXPECT_EQ(M::getFrom(marked), 12);
    EXPECT_EQ(M::getTo(marked), 28);
    EXPECT_EQ(M::getPiece(marked), 5);
    EXPECT_EQ(M::moveType(marked), Global::DOUBLE_PAWN);
    // Not cleared first: 1 then 2 gives 3.
    EXPECT_EQ(M::getValue(M::setValue(M::setValue(m, 1), 2)), 3);
    EXPECT_EQ(M::getValue(M::setValue(m, 255)), 255);
}

} // namespace
