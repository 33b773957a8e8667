// Floating to integer conversion as the engine's arithmetic defines it:
// truncate toward zero, clamp to the integer's range, 0 for NaN. A bare cast
// is undefined out of range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Convert {

template <typename Int>
inline Int truncateTo(double v) {
    if (std::isnan(v)) return 0;
    // The bounds as doubles: the lower one is exact (a power of two), the
    // upper one rounds up to a power of two, so ">=" catches it.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

inline int32_t toInt32(double v) { return truncateTo<int32_t>(v); }

// A wider result taken modulo 2^32 as a signed 32-bit value. Sums of values
// that come from outside unchecked (piece values, tuned evaluation tables)
// wrap this way instead of overflowing.
inline int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v)); }
inline int64_t toInt64(double v) { return truncateTo<int64_t>(v); }

} // namespace Convert
