/*
 * Converts between C++ vectors and Lua arrays. Reading first settles the length, through a __len
 * metamethod or the raw length, then fetches each position and converts it or falls back to the
 * default. Code that may run metamethods is called in protected mode and its errors are rethrown
 * as LuaError; the StackGuard in the outer function then restores the stack while the exception
 * passes.
 */
#include "lua/TableConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "lua/LuaError.h"
#include "lua/StackGuard.h"

namespace lua {

namespace {

int callLength(lua_State* L) {
    lua_call(L, 2, 1);
    return 1;
}

int indexValue(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// Stack: metamethod, value -> result of metamethod(value, nil); a Lua error becomes LuaError.
lua_Number callLengthMetamethod(lua_State* L) {
    lua_pushnil(L);
    lua_pushcfunction(L, &callLength);
    // Puts callLength below the metamethod, the value and nil, which become its three arguments.
    lua_insert(L, -4);
    if (lua_pcall(L, 3, 1, 0) != 0) throw LuaError(errorValueText(L, -1));
    // A result that is not convertible to a number counts as 0.
    return lua_tonumber(L, -1);
}

// Leaves just the metamethod on the stack when it returns true, and the stack unchanged when it
// returns false.
bool pushLengthMetamethod(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return false;
    lua_pushliteral(L, "__len");
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

std::size_t elementCount(lua_Number length) {
    lua_Number rounded = std::round(length);
    // Written as a negated comparison so that NaN gives 0 as well, like zero and negative lengths.
    // A length of 2.5 rounds to 3.
    if (!(rounded > 0)) return 0;
    // Keeps every position, up to count itself, within int.
    if (rounded >= static_cast<lua_Number>(std::numeric_limits<std::int32_t>::max()))
        throw LuaError("table too long to convert");
    return static_cast<std::size_t>(rounded);
}

// Pushes value[position] of the table at the index (ordinary indexing).
void pushElement(lua_State* L, int index, int position, bool plain) {
    if (plain) {
        lua_rawgeti(L, index, position);
        return;
    }
    lua_pushcfunction(L, &indexValue);
    lua_pushvalue(L, index);
    lua_pushinteger(L, position);
    if (lua_pcall(L, 2, 1, 0) != 0) throw LuaError(errorValueText(L, -1));
}

template <typename T>
T readElement(lua_State* L, int index, const T& defaultValue) {
    if constexpr (std::is_same_v<T, std::string>) {
        // Numbers are not turned into text here; they give the default. The explicit length below
        // keeps embedded zero bytes.
        if (lua_type(L, index) != LUA_TSTRING) return defaultValue;
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    } else {
        // lua_isnumber also accepts numeric strings, so "3.9" becomes 3, and -2.7 is truncated to
        // -2 before lowBits32.
        if (!lua_isnumber(L, index)) return defaultValue;
        return static_cast<T>(lowBits32(std::trunc(lua_tonumber(L, index))));
    }
}

}  // namespace

lua_Number lengthOf(lua_State* L, int index) {
    StackGuard guard(L);
    // The pushes below would shift a relative index: with five values on the stack, -1 becomes 5.
    // Pseudo-indices must not be passed.
    int absolute = index > 0 ? index : lua_gettop(L) + index + 1;
    int type = lua_type(L, absolute);
    if ((type == LUA_TTABLE || type == LUA_TUSERDATA) && pushLengthMetamethod(L, absolute)) {
        lua_pushvalue(L, absolute);
        return callLengthMetamethod(L);
    }
    if (type == LUA_TTABLE || type == LUA_TSTRING) return static_cast<lua_Number>(lua_objlen(L, absolute));
    throw LuaError(std::string("attempt to get length of a ") + lua_typename(L, type) + " value");
}

template <typename T>
Table listToTable(const std::vector<T>& list, lua_State* L) {
    StackGuard guard(L);
    lua_createtable(L, 0, 0);
    int position = 1;
    for (const T& element : list) {
        Convert<T>::push(L, element);
        lua_rawseti(L, -2, position++);
    }
    // The reference is taken before the guard drops the table from the stack.
    return Table(L, -1);
}

template <typename T>
std::vector<T> tableToVector(const Table& table, const T& defaultValue) {
    lua_State* L = table.state();
    if (!L) throw LuaError("attempt to get length of a nil value");
    StackGuard guard(L);
    table.push(L);
    int index = lua_gettop(L);
    std::size_t count = elementCount(lengthOf(L, index));
    std::vector<T> result(count, T{});
    int type = lua_type(L, index);
    // lengthOf has thrown for other types without a length, so this is a string: "abc" gives three
    // defaults.
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
        std::fill(result.begin(), result.end(), defaultValue);
        return result;
    }
    // Decided once for the loop: raw reads run no Lua code, so a plain table cannot gain a
    // metatable between elements.
    bool plain = false;
    if (type == LUA_TTABLE) {
        plain = !lua_getmetatable(L, index);
        if (!plain) lua_pop(L, 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
        pushElement(L, index, static_cast<int>(i + 1), plain);
        result[i] = readElement<T>(L, -1, defaultValue);
        // Popping after each element keeps the stack from growing with the length of the list.
        lua_pop(L, 1);
    }
    return result;
}

// The template bodies are visible only here, so another element type needs its own instantiation
// in this list.
template Table listToTable<int>(const std::vector<int>&, lua_State*);
template Table listToTable<unsigned int>(const std::vector<unsigned int>&, lua_State*);
template Table listToTable<std::string>(const std::vector<std::string>&, lua_State*);
template std::vector<int> tableToVector<int>(const Table&, const int&);
template std::vector<unsigned int> tableToVector<unsigned int>(const Table&, const unsigned int&);
template std::vector<std::string> tableToVector<std::string>(const Table&, const std::string&);

}  // namespace lua
