/*
 * Publishes C++ callables as Lua functions and checks the border between the two languages from
 * both sides. Arguments written in script text are converted and captured on the C++ side, while
 * results and errors are read back by evaluating Lua code. Later tests cover nested calls between
 * the languages, with a limit counted per thread, and how long Lua keeps a callable alive. The
 * last group publishes one function in every supported form and expects the same behaviour from
 * each. Tests that lower the nesting limit must put the old value back, since it outlives the
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

#include "foundation/Error.h"
#include "lua/Function.h"
#include "lua/LuaError.h"
#include "lua/LuaTestHelpers.h"
#include "lua/NestedCall.h"
#include "lua/State.h"
#include "lua/TableConversion.h"

namespace {

class FunctionTest : public luatest::LuaTest {
protected:
    // The signature is deduced from the std::function type, so callers have to spell that type
    // out; a bare lambda would not match the parameter.
    template <typename R, typename... Args>
    void publish(const char* name, std::function<R(Args...)> function) {
        // The push leaves the function on top of the stack, and setting the global takes it off
        // again.
        lua::pushFunction(L, std::move(function));
        lua_setglobal(L, name);
    }
};

struct IntegerCase {
    const char* argument;
    int expected;
};

TEST_F(FunctionTest, IntegerArgumentsRoundHalfAwayFromZeroAndWrapTo32Bits) {
    // A value that no row expects. It is set again before each call, so an expected 0 proves that
    // the function ran and received 0.
    int received = 12345;
    publish("f", std::function<void(int)>([&](int value) { received = value; }));
    // Values are rounded first and then reduced modulo 2^32: 4294967295 becomes -1 and 2^31 the
    // smallest int. 2^64 + 2^12 is exact in a double and keeps its low part, 4096. Numeric strings
    // convert, with spaces allowed around them, while other types, infinity and not-a-number give
    // 0. The empty row calls f without an argument.
    const IntegerCase cases[] = {
        {"2.5", 3},
        {"-2.5", -3},
        {"2.4", 2},
        {"'7'", 7},
        {"' 12 '", 12},
        {"true", 0},
        {"", 0},
        {"nil", 0},
        {"{}", 0},
        {"'x'", 0},
        {"4294967296", 0},
        {"4294967295", -1},
        {"2^31", -2147483647 - 1},
        {"0/0", 0},
        {"1/0", 0},
        {"2^64 + 2^12", 4096},
    };
    for (const IntegerCase& c : cases) {
        received = 12345;
        luatest::run(L, std::string("f(") + c.argument + ")");
        EXPECT_EQ(received, c.expected) << "argument " << c.argument;
    }
}

TEST_F(FunctionTest, UnsignedArgumentsWrapTo32Bits) {
    unsigned int received = 0;
    publish("f", std::function<void(unsigned int)>([&](unsigned int value) { received = value; }));
    luatest::run(L, "f(-1)");
    EXPECT_EQ(received, 4294967295u);
    // 4294967297.5 rounds up to 4294967298, which is 2 above 2^32.
    luatest::run(L, "f(4294967297.5)");
    EXPECT_EQ(received, 2u);
}

struct TextCase {
    const char* argument;
    std::string expected;
};

TEST_F(FunctionTest, StringBoolAndDoubleArguments) {
    std::string text;
    bool flag = false;
    double number = -1;
    publish("f", std::function<void(std::string, bool, double)>([&](std::string s, bool b, double d) {
                text = std::move(s);
                flag = b;
                number = d;
            }));
    // Only numbers and strings give text; nil, tables and booleans become empty. The expected
    // string with a zero byte states its length, as the constructor would otherwise stop at that
    // byte.
    const TextCase cases[] = {
        {"12", "12"}, {"2.5", "2.5"}, {"nil", ""},
        {"{}", ""},   {"true", ""},   {"'a\\0b'", std::string("a\0b", 3)},
    };
    for (const TextCase& c : cases) {
        luatest::run(L, std::string("f(") + c.argument + ")");
        EXPECT_EQ(text, c.expected) << "argument " << c.argument;
    }
    // Zero counts as true, following Lua's own rule that only nil and false are false.
    luatest::run(L, "f('', 0, '3.5')");
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 3.5);
    // A table has no numeric value and arrives as 0 rather than raising an error.
    luatest::run(L, "f('', nil, {})");
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 0);
    luatest::run(L, "f('', false)");
    EXPECT_FALSE(flag);
}

// lua_tolstring changes a number into a string in its own stack slot. Reading the first argument
// as text must leave the second, the same number, untouched.
TEST_F(FunctionTest, NumberArgumentKeepsItsTypeAfterStringConversion) {
    publish("f", std::function<std::string(std::string, lua::Ref)>(
                     [](std::string, lua::Ref same) { return std::string(same.typeName()); }));
    EXPECT_EQ(luatest::eval<std::string>(L, "local x = 5 return f(x, x)"), "number");
}

TEST_F(FunctionTest, OptionalArguments) {
    std::optional<double> number;
    std::optional<lua::Table> table;
    publish("f", std::function<void(std::optional<double>, std::optional<lua::Table>)>(
                     [&](std::optional<double> d, std::optional<lua::Table> t) {
                         number = d;
                         table = std::move(t);
                     }));
    // Zero and an empty table are values and must not be taken for absent.
    luatest::run(L, "f(0, {})");
    ASSERT_TRUE(number);
    EXPECT_EQ(*number, 0);
    EXPECT_TRUE(table);
    // A numeric string satisfies an optional number. A userdata with a metatable, which
    // newproxy(true) creates, is accepted where a table is asked for.
    luatest::run(L, "f('4', newproxy(true))");
    EXPECT_EQ(number, 4.0);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->type(), LUA_TUSERDATA);
    // An argument that is missing or of the wrong type gives an empty optional, not an error. Both
    // variables still hold values from the call above, so the first of these calls has to clear
    // them.
    const char* absentCalls[] = {"f('x', 'x')", "f(nil, 5)", "f()", "f(true, true)"};
    for (const char* call : absentCalls) {
        luatest::run(L, call);
        EXPECT_FALSE(number) << call;
        EXPECT_FALSE(table) << call;
    }
}

// The state parameters are filled in by the call itself. The script's 4 and 'x' therefore reach
// the int and the string although a state parameter comes first, and the surplus argument is
// ignored.
TEST_F(FunctionTest, CallingStateTakesNoArgumentPosition) {
    publish("f", std::function<std::string(lua::ThisState, int, std::string, lua::ThisState)>(
                     [this](lua::ThisState first, int n, std::string s, lua::ThisState last) {
                         EXPECT_EQ(first.L, L);
                         EXPECT_EQ(last.L, L);
                         return std::to_string(n) + s;
                     }));
    EXPECT_EQ(luatest::eval<std::string>(L, "return f(4, 'x', 'surplus')"), "4x");
}

TEST_F(FunctionTest, CallingStateIsTheCallingCoroutine) {
    lua_State* seen = nullptr;
    publish("f", std::function<void(lua::ThisState)>([&](lua::ThisState state) { seen = state.L; }));
    // A coroutine runs on a lua_State of its own, so the function must see that one and not the
    // main state.
    luatest::run(L, "coroutine.wrap(function() f() end)()");
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(seen, L);
}

TEST_F(FunctionTest, ResultCounts) {
    publish("none", std::function<void()>([] {}));
    // An empty optional returns one nil, not zero results and not one nil per tuple element.
    publish("absent", std::function<std::optional<std::tuple<std::string, std::string>>()>(
                          [] { return std::nullopt; }));
    // When the optional is filled, its tuple is spread out into separate results.
    publish("present", std::function<std::optional<std::tuple<std::string, int>>()>(
                           [] { return std::make_tuple(std::string("a"), 7); }));
    publish("pair", std::function<std::pair<int, int>()>([] { return std::make_pair(1, 2); }));
    publish("triple", std::function<std::tuple<int, int, int>(std::string)>(
                          [](std::string) { return std::make_tuple(1, 2, 3); }));
    // An empty reference still counts as one result, nil.
    publish("empty", std::function<lua::Ref()>([] { return lua::Ref(); }));
    EXPECT_EQ(luatest::eval<int>(L, "return select('#', none(1, 2))"), 0);
    // select('#') counts the results, which tells a returned nil from no result at all.
    EXPECT_EQ(
        luatest::eval<std::string>(L, "local n, v = select('#', absent()), absent() return n .. type(v)"),
        "1nil");
    EXPECT_EQ(luatest::eval<std::string>(L, "return table.concat({present()}, ',')"), "a,7");
    EXPECT_EQ(luatest::eval<int>(L, "return select('#', pair())"), 2);
    EXPECT_EQ(luatest::eval<std::string>(L, "return table.concat({triple('x')}, ',')"), "1,2,3");
    EXPECT_EQ(luatest::eval<std::string>(L, "return select('#', empty()) .. type(empty())"), "1nil");
}

TEST_F(FunctionTest, ScalarResults) {
    publish("text", std::function<std::string()>([] { return std::string("a\0b", 3); }));
    // 0.25 is exact in binary, so the float can be compared as a double without a tolerance.
    publish("single", std::function<float()>([] { return 0.25f; }));
    publish("yes", std::function<bool()>([] { return true; }));
    // Written as a subtraction because 2147483648 does not fit an int literal.
    publish("big", std::function<int()>([] { return -2147483647 - 1; }));
    EXPECT_EQ(luatest::eval<std::string>(L, "return text()"), std::string("a\0b", 3));
    EXPECT_EQ(luatest::eval<double>(L, "return single()"), 0.25);
    EXPECT_EQ(luatest::eval<std::string>(L, "return type(yes()) .. tostring(yes())"), "booleantrue");
    EXPECT_EQ(luatest::eval<double>(L, "return big()"), -2147483648.0);
}

// Counts how often it is destroyed, to show that C++ scopes are left properly when a call ends in
// an error.
struct Sentinel {
    int& destroyed;
    ~Sentinel() { ++destroyed; }
};

TEST_F(FunctionTest, ErrorReachesLuaAsItsWhatTextAndDestructorsRun) {
    int destroyed = 0;
    publish("f", std::function<int(std::string)>([&](std::string text) -> int {
                // Lives in the scope that throws. Were the Lua error raised by a jump straight out
                // of this function, the destructor would be skipped and the count below would stay
                // 0.
                Sentinel sentinel{destroyed};
                throw Error(text);
            }));
    EXPECT_EQ(luatest::eval<std::string>(L, "local ok, e = pcall(f, 'boom') return tostring(ok) .. '|' .. e"),
              "false|boom:\n");
    EXPECT_EQ(destroyed, 1);
}

TEST_F(FunctionTest, StandardExceptionsAndCStringsBecomeLuaErrors) {
    publish("std", std::function<void()>([] { throw std::out_of_range("out of range"); }));
    publish("cstr", std::function<void()>([] { throw "plain text"; }));
    // Calling an empty std::function throws std::bad_function_call. Its what() text depends on the
    // standard library, and the row below expects one particular spelling.
    publish("empty", std::function<void()>());
    const std::pair<const char*, const char*> cases[] = {
        {"std", "out of range"}, {"cstr", "plain text"}, {"empty", "bad_function_call"}};
    for (const auto& [name, message] : cases) {
        std::string code = std::string("local ok, e = pcall(") + name + ") return e";
        EXPECT_EQ(luatest::eval<std::string>(L, code), message) << name;
    }
}

TEST_F(FunctionTest, LuaErrorsRaisedInsideKeepTheirText) {
    // The number 5 gets through as a table argument, and the failure only arises when its length
    // is taken inside the function.
    publish("f", std::function<int(lua::Table)>(
                     [](lua::Table t) { return static_cast<int>(lua::tableToVector<int>(t, 0).size()); }));
    EXPECT_EQ(luatest::eval<std::string>(L, "local ok, e = pcall(f, 5) return e"),
              "attempt to get length of a number value");
    // The metamethod raises with level 0, so Lua adds no source position and the text must arrive
    // unchanged.
    EXPECT_EQ(luatest::eval<std::string>(L,
                                         "local ok, e = pcall(f, setmetatable({}, {__len = function() "
                                         "error('no length', 0) end})) return e"),
              "no length");
}

TEST_F(FunctionTest, ReentryThroughBoundFunctionsRaisesALuaErrorPastTheLimit) {
    // The limit is kept outside the Lua state, so the old value is saved here and restored at the
    // end for the tests that follow.
    const int previous = lua::setNestedCallLimit(5);
    // Calls the function back from C++ and hands its error on, as bridges calling scripts do.
    publish("reenter", std::function<int(lua::ProtectedFunction)>([](lua::ProtectedFunction f) {
                lua::CallResult result = f.call();
                if (!result.ok()) throw lua::LuaError(result.getErrorText());
                return 0;
            }));
    // Each round enters C++ through reenter and then runs f, which raises depth. Five entries fit
    // the limit, so f runs five times, and the sixth entry is refused while depth stands at 5.
    const std::string code =
        "depth = 0 local function f() depth = depth + 1 return reenter(f) end "
        "local ok, e = pcall(reenter, f) return depth .. '|' .. e";
    const std::string expected = "5|stack overflow: calls from Lua into the engine nested deeper than 5";
    EXPECT_EQ(luatest::eval<std::string>(L, code), expected);
    // The failed levels are unwound: the next recursion gets as deep.
    EXPECT_EQ(luatest::eval<std::string>(L, code), expected);
    lua::setNestedCallLimit(previous);
}

TEST_F(FunctionTest, NestingIsCountedPerThread) {
    const int previous = lua::setNestedCallLimit(1);
    // Inside this bound call the calling thread is at the limit; another thread's own first
    // bound call is not.
    publish("callOnAnotherThread", std::function<std::string()>([] {
                std::string text;
                // The worker builds a Lua state of its own, so only the nesting count could be
                // shared between the two threads. A shared count would turn the 7 into an overflow
                // message.
                std::thread worker([&text] {
                    lua::State other;
                    luaL_openlibs(other.get());
                    lua::pushFunction(other.get(), [] { return 7; });
                    lua_setglobal(other.get(), "f");
                    text =
                        luatest::eval<std::string>(other.get(), "local ok, e = pcall(f) return tostring(e)");
                });
                // Joining first makes it safe to read the text the worker wrote.
                worker.join();
                return text;
            }));
    EXPECT_EQ(luatest::eval<std::string>(L, "return callOnAnotherThread()"), "7");
    lua::setNestedCallLimit(previous);
}

TEST_F(FunctionTest, PublishedFunctionIsAFunctionThatOwnsItsCallable) {
    auto token = std::make_shared<int>(0);
    publish("f", std::function<int()>([token] { return *token; }));
    // One owner is this test and the other the callable held by Lua; no further copy may be left
    // over from publishing.
    EXPECT_EQ(token.use_count(), 2);
    EXPECT_EQ(luatest::eval<std::string>(L, "return type(f)"), "function");
    // Once the global is cleared nothing refers to the function, and collecting it must destroy
    // the callable with its captured pointer.
    luatest::run(L, "f = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(token.use_count(), 1);
}

// One engine function published in every form of the layer; each must call the same way.
int destroyedSentinels = 0;

// Reports its arguments as text so that conversions can be compared between forms. Two special
// texts make it throw, one an Error and one a C string.
std::string describe(int number, lua::ThisState state, std::string text, bool flag) {
    Sentinel sentinel{destroyedSentinels};
    if (text == "throw") throw Error("thrown");
    if (text == "cstr") throw "plain text";
    return std::to_string(number) + "|" + text + "|" + (flag ? "true" : "false") + "|" +
           (state.L ? "state" : "none");
}

// Supplies the member function form and counts its calls, which shows that the given object is
// used and not a copy.
struct Describer {
    int calls = 0;
    std::string describe(int number, lua::ThisState state, std::string text, bool flag) {
        ++calls;
        // The leading colons select the free function; the plain name would find this member
        // instead.
        return ::describe(number, state, std::move(text), flag);
    }
};

TEST_F(FunctionTest, EveryFormConvertsCallsAndRaisesAlike) {
    Describer describer;
    int statefulCalls = 0;
    // Here the function is a template argument, while the forms below pass a lambda, a member with
    // its object, or a std::function.
    lua::pushFunction<&describe>(L);
    lua_setglobal(L, "pointer");
    lua::pushFunction(L, [](int n, lua::ThisState s, std::string t, bool b) { return describe(n, s, t, b); });
    lua_setglobal(L, "stateless");
    lua::pushFunction<&Describer::describe>(L, describer);
    lua_setglobal(L, "member");
    // The captured reference gives this lambda state, so unlike the one above it cannot be rebuilt
    // from its type alone.
    lua::pushFunction(L, [&statefulCalls](int n, lua::ThisState s, std::string t, bool b) {
        ++statefulCalls;
        return describe(n, s, t, b);
    });
    lua_setglobal(L, "stateful");
    publish("held", std::function<std::string(int, lua::ThisState, std::string, bool)>(&describe));

    // In the first row 2.5 rounds to 3 and 0 counts as true. Missing arguments become 0, an empty
    // text and false. The two throwing rows expect the error text behind a "false|" prefix.
    const TextCase cases[] = {
        {"2.5, 'x', 0", "3|x|true|state"},
        {"", "0||false|state"},
        {"'7', 12, nil, 'surplus'", "7|12|false|state"},
        {"nil, 'throw'", "false|thrown:\n"},
        {"nil, 'cstr'", "false|plain text"},
    };
    for (const char* form : {"pointer", "stateless", "member", "stateful", "held"}) {
        for (const TextCase& c : cases) {
            destroyedSentinels = 0;
            // The comma is added only when there are arguments, because `pcall(f, )` is not valid
            // Lua. Successful results are non-empty strings and therefore true, so the `or` branch
            // is taken only for errors.
            std::string code = std::string("local ok, r = pcall(") + form + (c.argument[0] ? ", " : "") +
                               c.argument + ") return ok and r or 'false|' .. r";
            EXPECT_EQ(luatest::eval<std::string>(L, code), c.expected) << form << "(" << c.argument << ")";
            // One call creates one sentinel, and it must be gone after normal returns and after
            // exceptions alike.
            EXPECT_EQ(destroyedSentinels, 1) << form << "(" << c.argument << ")";
        }
        EXPECT_EQ(luatest::eval<std::string>(L, std::string("return type(") + form + ")"), "function");
    }
    // Only the loop round for its own form uses each counter: five rows, five calls.
    EXPECT_EQ(describer.calls, 5);
    EXPECT_EQ(statefulCalls, 5);
}

TEST_F(FunctionTest, StatelessFormsHoldNothing) {
    lua::pushFunction<&describe>(L);
    // lua_getupvalue returns null when there is no such upvalue, so the closure carries no data
    // for a form that is fully known from its type.
    EXPECT_EQ(lua_getupvalue(L, -1, 1), nullptr);
    lua::pushFunction(L, [] { return 1; });
    EXPECT_EQ(lua_getupvalue(L, -1, 1), nullptr);
    EXPECT_EQ(luatest::liveReferences(L), 0);
}

TEST(FunctionStateTest, ClosingTheStateDestroysEveryCallable) {
    auto token = std::make_shared<int>(0);
    {
        // The inner scope closes the state while the token is still there to be checked.
        lua::State state;
        lua::pushFunction(state.get(), std::function<void()>([token] {}));
        lua_setglobal(state.get(), "f");
        lua::pushFunction(state.get(), std::function<void(int)>([token](int) {}));
        lua_setglobal(state.get(), "g");
        // The test itself and the two published callables each own the token; closing the state
        // must release both of theirs.
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
