/*
 * Exchanges plain values with one Lua state through its stack. A caller pushes a function and its
 * arguments, runs execute and pops the results. Calls and chunk loads report failure by leaving a
 * message on the stack, which throwTopError takes off and throws as Error.
 */
#include "host/LuaJIT.h"

#include <climits>
#include <lua.hpp>

#include "foundation/Error.h"

namespace lua {

void LuaJIT::StateCloser::operator()(lua_State* closed) const { lua_close(closed); }

LuaJIT::LuaJIT() : state(luaL_newstate()) {
    if (!state) throw Error("Cannot create a Lua state");
    luaL_openlibs(state.get());
}

LuaJIT::~LuaJIT() = default;

// The whole name is one key, so a dotted name is not followed into tables. The value replaces the
// key, leaving one new entry on the stack, a nil for a missing global.
int LuaJIT::pushVariable(const std::string& name) {
    lua_State* L = state.get();
    lua_checkstack(L, 2);
    lua_pushlstring(L, name.data(), name.size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    return lua_type(L, -1);
}

void LuaJIT::push(const Value& value) {
    lua_State* L = state.get();
    if (!lua_checkstack(L, 1)) throw Error("Lua stack overflow");
    switch (value.kind) {
        case Value::String:
            lua_pushlstring(L, value.text.data(), value.text.size());
            break;
        case Value::Boolean:
            lua_pushboolean(L, value.number != 0.0);
            break;
        case Value::Number:
            lua_pushnumber(L, value.number);
            break;
        // A Value carries no reference to a Lua function or table, so those kinds can only go back
        // as nil.
        default:
            lua_pushnil(L);
            break;
    }
}

Value LuaJIT::pop() {
    if (lua_gettop(state.get()) == 0) throw Error("Cannot pop a value from an empty Lua stack");
    Value value = toValue(-1);
    lua_pop(state.get(), 1);
    return value;
}

// A negative index deeper than the stack, or 0, reads like an index past the top.
bool LuaJIT::isPastTop(int index) const {
    if (index == 0) return true;
    // Pseudo-indices lie at LUA_REGISTRYINDEX and below and are not stack positions. With three
    // values on the stack, -3 is valid and -4 is past the top.
    return index < 0 && index > LUA_REGISTRYINDEX && -index > lua_gettop(state.get());
}

Value LuaJIT::toValue(int index) const {
    lua_State* L = state.get();
    if (isPastTop(index)) return Value{Value::Other, 0.0, {}};
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return Value{};
        case LUA_TBOOLEAN:
            return Value{Value::Number, lua_toboolean(L, index) ? 1.0 : 0.0, {}};
        case LUA_TFUNCTION:
            return Value{Value::Function, 0.0, {}};
        default:
            break;
    }
    // Lua also accepts numeric strings here, so the string "10" comes back as the number 10.
    if (lua_isnumber(L, index)) return Value{Value::Number, lua_tonumber(L, index), {}};
    if (lua_type(L, index) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return Value{Value::String, 0.0, std::string(text, length)};
    }
    return Value{Value::Other, 0.0, {}};
}

void LuaJIT::executeScript(const char* data, unsigned int size, const std::string& name) {
    lua_State* L = state.get();
    // The "@" tells Lua that the chunk name is a file name, which it then shows in messages.
    const std::string chunkName = "@" + name;
    if (luaL_loadbuffer(L, data, size, chunkName.c_str()) != 0) throwTopError();
    if (lua_pcall(L, 0, 0, 0) != 0) throwTopError();
}

void LuaJIT::execute(unsigned int argumentCount, unsigned int resultCount) {
    lua_State* L = state.get();
    // The function needs a slot too: two arguments require at least three values. The wide type
    // keeps a huge count from turning negative.
    if (static_cast<long long>(argumentCount) >= lua_gettop(L)) {
        throw Error("Cannot call: the Lua stack holds no function below " + std::to_string(argumentCount) +
                    " arguments");
    }
    // A count beyond INT_MAX could turn into a negative int, and -1 means LUA_MULTRET to
    // lua_pcall.
    if (resultCount > static_cast<unsigned int>(INT_MAX) ||
        !lua_checkstack(L, static_cast<int>(resultCount))) {
        throw Error("Lua stack overflow");
    }
    if (lua_pcall(L, static_cast<int>(argumentCount), static_cast<int>(resultCount), 0) != 0) throwTopError();
}

// Popping keeps the stack balanced after a failure. An error value that is a table yields the text
// "nil".
void LuaJIT::throwTopError() { throw Error(pop().getString()); }

}  // namespace lua
