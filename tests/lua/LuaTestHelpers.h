#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "lua/ProtectedFunction.h"
#include "lua/State.h"

namespace luatest {

// Compiles and runs a chunk with the given arguments; a compile or run error fails the
// test. Returns the chunk's results.
template <typename... Args>
std::vector<lua::Ref> run(lua_State* L, const std::string& code, const Args&... args) {
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0) {
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        ADD_FAILURE() << "compile error: " << message;
        return {};
    }
    lua::ProtectedFunction chunk(lua::Ref::pop(L), lua::Ref());
    lua::CallResult result = chunk.call(args...);
    if (!result.ok()) {
        ADD_FAILURE() << "run error: " << result.getErrorText();
        return {};
    }
    return result.getValues();
}

// The first result of a chunk converted as T.
template <typename T, typename... Args>
T eval(lua_State* L, const std::string& code, const Args&... args) {
    std::vector<lua::Ref> results = run(L, code, args...);
    if (results.empty()) {
        ADD_FAILURE() << "no result from: " << code;
        return T{};
    }
    return results.front().as<T>();
}

// Number of live registry references of L's state (slots of the registry's array part that
// hold a value; free slots hold the number of the next free one).
inline int liveReferences(lua_State* L) {
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) > 0 && lua_type(L, -1) != LUA_TNUMBER)
            ++count;
        lua_pop(L, 1);
    }
    return count;
}

// A state with the standard libraries open.
class LuaTest : public ::testing::Test {
protected:
    LuaTest() { luaL_openlibs(L); }

    lua::State state;
    lua_State* L = state.get();
};

}  // namespace luatest
