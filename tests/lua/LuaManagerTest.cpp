/*
 * Exercises a manager that owns a Lua state and reaches its globals through dotted paths, loads
 * libraries and compiles scripts. The tests write from C++ and read back by running Lua chunks, or
 * the other way round, so both sides must agree on the same state. Failures are compared by their
 * full text. Library globals such as print, math or debug exist only after loadBaseLibraries, and
 * reset swaps in another state, so pointers and globals taken before it no longer apply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/Error.h"
#include "lua/Function.h"
#include "lua/LuaManager.h"
#include "lua/LuaTestHelpers.h"

namespace {

class LuaManagerTest : public ::testing::Test {
protected:
    // Asks the manager on each call instead of keeping the pointer, because reset replaces the
    // state.
    lua_State* L() const { return manager.getState(); }

    // The text of the Error the call throws, or "no error".
    static std::string errorOf(const std::function<void()>& call) {
        // Only Error is turned into text; an exception of an unrelated type leaves the helper and
        // fails the test.
        try {
            call();
        } catch (const Error& error) {
            return error.getErrorText();
        }
        return "no error";
    }

    lua::LuaManager manager;
};

TEST_F(LuaManagerTest, EmptyPiecesOfAPathAreDropped) {
    // Four spellings of one path. The value rises from 1 to 4, so each check proves that this
    // spelling wrote the global and not that an earlier write is still there.
    const char* paths[] = {"bridge.core.log", "bridge..core.log", ".bridge.core.log", "bridge.core.log."};
    int value = 0;
    for (const char* path : paths) {
        manager.setGlobal(path, ++value);
        EXPECT_EQ(luatest::eval<int>(L(), "return bridge.core.log"), value) << path;
        EXPECT_EQ(manager.getGlobal(path).as<int>(), value) << path;
    }
}

TEST_F(LuaManagerTest, PathsWithoutPiecesAreRefused) {
    // An empty string and strings made only of dots leave no piece to use as a key, so both
    // directions refuse them with the same text.
    for (const char* path : {"", ".", "..."}) {
        EXPECT_EQ(errorOf([&] { manager.setGlobal(path, 1); }), "Path to global variable cannot be empty");
        EXPECT_EQ(errorOf([&] { manager.getGlobal(path); }), "Path to global variable cannot be empty");
    }
}

TEST_F(LuaManagerTest, NonTablesAndMissingEntriesOnTheWay) {
    manager.loadBaseLibraries();
    luatest::run(L(), "a = 5 t = {b = 'text'}");
    struct Case {
        std::function<void()> call;
        std::string expected;
    };
    // Assignment errors quote the path with its empty pieces dropped, so 't..b.c' is reported as
    // 't.b.c', while retrieval errors quote it as given, as in 'math..pi.x'. The piece named is
    // the one where the walk stopped.
    const Case cases[] = {
        {[&] { manager.setGlobal("a.b", 1); },
         "Non-table encountered at 'a' while attempting to assign global 'a.b' (type = number)"},
        {[&] { manager.setGlobal("t..b.c", 1); },
         "Non-table encountered at 'b' while attempting to assign global 't.b.c' (type = string)"},
        {[&] { manager.setGlobal("print.x", 1); },
         "Non-table encountered at 'print' while attempting to assign global 'print.x' (type = function)"},
        {[&] { manager.getGlobal("nosuch.x"); },
         "Missing table entry 'nosuch' while attempting to retrieve global 'nosuch.x'"},
        {[&] { manager.getGlobal("math..pi.x"); },
         "Non-table encountered at 'pi' while attempting to retrieve global 'math..pi.x' (type = number)"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.expected);
    // The refused assignments must leave the values in the way untouched: a is still a number and
    // t.b still a string.
    EXPECT_EQ(luatest::eval<std::string>(L(), "return type(a) .. type(t.b)"), "numberstring");
}

TEST_F(LuaManagerTest, MissingLastEntryIsNil) {
    manager.loadBaseLibraries();
    // Only the last piece may be missing. With debug present the result is a nil reference,
    // whereas 'nosuch.x' above throws because its first piece is absent.
    lua::Ref value = manager.getGlobal("debug.nosuch");
    EXPECT_FALSE(value.valid());
    EXPECT_EQ(value.type(), LUA_TNIL);
}

TEST_F(LuaManagerTest, EveryPieceIsAStringKey) {
    manager.loadBaseLibraries();
    // The table t does not exist yet, so the assignment creates it. The piece "1" stays a string
    // key, which leaves t[1] nil.
    manager.setGlobal("t.1", std::string("one"));
    EXPECT_EQ(luatest::eval<std::string>(L(), "return tostring(t[1]) .. ',' .. t['1']"), "nil,one");
}

TEST_F(LuaManagerTest, AssignmentsUseOrdinaryIndexing) {
    manager.loadBaseLibraries();
    // The metamethod diverts the write into seen. A raw write would leave seen.key nil and put the
    // value in proxy itself; here the sum is 7 + 0.
    luatest::run(L(), "seen = {} proxy = setmetatable({}, {__newindex = function(t, k, v) seen[k] = v end})");
    manager.setGlobal("proxy.key", 7);
    EXPECT_EQ(luatest::eval<int>(L(), "return seen.key + (rawget(proxy, 'key') or 0)"), 7);
}

TEST_F(LuaManagerTest, PublishedFunctionsAndRebinding) {
    manager.loadBaseLibraries();
    manager.setGlobal("f", std::function<int()>([] { return 1; }));
    // The published function holds a copy of the token, so the use count shows whether Lua still
    // keeps that function alive.
    auto token = std::make_shared<int>(0);
    manager.setGlobal("f", std::function<int()>([token] { return 2; }));
    EXPECT_EQ(luatest::eval<std::string>(L(), "return type(f) .. f()"), "function2");
    manager.setGlobal("f", std::function<int()>([] { return 3; }));
    // Rebinding only makes the old function unreachable; a full collection is needed before its
    // captured token is released.
    lua_gc(L(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(LuaManagerTest, ResetOpensTheNewStateBeforeClosingTheOld) {
    auto token = std::make_shared<int>(0);
    lua_State* current = nullptr;
    manager.setGlobal("record", std::function<void()>([&, token] { current = manager.getState(); }));
    manager.loadBaseLibraries();
    // Closing the old state runs this finalizer, which calls record and so stores whichever state
    // the manager reports at that moment.
    luatest::run(L(), "keep = newproxy(true) getmetatable(keep).__gc = function() record() end");
    lua_State* old = L();
    manager.reset();
    // The count is back to 1 because closing the old state destroyed the function that captured
    // the token.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_NE(current, nullptr);
    // The old pointer is only compared as an address, since its state is closed by now.
    EXPECT_NE(current, old);
    EXPECT_EQ(current, L());
    // The new state starts without the old globals and without libraries, so even print is absent
    // until loadBaseLibraries runs again.
    EXPECT_FALSE(manager.getGlobal("record").valid());
    EXPECT_FALSE(manager.getGlobal("print").valid());
}

TEST_F(LuaManagerTest, LibraryGlobals) {
    manager.loadBaseLibraries();
    const char* checks[] = {
        "return base == _G",
        "return bit32 == bit",
        "return type(ffi) == 'table' and type(jit) == 'table'",
        "return require('ffi') == ffi",
        "return package.loaded.base == _G and package.loaded.bit32 == bit",
        "return require('jit') == jit and package.loaded.jit == jit",
        "return type(coroutine.wrap) == 'function' and type(io.write) == 'function'",
    };
    for (const char* check : checks) EXPECT_TRUE(luatest::eval<bool>(L(), check)) << check;
}

TEST_F(LuaManagerTest, LoadedLibrariesAreNotOpenedAgain) {
    lua_State* state = L();
    // Leaves the table of loaded modules on the stack, creating it if needed. A marked table is
    // then stored there as math, and loadBaseLibraries must publish that one instead of opening
    // the library.
    luaL_findtable(state, LUA_REGISTRYINDEX, "_LOADED", 1);
    lua_newtable(state);
    lua_pushinteger(state, 42);
    lua_setfield(state, -2, "marker");
    lua_setfield(state, -2, "math");
    lua_pop(state, 1);
    manager.loadBaseLibraries();
    EXPECT_EQ(luatest::eval<int>(L(), "return math.marker"), 42);
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, SyntaxErrorNamesTheChunk) {
    std::string code = "local a = 1\nlocal b = 2\nlocal = 3\n";
    std::string message = errorOf([&] { manager.loadScript(code.data(), code.size(), "scripts/init.lua"); });
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(message.rfind("scripts/init.lua:3:", 0), 0u) << message;
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, RuntimeErrorsNameTheChunkAndChunksCarryTheDefaultHandler) {
    manager.loadBaseLibraries();
    // The handler must be set before loadScript, because the chunk takes the default handler when
    // it is created.
    lua::setDefaultMessageHandler(L(), manager.getGlobal("debug.traceback"));
    std::string code = "\nerror('boom')";
    lua::ProtectedFunction chunk = manager.loadScript(code.data(), code.size(), "a/b.lua");
    EXPECT_TRUE(chunk.getHandler().valid());
    std::string text = chunk.call().getErrorText();
    EXPECT_EQ(text.rfind("a/b.lua:2: boom\nstack traceback:", 0), 0u) << text;
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, BytecodeAndUnterminatedBuffersLoad) {
    manager.loadBaseLibraries();
    std::string bytecode =
        luatest::eval<std::string>(L(), "return string.dump(function() return 'dumped' end)");
    // Precompiled chunks begin with the escape byte, so this makes sure the load below really gets
    // bytecode.
    ASSERT_EQ(bytecode[0], '\x1b');
    EXPECT_EQ(
        manager.loadScript(bytecode.data(), bytecode.size(), "dump").call().getValue(0).as<std::string>(),
        "dumped");
    std::string source = "return 5 + 1 -- and more text";
    // Twelve bytes cover just 'return 5 + 1'. The next byte is a space and not a terminator, so
    // the given size has to decide where the chunk ends.
    EXPECT_EQ(manager.loadScript(source.data(), 12, "cut").call().getValue(0).as<int>(), 6);
}

}  // namespace
