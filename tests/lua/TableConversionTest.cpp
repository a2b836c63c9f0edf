/*
 * Checks conversion between C++ vectors and Lua sequences. Going to Lua keeps order, bytes and
 * number range; coming back, the value's length decides how many elements are read, and each one
 * that does not convert becomes the given default. Length metamethods are followed, and a value
 * without a length raises a Lua error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/LuaError.h"
#include "lua/LuaTestHelpers.h"
#include "lua/TableConversion.h"

namespace {

class TableConversionTest : public luatest::LuaTest {
protected:
    // The expression may yield something other than a table, such as a string or a number; the
    // conversion then depends on whether it has a length.
    template <typename T>
    std::vector<T> convert(const std::string& expression, const T& defaultValue) {
        return lua::tableToVector<T>(luatest::eval<lua::Table>(L, "return " + expression), defaultValue);
    }
};

TEST_F(TableConversionTest, ListToTableKeepsOrderBytesAndUnsignedRange) {
    std::vector<std::string> texts{"a", std::string("b\0c", 3), ""};
    // The check joins the length 3 with 'a', the three bytes around the embedded zero and an empty
    // string, five bytes in all.
    lua::Table table = lua::listToTable(texts, L);
    EXPECT_EQ(luatest::eval<std::string>(L, "local t = ... return #t .. t[1] .. t[2] .. t[3]", table),
              std::string("3ab\0c", 5));
    // The largest 32-bit unsigned value would turn negative if it passed through a signed int.
    lua::Table numbers = lua::listToTable(std::vector<unsigned int>{4294967295u, 0u}, L);
    EXPECT_EQ(luatest::eval<double>(L, "return (...)[1]", numbers), 4294967295.0);
    lua::Table ints = lua::listToTable(std::vector<int>{-1, 5}, L);
    // Both order and sign count here: -1 * 10 + 5 is -5.
    EXPECT_EQ(luatest::eval<double>(L, "local t = ... return t[1] * 10 + t[2]", ints), -5.0);
    lua::Table empty = lua::listToTable(std::vector<int>{}, L);
    EXPECT_EQ(luatest::eval<std::string>(L, "return tostring(next(...))", empty), "nil");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(TableConversionTest, ElementsConvertOrFallBackToTheDefault) {
    // Numeric strings convert and fractions are cut towards zero, so -2.9 gives -2; 'a' and true
    // become the default 9.
    EXPECT_EQ(convert<int>("{'4', 'a', true, 2.9, -2.9}", 9), (std::vector<int>{4, 9, 9, 2, -2}));
    // A negative number wraps around instead of falling back to the default.
    EXPECT_EQ(convert<unsigned int>("{-1, 2.9, {}}", 7u), (std::vector<unsigned int>{4294967295u, 2u, 7u}));
    // Strings are stricter than numbers: the number 5 is not turned into text.
    EXPECT_EQ(convert<std::string>("{'a', 5, 'b\\0c'}", std::string("-")),
              (std::vector<std::string>{"a", "-", std::string("b\0c", 3)}));
    EXPECT_TRUE(convert<int>("{}", 1).empty());
    // Named keys do not add to the length, so nothing is read.
    EXPECT_TRUE(convert<int>("{x = 1, y = 2}", 1).empty());
    // A string has length 3 but no elements at 1 to 3, so each becomes the default.
    EXPECT_EQ(convert<int>("'abc'", 3), (std::vector<int>{3, 3, 3}));
}

TEST_F(TableConversionTest, LengthMetamethodIsHonoured) {
    EXPECT_EQ(
        convert<int>(
            "setmetatable({}, {__len = function() return 2 end, __index = function(_, i) return i * 10 end})",
            0),
        (std::vector<int>{10, 20}));
    // A fractional length of 1.5 still reads the second element.
    EXPECT_EQ(convert<int>("setmetatable({1, 2, 3}, {__len = function() return 1.5 end})", 0),
              (std::vector<int>{1, 2}));
    // Positions past the stored data are filled with the default up to the reported length.
    EXPECT_EQ(convert<int>("setmetatable({5}, {__len = function() return 3 end})", 0),
              (std::vector<int>{5, 0, 0}));
    EXPECT_TRUE(convert<int>("setmetatable({1}, {__len = function() return -4 end})", 0).empty());
    // Userdata with both metamethods converts like a table.
    EXPECT_EQ(convert<std::string>("(function() local u = newproxy(true) local m = getmetatable(u) "
                                   "m.__len = function() return 2 end m.__index = function(_, i) return 'u' "
                                   ".. i end return u end)()",
                                   std::string()),
              (std::vector<std::string>{"u1", "u2"}));
}

TEST_F(TableConversionTest, ValuesWithoutALengthRaiseTheLengthError) {
    const std::pair<const char*, const char*> cases[] = {
        {"5", "attempt to get length of a number value"},
        {"nil", "attempt to get length of a nil value"},
        {"newproxy(true)", "attempt to get length of a userdata value"},
        {"setmetatable({}, {__len = function() error('len failed', 0) end})", "len failed"},
    };
    for (const auto& [expression, message] : cases) {
        try {
            convert<int>(expression, 0);
            ADD_FAILURE() << "no error for " << expression;
        } catch (const lua::LuaError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
    // The stack must be level even after the conversions that threw.
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
