/*
 * Creates and closes the Lua state and keeps two marks in its registry: the main thread, recorded
 * at creation, and a closing flag, set just before lua_close. Code that holds only a coroutine or
 * runs inside a finalizer can look them up there.
 */
#include "lua/State.h"

#include "foundation/Error.h"
#include "lua/LuaError.h"

namespace lua {

namespace {

const char mainThreadKey = 0;
const char closingKey = 0;

// Called by LuaJIT for an error outside every protected call; throwing leaves the C frames
// of the runtime, which carry unwind information on this platform.
int panic(lua_State* L) { throw LuaError(errorValueText(L, -1)); }

}  // namespace

std::string errorValueText(lua_State* L, int index) {
    int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        // Works on a copy because lua_tolstring turns a number into a string in place: an error
        // value of 42 gives the text 42 and stays a number on the stack.
        lua_pushvalue(L, index);
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string result(text, length);
        lua_pop(L, 1);
        return result;
    }
    return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}

State::State() : L(luaL_newstate()) {
    if (!L) throw Error("Failed to create a Lua state");
    lua_atpanic(L, &panic);
    rememberMainThread(L);
}

State::~State() {
    // The flag must be set before lua_close, which runs the finalizers that may ask isClosing.
    lua_pushlightuserdata(L, const_cast<char*>(&closingKey));
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_close(L);
}

void rememberMainThread(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&mainThreadKey));
    // lua_pushthread returns 1 only for the main thread. From a coroutine, the key and the thread
    // are popped and nothing is recorded.
    if (lua_pushthread(L) != 1) {
        lua_pop(L, 2);
        return;
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
}

lua_State* mainThread(lua_State* L) {
    bool isMain = lua_pushthread(L) == 1;
    lua_pop(L, 1);
    if (isMain) return L;
    lua_pushlightuserdata(L, const_cast<char*>(&mainThreadKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main ? main : L;
}

bool isClosing(lua_State* L) {
    if (!L) return false;
    lua_pushlightuserdata(L, const_cast<char*>(&closingKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    bool closing = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return closing;
}

}  // namespace lua
