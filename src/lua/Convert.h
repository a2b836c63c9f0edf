#pragma once

#include <cmath>
#include <cstdint>
#include <lua.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "lua/ThisState.h"

namespace lua {

// Conversions between Lua values and C++ values at the call boundary.
//
// Convert<T>::read(L, index) turns the Lua value at a stack index (a missing argument reads
// as nil) into a T and never fails on the value's type. Convert<T>::push(L, value) pushes a
// value and returns how many Lua values it pushed. Convert<T>::consumes is the number of Lua
// arguments a parameter of kind T takes (0 for the calling state).
template <typename T, typename Enable = void>
struct Convert;

// The low 32 bits of an integral value, for every finite value (NaN and infinities give 0).
inline std::uint32_t lowBits32(lua_Number integral) {
    constexpr lua_Number twoTo63 = 9223372036854775808.0;
    if (integral > -twoTo63 && integral < twoTo63)
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(integral));
    if (!std::isfinite(integral)) return 0;
    constexpr lua_Number twoTo32 = 4294967296.0;
    lua_Number rest = std::fmod(integral, twoTo32);
    if (rest < 0) rest += twoTo32;
    return static_cast<std::uint32_t>(rest);
}

// The nearest integer (halves away from zero), cut to 32 bits. Within the 64-bit range the
// fraction is split off exactly, which spares the call of round().
inline std::uint32_t roundToUInt32(lua_Number value) {
    constexpr lua_Number twoTo63 = 9223372036854775808.0;
    if (value > -twoTo63 && value < twoTo63) {
        auto whole = static_cast<std::int64_t>(value);
        lua_Number fraction = value - static_cast<lua_Number>(whole);
        if (fraction >= 0.5)
            ++whole;
        else if (fraction <= -0.5)
            --whole;
        return static_cast<std::uint32_t>(whole);
    }
    return lowBits32(std::round(value));
}

template <>
struct Convert<int> {
    static constexpr int consumes = 1;
    static int read(lua_State* L, int index) {
        return static_cast<int>(roundToUInt32(lua_tonumber(L, index)));
    }
    static int push(lua_State* L, int value) {
        lua_pushnumber(L, value);
        return 1;
    }
};

template <>
struct Convert<unsigned int> {
    static constexpr int consumes = 1;
    static unsigned int read(lua_State* L, int index) { return roundToUInt32(lua_tonumber(L, index)); }
    static int push(lua_State* L, unsigned int value) {
        lua_pushnumber(L, value);
        return 1;
    }
};

template <>
struct Convert<double> {
    static constexpr int consumes = 1;
    static double read(lua_State* L, int index) { return lua_tonumber(L, index); }
    static int push(lua_State* L, double value) {
        lua_pushnumber(L, value);
        return 1;
    }
};

template <>
struct Convert<float> {
    static constexpr int consumes = 1;
    static float read(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }
    static int push(lua_State* L, float value) {
        lua_pushnumber(L, value);
        return 1;
    }
};

template <>
struct Convert<bool> {
    static constexpr int consumes = 1;
    static bool read(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
    static int push(lua_State* L, bool value) {
        lua_pushboolean(L, value ? 1 : 0);
        return 1;
    }
};

template <>
struct Convert<std::string> {
    static constexpr int consumes = 1;
    // A string's bytes; a number as tostring writes it; anything else the empty string.
    static std::string read(lua_State* L, int index) {
        int type = lua_type(L, index);
        if (type == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return std::string(text, length);
        }
        if (type != LUA_TNUMBER) return {};
        lua_pushvalue(L, index);  // converted on a copy, the argument stays a number
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::string result(text, length);
        lua_pop(L, 1);
        return result;
    }
    static int push(lua_State* L, const std::string& value) {
        lua_pushlstring(L, value.data(), value.size());
        return 1;
    }
};

template <>
struct Convert<const char*> {
    static int push(lua_State* L, const char* value) {
        lua_pushstring(L, value);
        return 1;
    }
};

template <>
struct Convert<char*> : Convert<const char*> {};

template <>
struct Convert<ThisState> {
    static constexpr int consumes = 0;
    static ThisState read(lua_State* L, int) { return ThisState{L}; }
};

// An optional result: the value's Lua values, or one nil when absent.
template <typename T>
struct OptionalPush {
    static constexpr int consumes = 1;
    static int push(lua_State* L, const std::optional<T>& value) {
        if (!value) {
            lua_pushnil(L);
            return 1;
        }
        return Convert<T>::push(L, *value);
    }
};

// Absent for nil (and a missing argument); otherwise the value converted as T.
template <typename T>
struct Convert<std::optional<T>> : OptionalPush<T> {
    static std::optional<T> read(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return std::nullopt;
        return Convert<T>::read(L, index);
    }
};

// Present for a number and for a string that Lua reads as a number.
template <>
struct Convert<std::optional<double>> : OptionalPush<double> {
    static std::optional<double> read(lua_State* L, int index) {
        if (!lua_isnumber(L, index)) return std::nullopt;
        return lua_tonumber(L, index);
    }
};

// Pushes any number of values, in order; returns how many Lua values were pushed.
template <typename... T>
int pushAll([[maybe_unused]] lua_State* L, const T&... values) {
    int count = 0;
    ((count += Convert<std::decay_t<T>>::push(L, values)), ...);
    return count;
}

template <typename A, typename B>
struct Convert<std::pair<A, B>> {
    static int push(lua_State* L, const std::pair<A, B>& value) {
        int count = Convert<A>::push(L, value.first);
        return count + Convert<B>::push(L, value.second);
    }
};

template <typename... T>
struct Convert<std::tuple<T...>> {
    static int push(lua_State* L, const std::tuple<T...>& value) {
        return std::apply([L](const T&... element) { return pushAll(L, element...); }, value);
    }
};

}  // namespace lua
