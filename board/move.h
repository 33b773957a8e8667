// The packed move word that every part of the engine passes around:
// from-square bits 0-5, to-square 6-11, moving piece 12-15 (the pawn for a
// promotion), captured piece plus one 16-19 (0 for none), move type 20-23,
// ordering value 24-31 (unsigned).
#pragma once

#include <cstdint>

class MoveFunctions {
public:
    // Destination before origin, as everywhere in the engine. capture is a
    // piece code or -1 for none. Nothing is masked: each argument must lie in
    // its field's range or it spills into the next field.
    static constexpr int32_t makeMove(int32_t to, int32_t from, int32_t piece, int32_t capture,
                                      int32_t type) {
        return from | (to << 6) | (piece << 12) | ((capture + 1) << 16) | (type << 20);
    }

    static constexpr int32_t getFrom(int32_t move) { return move & 63; }
    static constexpr int32_t getTo(int32_t move) { return (move >> 6) & 63; }
    static constexpr int32_t getPiece(int32_t move) { return (move >> 12) & 15; }
    static constexpr int32_t moveType(int32_t move) { return (move >> 20) & 15; }
    // 0..255 whatever the sign of the word.
    static constexpr int32_t getValue(int32_t move) {
        return static_cast<int32_t>(static_cast<uint32_t>(move) >> 24);
    }
    // ORs the value in without clearing the field first; the search uses it
    // once, to mark a mate killer.
    static constexpr int32_t setValue(int32_t move, int32_t value) {
        return static_cast<int32_t>(static_cast<uint32_t>(move) | (static_cast<uint32_t>(value) << 24));
    }
};
