#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "lua/LuaError.h"
#include "lua/State.h"

namespace {

// The body runs on a thread of its own: the test framework's catch-all handlers around
// the test body would otherwise take the runtime's error before it reaches the panic.
TEST(StateTest, ErrorOutsideProtectedCallThrowsAndStateStaysUsable) {
    lua::State state;
    lua_State* L = state.get();
    std::string message;
    std::thread thread([&] {
        lua_pushnumber(L, 5);
        lua_pushliteral(L, "x");
        try {
            lua_gettable(L, -2);
        } catch (const lua::LuaError& error) {
            message = error.what();
        }
    });
    thread.join();
    EXPECT_EQ(message, "attempt to index a number value");
    lua_settop(L, 0);
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, "return 1 + 1"), 0);
    EXPECT_EQ(lua_tonumber(L, -1), 2);
}

TEST(StateTest, MainThreadIsFoundFromACoroutine) {
    lua::State state;
    lua_State* L = state.get();
    lua_State* thread = lua_newthread(L);
    EXPECT_EQ(lua::mainThread(thread), L);
    EXPECT_EQ(lua::mainThread(L), L);
}

}  // namespace
