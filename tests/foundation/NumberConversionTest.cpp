/*
 * Checks the conversion of doubles to integers and of seconds to sf::Time at the edges of the
 * target ranges. Fractions are cut toward zero, values out of range stop at the nearest limit, and
 * NaN becomes zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "foundation/NumberConversion.h"

namespace {

// A plain cast of NaN, infinity or an out-of-range double to an integer is undefined behaviour in
// C++, so the conversion has to handle these itself.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(NumberConversion, TruncatesTowardZeroAndSaturates) {
    constexpr std::int32_t low32 = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t high32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t low64 = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t high64 = std::numeric_limits<std::int64_t>::max();
    // 1e10 exceeds 32 bits but fits in 64, while 9.3e18 lies just above 2^63, about 9.22e18, and
    // saturates both. Negative values saturate to 0 for unsigned.
    const struct {
        double value;
        std::int32_t as32;
        std::int64_t as64;
        unsigned asUnsigned;
    } cases[] = {
        {1.9, 1, 1, 1u},
        {-1.9, -1, -1, 0u},
        {1e10, high32, 10000000000, ~0u},
        {-1e10, low32, -10000000000, 0u},
        {9.3e18, high32, high64, ~0u},
        {-9.3e18, low32, low64, 0u},
        {inf, high32, high64, ~0u},
        {-inf, low32, low64, 0u},
        {nan, 0, 0, 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncateDouble<std::int32_t>(c.value), c.as32) << c.value;
        EXPECT_EQ(truncateDouble<std::int64_t>(c.value), c.as64) << c.value;
        EXPECT_EQ(truncateDouble<unsigned>(c.value), c.asUnsigned) << c.value;
    }
}

TEST(NumberConversion, SecondsBecomeWholeMicroseconds) {
    // 1e-7 seconds is a tenth of a microsecond and is cut to 0.
    const struct {
        double seconds;
        std::int64_t micros;
    } cases[] = {
        {0.5, 500000},
        {-2, -2000000},
        {1e-7, 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-inf, std::numeric_limits<std::int64_t>::min()},
        {nan, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(secondsToTime(c.seconds).asMicroseconds(), c.micros) << c.seconds;
}

}  // namespace
