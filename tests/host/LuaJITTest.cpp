/*
 * Checks the Lua wrapper through its value stack: values pushed and popped, globals pushed by
 * name, scripts run from text or bytecode, and protected calls. Each LuaJIT test makes its own
 * state, so neither globals nor stack slots pass from one test to the next. Several tests pop once
 * more than they should be able to and expect Error, which shows that nothing was left on the
 * stack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "host/LuaJIT.h"

namespace {

using lua::Value;

// "test" is the chunk name, which is why the expected messages further down start with "test:1:".
void run(lua::LuaJIT& lua, const std::string& code) { lua.executeScript(code.data(), code.size(), "test"); }

// A script that runs without an Error gives a text that none of the cases expects, so a missing
// failure shows up as a plain mismatch.
std::string errorOf(lua::LuaJIT& lua, const std::string& code) {
    try {
        run(lua, code);
    } catch (const Error& error) {
        return error.getErrorText();
    }
    return "<no error>";
}

TEST(LuaValue, GetString) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the field that belongs to the kind counts: Nil with 5 and "x" still gives "nil". A
    // boolean is true for every number here but 0, NaN included, and 0.0000001 is rounded to
    // "0.0".
    const std::vector<std::pair<Value, std::string>> cases = {
        {{Value::Number, 1, {}}, "1.0"},         {{Value::Number, 2.5, {}}, "2.5"},
        {{Value::Number, 100, {}}, "100.0"},     {{Value::Number, -3, {}}, "-3.0"},
        {{Value::Number, 0.0000001, {}}, "0.0"}, {{Value::Number, INFINITY, {}}, "inf"},
        {{Value::String, 0, "text"}, "text"},    {{Value::Boolean, 0, {}}, "false"},
        {{Value::Boolean, 0.5, {}}, "true"},     {{Value::Boolean, nan, {}}, "true"},
        {{Value::Nil, 5, "x"}, "nil"},           {{Value::Function, 0, {}}, "nil"},
        {{Value::Other, 0, {}}, "nil"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.getString(), text) << value.kind << " " << value.number;
}

// Values pushed and popped again, and values that scripts make.
TEST(LuaJIT, PushAndPop) {
    lua::LuaJIT lua;
    // All three expected fields are compared, so a popped value must also have 0 or an empty text
    // in the field its kind does not use.
    struct Case {
        Value pushed;
        std::int32_t kind;
        double number;
        std::string text;
    };
    // Each value names its type: g++ 12 at -O3 takes the strings of bare nested braces for
    // maybe uninitialised.
    const std::vector<Case> cases = {
        {Value{Value::Boolean, 0, {}}, Value::Number, 0, ""},
        {Value{Value::Boolean, 0.5, {}}, Value::Number, 1, ""},
        {Value{Value::Number, 2.5, {}}, Value::Number, 2.5, ""},
        {Value{Value::String, 0, "12"}, Value::Number, 12, ""},
        {Value{Value::String, 0, "abc"}, Value::String, 0, "abc"},
        {Value{Value::String, 0, std::string("a\0b", 3)}, Value::String, 0, std::string("a\0b", 3)},
        {Value{Value::String, 0, ""}, Value::String, 0, ""},
        {Value{Value::Nil, 3, "x"}, Value::Nil, 0, ""},
        {Value{Value::Function, 0, {}}, Value::Nil, 0, ""},
        {Value{Value::Other, 0, {}}, Value::Nil, 0, ""},
    };
    // A Value holds just a number and a text, so Function and Other come back as Nil. The string
    // "12" comes back as the number 12, while "a\0b" keeps its zero byte and all three characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pushed.getString());
        lua.push(c.pushed);
        const Value popped = lua.pop();
        EXPECT_EQ(popped.kind, c.kind);
        EXPECT_EQ(popped.number, c.number);
        EXPECT_EQ(popped.text, c.text);
    }
    // true reads back as the number 1 and pushes back as a number.
    run(lua, "flag = true");
    // The result is Lua's type code of the pushed value: 1 is a boolean, 5 a table, 6 a function
    // and 0 nil.
    EXPECT_EQ(lua.pushVariable("flag"), 1);
    lua.push(lua.pop());
    // The function goes on top of the number pushed before it, so popping it brings the number
    // back to index -1.
    EXPECT_EQ(lua.pushVariable("type"), 6);
    EXPECT_EQ(lua.pop().kind, Value::Function);
    EXPECT_EQ(lua.toValue(-1).kind, Value::Number);
    EXPECT_EQ(lua.pop().number, 1.0);
    EXPECT_THROW(lua.pop(), Error);
}

TEST(LuaJIT, ToValueLeavesTheStack) {
    lua::LuaJIT lua;
    EXPECT_EQ(lua.pushVariable("string"), 5);
    // With one value on the stack, -1 and 1 name the same slot. A table has no kind of its own and
    // reads as Other.
    EXPECT_EQ(lua.toValue(-1).kind, Value::Other);
    EXPECT_EQ(lua.toValue(1).kind, Value::Other);
    EXPECT_EQ(lua.toValue(2).kind, Value::Other);   // past the top
    EXPECT_EQ(lua.toValue(-5).kind, Value::Other);  // below the bottom
    EXPECT_EQ(lua.toValue(0).kind, Value::Other);
    EXPECT_EQ(lua.pop().kind, Value::Other);
    // The name is looked up as a single global, not as a path into the string table. The nil it
    // finds is still pushed and has to be popped.
    EXPECT_EQ(lua.pushVariable("string.format"), 0);
    EXPECT_EQ(lua.pop().kind, Value::Nil);
    EXPECT_THROW(lua.pop(), Error);
}

TEST(LuaJIT, ScriptFailuresBecomeErrors) {
    lua::LuaJIT lua;
    // Level 0 keeps the position out of the message, so 42 stays a number and prints as "42.0". At
    // the default level Lua puts "test:1: " in front, which makes it a string. The value true
    // reads as 1 and so gives "1.0".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"error(42, 0)", "42.0"},
        {"error('7', 0)", "7.0"},
        {"error(42)", "test:1: 42"},
        {"error('broken', 0)", "broken"},
        {"error(true)", "1.0"},
        {"error({})", "nil"},
        {"local x\nx()", "test:2: attempt to call local 'x' (a nil value)"},
        {"this is not lua", "test:1: '=' expected near 'is'"},
    };
    for (const auto& [code, message] : cases) EXPECT_EQ(errorOf(lua, code), message) << code;
    EXPECT_THROW(lua.pop(), Error);  // every error value was popped
    run(lua, "ok = jit ~= nil and bit ~= nil and package.preload.ffi ~= nil and require('ffi') ~= nil");
    lua.pushVariable("ok");
    EXPECT_EQ(lua.pop().number, 1.0);
}

TEST(LuaJIT, PrecompiledChunksRun) {
    lua::LuaJIT lua;
    run(lua, "code = string.dump(function() compiled = 'yes' end)");
    lua.pushVariable("code");
    // Bytecode may hold zero bytes, so it is handed on with its size.
    const std::string bytecode = lua.pop().text;
    ASSERT_FALSE(bytecode.empty());
    lua.executeScript(bytecode.data(), static_cast<unsigned int>(bytecode.size()), "dumped");
    lua.pushVariable("compiled");
    EXPECT_EQ(lua.pop().text, "yes");
}

TEST(LuaJIT, ExecuteCallsInProtectedMode) {
    lua::LuaJIT lua;
    run(lua, "function add(a, b) return a + b, 'second' end");
    // The function goes first, then its arguments from left to right. Results come off in reverse:
    // 'second', then 2 + "3" = 5.
    lua.pushVariable("add");
    lua.push({Value::Number, 2, {}});
    lua.push({Value::String, 0, "3"});
    lua.execute(2, 2);
    EXPECT_EQ(lua.pop().text, "second");
    EXPECT_EQ(lua.pop().number, 5.0);

    lua.pushVariable("add");
    lua.push({Value::String, 0, "x"});
    lua.push({Value::Nil, 0, {}});
    EXPECT_THROW(lua.execute(2, 1), Error);
    // The failed call used up the function and both arguments and left no error value behind.
    EXPECT_THROW(lua.pop(), Error);
    // Too few values for the call: refused before Lua sees it.
    lua.push({Value::Number, 1, {}});
    // One argument needs two slots, the function and the value, but only one is filled. The
    // refusal leaves that value where it was.
    EXPECT_THROW(lua.execute(1, 0), Error);
    EXPECT_EQ(lua.pop().number, 1.0);
}

TEST(LuaJIT, ManyPushesGrowTheStack) {
    lua::LuaJIT lua;
    // Lua promises a C caller only 20 free slots, so pushing 5000 values works only if push makes
    // room itself.
    for (int i = 0; i < 5000; ++i) lua.push({Value::Number, static_cast<double>(i), {}});
    for (int i = 4999; i >= 0; --i) ASSERT_EQ(lua.pop().number, i);
}

}  // namespace
