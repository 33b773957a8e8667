// The engine's integer arithmetic at its edges. Floating to integer:
// truncate toward zero, clamp to the integer's range, 0 for NaN (a bare cast
// is undefined out of range). Wider to 32 bits: wrap as two's complement.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Convert {

template <typename Int>
inline Int truncateTo(double v) {
    if (std::isnan(v)) return 0;
    // The bounds as doubles: the lower one is exact (a power of two); the
    // upper one is exact for 32 bits and rounds up to 2^63 for 64, and in
    // both cases ">=" takes every value the cast could not hold.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

inline int32_t toInt32(double v) { return truncateTo<int32_t>(v); }

// A wider result taken modulo 2^32 as a signed 32-bit value. Sums and
// products of values that come from outside unchecked (piece values, tuned
// evaluation tables, cached scores, search windows) wrap this way instead of
// overflowing: widen the operands to 64 bits, then wrap the result.
constexpr int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v)); }
inline int64_t toInt64(double v) { return truncateTo<int64_t>(v); }

} // namespace Convert
