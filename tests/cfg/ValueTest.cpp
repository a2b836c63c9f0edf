/*
 * Pins the exact decimal texts that numbers take as configuration values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "cfg/Value.h"

TEST(ValueText, FloatTextsKeepAtLeastOneFractionDigit) {
    struct Case {
        double number;
        const char* text;
    };
    // Texts are rounded to six decimals, then trailing zeros go except one: 1e-7 becomes 0.000000
    // and so 0.0, while 0.0000015 rounds up to 0.000002.
    const Case cases[] = {
        {1.5, "1.5"},
        {2.0, "2.0"},
        {0.1, "0.1"},
        {-0.25, "-0.25"},
        {1e-7, "0.0"},
        {100.0, "100.0"},
        {0.0000015, "0.000002"},
        {1e20, "100000000000000000000.0"},
        {-0.0, "-0.0"},
        {123.456, "123.456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cfg::formatFloat(c.number), c.text) << c.number;
    }
}

TEST(ValueText, IntegerTexts) {
    EXPECT_EQ(cfg::formatInteger(-5), "-5");
    // The smallest value has no positive counterpart in int64_t, so negating it first would
    // overflow.
    EXPECT_EQ(cfg::formatInteger(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(cfg::formatUnsigned(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(cfg::makeIntegerValue(42), (cfg::Value{cfg::Value::Integer, "42"}));
    EXPECT_TRUE(cfg::Value{}.isEmpty());
}
