#pragma once

#include <array>
#include <functional>
#include <lua.hpp>
#include <new>
#include <type_traits>
#include <utility>

#include "lua/Convert.h"

namespace lua {

namespace detail {

// Position of every parameter among the Lua arguments (0 for those that take none).
template <typename... Args>
constexpr std::array<int, sizeof...(Args)> argumentPositions() {
    std::array<int, sizeof...(Args)> positions{};
    [[maybe_unused]] int next = 1;
    [[maybe_unused]] std::size_t parameter = 0;
    ((positions[parameter++] = Convert<std::decay_t<Args>>::consumes != 0 ? next++ : 0), ...);
    return positions;
}

// Calls the function with the converted arguments, then replaces the call's stack by the
// converted results; returns their number.
template <typename R, typename... Args, std::size_t... I>
int invoke([[maybe_unused]] lua_State* L, const std::function<R(Args...)>& function,
           std::index_sequence<I...>) {
    static constexpr std::array<int, sizeof...(Args)> positions = argumentPositions<Args...>();
    if constexpr (std::is_void_v<R>) {
        function(Convert<std::decay_t<Args>>::read(L, positions[I])...);
        lua_settop(L, 0);
        return 0;
    } else {
        R result = function(Convert<std::decay_t<Args>>::read(L, positions[I])...);
        lua_settop(L, 0);
        return Convert<std::decay_t<R>>::push(L, result);
    }
}

// Replaces the call's stack by the message; returns -1.
int pushErrorMessage(lua_State* L, const char* message);

// Runs the call; an exception of the standard family or a thrown C string leaves its
// message on the stack and gives -1. Every C++ object of the call is gone on return.
template <typename R, typename... Args>
int guardedInvoke(lua_State* L, const std::function<R(Args...)>& function) {
    try {
        return invoke(L, function, std::index_sequence_for<Args...>{});
    } catch (const std::exception& exception) {
        return pushErrorMessage(L, exception.what());
    } catch (const char* message) {
        return pushErrorMessage(L, message);
    }
}

// The C function of a published callable; the callable is its userdata upvalue. The Lua
// error is raised here, where no C++ object is alive.
template <typename R, typename... Args>
int callPublished(lua_State* L) {
    using Callable = std::function<R(Args...)>;
    const auto* function = static_cast<const Callable*>(lua_touserdata(L, lua_upvalueindex(1)));
    int results = guardedInvoke(L, *function);
    if (results < 0) return lua_error(L);
    return results;
}

template <typename Callable>
int destroyCallable(lua_State* L) {
    static_cast<Callable*>(lua_touserdata(L, 1))->~Callable();
    return 0;
}

// One metatable per callable type, kept in the registry under the key's address.
template <typename Callable>
inline const char holderKey = 0;

// Pushes the holder metatable with the given finalizer, creating it on first use.
void pushHolderMetatable(lua_State* L, const void* key, lua_CFunction finalizer);

}  // namespace detail

// Pushes the callable as an ordinary Lua function that owns a copy of it: the copy lives in
// a full userdata, the function's upvalue, whose finalizer destroys it once the function is
// collected or the state closed. Calls convert arguments and results by Convert and turn
// exceptions into Lua errors.
template <typename R, typename... Args>
void pushFunction(lua_State* L, std::function<R(Args...)> function) {
    using Callable = std::function<R(Args...)>;
    static_assert(alignof(Callable) <= 8, "userdata memory is 8-byte aligned");
    detail::pushHolderMetatable(L, &detail::holderKey<Callable>, &detail::destroyCallable<Callable>);
    void* memory = lua_newuserdata(L, sizeof(Callable));
    new (memory) Callable(std::move(function));
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &detail::callPublished<R, Args...>, 1);
}

template <typename R, typename... Args>
struct Convert<std::function<R(Args...)>> {
    static int push(lua_State* L, const std::function<R(Args...)>& value) {
        pushFunction(L, value);
        return 1;
    }
};

}  // namespace lua
