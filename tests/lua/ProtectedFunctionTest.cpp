/*
 * Checks calls from C++ into Lua that hand back errors as a result object instead of throwing. A
 * function is paired with an optional message handler, which rewrites the error before it reaches
 * the result. Calls must also leave the Lua stack as they found it.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Error.h"
#include "lua/Function.h"
#include "lua/LuaTestHelpers.h"
#include "lua/ProtectedFunction.h"

namespace {

class ProtectedFunctionTest : public luatest::LuaTest {};

TEST_F(ProtectedFunctionTest, CallsWithArgumentsAndCollectsResults) {
    lua::ProtectedFunction f(
        luatest::eval<lua::Ref>(L, "return function(a, b, c) return a .. b, c, nil end"));
    lua::CallResult result = f("x", 2, std::string("y"));
    ASSERT_TRUE(result.ok());
    // The trailing nil counts as a result, so there are three.
    ASSERT_EQ(result.getValues().size(), 3u);
    EXPECT_EQ(result.getValue(0).as<std::string>(), "x2");
    EXPECT_EQ(result.getValue(1).as<std::string>(), "y");
    EXPECT_FALSE(result.getValue(2).valid());
    // An index past the last result gives an invalid reference, not an error.
    EXPECT_FALSE(result.getValue(7).valid());
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ProtectedFunctionTest, ErrorsPassThroughTheMessageHandler) {
    // Level 0 keeps Lua from putting a position in front of the message, so the text is exactly
    // 'bad'.
    lua::Ref function = luatest::eval<lua::Ref>(L, "return function() error('bad', 0) end");
    lua::Ref handler = luatest::eval<lua::Ref>(L, "return function(m) return 'handled: ' .. m end");
    lua::CallResult plain = lua::ProtectedFunction(function, lua::Ref()).call();
    EXPECT_FALSE(plain.ok());
    EXPECT_EQ(plain.getErrorText(), "bad");
    lua::CallResult handled = lua::ProtectedFunction(function, handler).call();
    EXPECT_EQ(handled.getErrorText(), "handled: bad");
    lua::CallResult table =
        lua::ProtectedFunction(luatest::eval<lua::Ref>(L, "return function() error({}) end")).call();
    EXPECT_FALSE(table.ok());
    // An error value that is a table has no text, yet the call still counts as failed.
    EXPECT_EQ(table.getErrorText(), "");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ProtectedFunctionTest, FunctionsFromLuaArgumentsCarryTheDefaultHandler) {
    lua::ProtectedFunction kept;
    lua::pushFunction(
        L, std::function<void(lua::ProtectedFunction)>([&](lua::ProtectedFunction f) { kept = f; }));
    lua_setglobal(L, "keep");
    luatest::run(L, "keep(function() error('first', 0) end)");
    // The handler is attached when the argument is converted, and no default was set at that
    // point.
    EXPECT_FALSE(kept.getHandler().valid());
    lua::setDefaultMessageHandler(
        L, luatest::eval<lua::Ref>(L, "return function(m) return '<' .. m .. '>' end"));
    luatest::run(L, "keep(function() error('second', 0) end)");
    EXPECT_EQ(kept.call().getErrorText(), "<second>");
    // An empty reference clears the default handler.
    lua::setDefaultMessageHandler(L, lua::Ref());
    EXPECT_FALSE(lua::getDefaultMessageHandler(L).valid());
}

TEST_F(ProtectedFunctionTest, EmptyFunctionThrows) {
    lua::ProtectedFunction empty;
    EXPECT_FALSE(empty.valid());
    // With no function to call there is no result to return, so this case throws.
    EXPECT_THROW(empty.call(), Error);
}

}  // namespace
