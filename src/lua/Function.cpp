/*
 * Holds the non-template steps of published functions: leaving a failed call's message as the only
 * stack value, and keeping one holder metatable per key in the registry.
 */
#include "lua/Function.h"

#include "lua/State.h"

namespace lua::detail {

int pushErrorMessage(lua_State* L, const char* message) {
    lua_settop(L, 0);
    lua_pushstring(L, message);
    return -1;
}

void pushHolderMetatable(lua_State* L, const void* key, lua_CFunction finalizer) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    rememberMainThread(L);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, finalizer);
    lua_setfield(L, -2, "__gc");
    lua_pushlightuserdata(L, const_cast<void*>(key));
    // The rawset pops this copy, so the metatable itself stays on top for the caller.
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace lua::detail
