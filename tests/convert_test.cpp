/*
 * Pins down two conversions to 32 bits that treat excess differently: toInt32 clamps a double to
 * the nearest limit, while wrap32 drops the high bits of a 64-bit integer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/convert.h"

namespace {

TEST(Convert, ToInt32TruncatesTowardZeroAndClampsAtTheEdges) {
    struct Case {
        double value;
        int32_t expected;
    };
    // The fraction is dropped toward zero, so 2147483646.9 stays below the limit; infinities clamp
    // and NaN gives 0.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483646.9, 2147483646},
        {2147483647.0, INT32_MAX},
        {2147483647.5, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {1e300, INT32_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.0, INT32_MIN},
        {-2147483648.5, INT32_MIN},
        {-1e300, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Convert::toInt32(c.value), c.expected) << c.value;
}

TEST(Convert, Wrap32KeepsTheLow32BitsAsTwosComplement) {
    struct Case {
        int64_t value;
        int32_t expected;
    };
    // The sums are made in int64_t because int arithmetic would overflow first. Twice INT32_MAX is
    // 4294967294, or 0xFFFFFFFE, which reads as -2.
    const Case cases[] = {
        {-5, -5},
        {int64_t{INT32_MAX} + 1, INT32_MIN},
        {int64_t{INT32_MIN} - 1, INT32_MAX},
        {int64_t{INT32_MAX} + INT32_MAX, -2},
        {int64_t{INT32_MIN} * -1, INT32_MIN},
        {(int64_t{1} << 32) + 7, 7},
        {INT64_MIN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Convert::wrap32(c.value), c.expected) << c.value;
}

} // namespace
