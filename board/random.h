// The 48-bit linear congruential generator that draws the position keys
// (seed 80392848) and the random player's moves (seed 9).
#pragma once

#include <cstdint>

class Random48 {
public:
    explicit Random48(int64_t seed) { setSeed(seed); }

    void setSeed(int64_t seed) {
        state_ = (static_cast<uint64_t>(seed) ^ kMultiplier) & kMask;
    }

    // The top `bits` bits of the next state, as a signed 32-bit value.
    int32_t next(int bits) {
        state_ = (state_ * kMultiplier + 11) & kMask;
        return static_cast<int32_t>(static_cast<uint32_t>(state_ >> (48 - bits)));
    }

    int32_t nextInt() { return next(32); }

    // A uniform draw in [0, n), n > 0.
    int32_t nextInt(int32_t n) {
        if ((n & -n) == n)
            return static_cast<int32_t>((static_cast<int64_t>(n) * next(31)) >> 31);
        int32_t r, v;
        do {
            r = next(31);
            v = r % n;
        } while (static_cast<int64_t>(r) - v + (n - 1) > INT32_MAX);
        return v;
    }

    // Two 32-bit draws: the first shifted up, plus the second as a signed value.
    int64_t nextLong() {
        uint64_t hi = static_cast<uint64_t>(static_cast<int64_t>(nextInt())) << 32;
        return static_cast<int64_t>(hi + static_cast<uint64_t>(static_cast<int64_t>(nextInt())));
    }

private:
    static constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t state_ = 0;
};
