/*
 * Table-driven checks of the conversions between text and typed variants, and of the type
 * descriptions and names they rely on. Number parsing is forgiving: it stops at the first
 * character that does not fit and yields zero when nothing does. Conversion between different
 * types goes through the text form, which explains results that a plain cast would not give. Types
 * without a text form raise an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "EcsHelpers.h"
#include "ecs/DataTypes.h"
#include "ecs/VariantUtils.h"
#include "foundation/Error.h"

using namespace ecs;
using data::Type;
using data::Variant;
using test::errorText;

namespace {

// Expected values are written with their exact integer type, because two variants are equal only
// when they hold the same alternative.
struct FromStringCase {
    Type type;
    std::string text;
    Variant expected;
};

}  // namespace

// A Bool is true for the word "true" in any case or for a number other than zero. Blanks are not
// skipped when matching the word, so " true" is neither and reads as false.
TEST(VariantUtils, FromStringTable) {
    // Narrow integers keep the low bits of a saturated 32-bit number: 200 - 256 = -56, 300 - 256 =
    // 44 and 70000 - 65536 = 4464. Int64 also accepts the unsigned range and keeps the bits, so
    // 18446744073709551615 becomes -1, and anything larger saturates to that same pattern.
    const std::vector<FromStringCase> cases = {
        {Type::Bool, "TRUE", Variant(true)},
        {Type::Bool, " true", Variant(false)},
        {Type::Bool, "-1", Variant(true)},
        {Type::Bool, "7", Variant(true)},
        {Type::Bool, "yes", Variant(false)},
        {Type::Bool, "", Variant(false)},
        {Type::Bool, "99999999999", Variant(true)},
        {Type::Int8, "200", Variant(int8_t{-56})},
        {Type::Int8, "300", Variant(int8_t{44})},
        {Type::Int16, "70000", Variant(int16_t{4464})},
        {Type::Int16, "12.9", Variant(int16_t{12})},
        {Type::Int32, "99999999999", Variant(int32_t{2147483647})},
        {Type::Int32, "-99999999999", Variant(int32_t{-2147483647 - 1})},
        {Type::Int32, "99999999999999999999999", Variant(int32_t{2147483647})},
        {Type::Int32, "  -42abc", Variant(int32_t{-42})},
        {Type::Int32, "abc", Variant(int32_t{0})},
        // Saturated to 2147483647 first, then the low byte is kept.
        {Type::Int8, "99999999999", Variant(int8_t{-1})},
        {Type::Int64, "-5", Variant(int64_t{-5})},
        {Type::Int64, "-9223372036854775808", Variant(std::numeric_limits<int64_t>::min())},
        {Type::Int64, "18446744073709551615", Variant(int64_t{-1})},
        {Type::Int64, "99999999999999999999999", Variant(int64_t{-1})},
        {Type::Float, "1e3x", Variant(1000.0)},
        {Type::Float, "0x10", Variant(16.0)},
        {Type::Float, "word", Variant(0.0)},
        {Type::String, "", Variant(std::string())},
        {Type::String, " as is ", Variant(std::string(" as is "))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(data::getTypeInfo(c.type).name) + " from '" + c.text + "'");
        EXPECT_EQ(varutils::fromString(c.type, c.text), c.expected);
    }
    // Kept out of the table because NaN is not equal to itself. std::get also throws if the result
    // is not a double.
    EXPECT_TRUE(std::isinf(std::get<double>(varutils::fromString(Type::Float, "inf"))));
    EXPECT_TRUE(std::isnan(std::get<double>(varutils::fromString(Type::Float, "nan"))));
}

TEST(VariantUtils, FromStringRefusesTypesWithoutText) {
    EXPECT_EQ(errorText([] { varutils::fromString(Type::RefList, "1"); }),
              "Can't create RefList from string");
    EXPECT_EQ(errorText([] { varutils::fromString(Type::LegacyTable, ""); }),
              "Can't create LegacyTable from string");
    EXPECT_EQ(errorText([] { varutils::fromString(Type::Invalid, ""); }), "Can't create Unknown from string");
    // A number outside the enum is treated like Invalid, under the name that getTypeInfo gives to
    // unknown types.
    EXPECT_EQ(errorText([] { varutils::fromString(static_cast<Type>(9), ""); }),
              "Can't create Unknown from string");
}

TEST(VariantUtils, ToStringTable) {
    // Doubles are rounded to six decimals and lose their trailing zeros, but keep one digit after
    // the point: 0.0000001 becomes "0.0" and 0.1234567 becomes "0.123457". Precision beyond that
    // is lost in text.
    const std::vector<std::pair<Variant, std::string>> cases = {
        {Variant(), ""},
        {Variant(true), "true"},
        {Variant(false), "false"},
        {Variant(int8_t{-128}), "-128"},
        {Variant(int16_t{-300}), "-300"},
        {Variant(int32_t{123456}), "123456"},
        {Variant(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Variant(2.0), "2.0"},
        {Variant(1.5), "1.5"},
        {Variant(0.125), "0.125"},
        {Variant(0.0000001), "0.0"},
        {Variant(-0.5), "-0.5"},
        {Variant(1234567.0), "1234567.0"},
        {Variant(0.1234567), "0.123457"},
        {Variant(std::numeric_limits<double>::infinity()), "inf"},
        {Variant(std::string("text")), "text"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(varutils::toString(value), expected);
    }
}

TEST(VariantUtils, ConvertTable) {
    struct Case {
        Variant value;
        Type type;
        Variant expected;
    };
    // The text in between decides the result. 2.9999996 prints as "3.0" and gives 3, while 3.7 is
    // cut to 3. 0.5 is false because its integer part is 0. True prints as "true", which is no
    // number, so it becomes 0 as Int64 or Float. The empty variant prints as empty text and so
    // yields false, zero or an empty string.
    const std::vector<Case> cases = {
        {Variant(), Type::Bool, Variant(false)},
        {Variant(), Type::Int16, Variant(int16_t{0})},
        {Variant(), Type::Float, Variant(0.0)},
        {Variant(), Type::String, Variant(std::string())},
        {Variant(3.7), Type::Int32, Variant(int32_t{3})},
        {Variant(-3.7), Type::Int32, Variant(int32_t{-3})},
        {Variant(2.9999996), Type::Int32, Variant(int32_t{3})},
        {Variant(0.5), Type::Bool, Variant(false)},
        {Variant(2.5), Type::Bool, Variant(true)},
        {Variant(true), Type::Int64, Variant(int64_t{0})},
        {Variant(true), Type::Float, Variant(0.0)},
        {Variant(true), Type::String, Variant(std::string("true"))},
        {Variant(int32_t{5}), Type::String, Variant(std::string("5"))},
        {Variant(std::string("12.9")), Type::Int16, Variant(int16_t{12})},
        {Variant(int64_t{5000000000}), Type::Int32, Variant(int32_t{2147483647})},
        {Variant(int64_t{-5000000000}), Type::Int32, Variant(int32_t{-2147483647 - 1})},
        {Variant(int32_t{300}), Type::Int8, Variant(int8_t{44})},
        // Same type: no trip through text, so no rounding to six decimals.
        {Variant(0.1234567891), Type::Float, Variant(0.1234567891)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(varutils::toString(c.value) + " to " + data::getTypeInfo(c.type).name);
        EXPECT_EQ(varutils::convert(c.value, c.type), c.expected);
    }
    EXPECT_EQ(errorText([] { varutils::convert(Variant(int32_t{1}), Type::RefList); }),
              "Can't create RefList from string");
}

TEST(DataTypes, TypeInfo) {
    EXPECT_STREQ(data::getTypeInfo(Type::Int16).name, "Int16");
    EXPECT_EQ(data::getTypeInfo(Type::Int64).size, 8u);
    EXPECT_EQ(data::getTypeInfo(Type::Float).alignment, 8u);
    EXPECT_TRUE(data::getTypeInfo(Type::LegacyTable).valid);
    // Unknown types get a filled-in record and no error. Size 1 looks usable, so callers have to
    // test the valid flag.
    for (const auto type : {static_cast<Type>(9), Type::Invalid}) {
        const auto info = data::getTypeInfo(type);
        EXPECT_STREQ(info.name, "Unknown");
        EXPECT_FALSE(info.valid);
        EXPECT_EQ(info.size, 1u);
    }
}

TEST(DataTypes, MutabilityAndSpecialNames) {
    EXPECT_EQ(data::stringToMutability("constant"), data::Mutability::Constant);
    EXPECT_EQ(data::stringToMutability("MODIFIER"), data::Mutability::Modifier);
    // Unrecognized and empty words both fall back to Direct.
    EXPECT_EQ(data::stringToMutability("readonly"), data::Mutability::Direct);
    EXPECT_EQ(data::stringToMutability(""), data::Mutability::Direct);

    // The map itself compares keys without regard to case, so callers need not fold the name
    // first. A shortened key such as "Tabl" does not match.
    const auto& special = data::FieldType::getSpecialFieldTypes();
    EXPECT_EQ(special.size(), 2u);
    ASSERT_EQ(special.count("entityid"), 1u);
    EXPECT_EQ(special.at("entityid"), (data::FieldType{Type::Float, data::Semantics::EntityID}));
    EXPECT_EQ(special.at("TABLE"), (data::FieldType{Type::String, data::Semantics::Table}));
    EXPECT_EQ(special.count("Tabl"), 0u);
}
