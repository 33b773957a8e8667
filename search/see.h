// Static exchange evaluation and the pin test, on the one board in place.
#pragma once

#include <array>
#include <cstdint>

class Board;

class SEE {
public:
    // Binds the board; the program entry makes one object for that alone.
    SEE();

    // Material that side (1 black, any other value white) wins or loses by
    // moving the man on from to to, when both sides then go on capturing on
    // to with their cheapest man and each may stop. to must hold an enemy
    // man unless moveType is a promotion or EN_PASSANT_CAP. The board's
    // all-pieces set is used as scratch and is exactly as before on return.
    static int32_t getSEE(int side, int to, int from, int moveType);

    // True when moving side's man on from to to would expose side's king to
    // an enemy rook, bishop or queen along the line through both.
    static bool isPinned(int side, int to, int from);

    // Entries of an exchange list: (value << 6) | square, at most one per
    // square (entry 0 included), so every attacker a side can have fits.
    static constexpr int32_t LIST_SIZE = 64;
    using ExchangeList = std::array<int32_t, LIST_SIZE>;

    // Sorts list[start, end) ascending with passes from the end towards start.
    static void SortCaptures(int32_t start, int32_t end, ExchangeList& list);

    static inline ::Board* Board = nullptr;
};
