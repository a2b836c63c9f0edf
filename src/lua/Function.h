#pragma once

#include <array>
#include <exception>
#include <functional>
#include <lua.hpp>
#include <new>
#include <type_traits>
#include <utility>

#include "lua/Convert.h"
#include "lua/NestedCall.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GM_ASAN 1
#else
#define GM_ASAN 0
#endif

namespace lua {

// Publishing C++ callables to Lua as ordinary Lua functions.
//
// Every form converts arguments and results by Convert, reads the arguments straight from
// the call's stack (a ThisState parameter takes no position, missing arguments read as nil,
// surplus ones are ignored) and turns an exception of the standard family or a thrown C
// string into a Lua error with exactly its text, raised once every C++ object of the call is
// gone. The forms differ in what the Lua function holds:
//
//   pushFunction<&f>(L)                a function pointer or a captureless lambda given as a
//                                      template argument: a plain C function, nothing held;
//   pushFunction<&C::f>(L, object)     a member function of an object that outlives the
//                                      function value: the object's address is its upvalue;
//   pushFunction(L, statelessCallable) a captureless lambda or other empty callable type: as
//                                      the first form, one C function per type;
//   pushFunction(L, std::function)     a stateful callable: the Lua function owns a copy in a
//                                      garbage-collected holder.

namespace detail {

// The result and parameter kinds of a bound signature.
template <typename R, typename... Args>
struct Signature {};

template <typename T>
struct SignatureOf;

template <typename R, typename... Args>
struct SignatureOf<R (*)(Args...)> {
    using type = Signature<R, Args...>;
};
template <typename R, typename... Args>
struct SignatureOf<R (*)(Args...) noexcept> : SignatureOf<R (*)(Args...)> {};

template <typename R, typename C, typename... Args>
struct SignatureOf<R (C::*)(Args...)> {
    using type = Signature<R, Args...>;
    using Object = C;
};
template <typename R, typename C, typename... Args>
struct SignatureOf<R (C::*)(Args...) const> : SignatureOf<R (C::*)(Args...)> {};
template <typename R, typename C, typename... Args>
struct SignatureOf<R (C::*)(Args...) noexcept> : SignatureOf<R (C::*)(Args...)> {};
template <typename R, typename C, typename... Args>
struct SignatureOf<R (C::*)(Args...) const noexcept> : SignatureOf<R (C::*)(Args...)> {};

// The signature of a callable value: a function pointer's own, or its call operator's.
template <typename F, typename Enable = void>
struct CallableSignature : SignatureOf<F> {};
template <typename F>
struct CallableSignature<F, std::void_t<decltype(&F::operator())>> : SignatureOf<decltype(&F::operator())> {};

template <typename F>
using SignatureOfCallable = typename CallableSignature<std::decay_t<F>>::type;

// Callable types that carry no state: their calls need no object.
template <typename F>
constexpr bool isStateless = std::is_empty_v<F>&& std::is_default_constructible_v<F>;

// Position of every parameter among the Lua arguments (0 for those that take none).
template <typename... Args>
constexpr std::array<int, sizeof...(Args)> argumentPositions() {
    std::array<int, sizeof...(Args)> positions{};
    [[maybe_unused]] int next = 1;
    [[maybe_unused]] std::size_t parameter = 0;
    ((positions[parameter++] = Convert<std::decay_t<Args>>::consumes != 0 ? next++ : 0), ...);
    return positions;
}

template <typename R, typename... Args, typename Target, typename... Leading, std::size_t... I>
inline int invokeConverted([[maybe_unused]] lua_State* L, Target&& target, std::index_sequence<I...>,
                           Leading&&... leading) {
    static constexpr std::array<int, sizeof...(Args)> positions = argumentPositions<Args...>();
    if constexpr (std::is_void_v<R>) {
        std::invoke(std::forward<Target>(target), std::forward<Leading>(leading)...,
                    Convert<std::decay_t<Args>>::read(L, positions[I])...);
        return 0;
    } else {
        R result = std::invoke(std::forward<Target>(target), std::forward<Leading>(leading)...,
                               Convert<std::decay_t<Args>>::read(L, positions[I])...);
        return Convert<std::decay_t<R>>::push(L, result);
    }
}

// Calls the target (after the leading arguments, if any) with the converted arguments, then
// pushes the converted results; returns their number. Lua takes the results from the top of
// the call's stack, so the arguments below them need not be removed (a C function always
// has room for LUA_MINSTACK further values).
template <typename R, typename... Args, typename Target, typename... Leading>
inline int invoke(lua_State* L, Signature<R, Args...>, Target&& target, Leading&&... leading) {
    return invokeConverted<R, Args...>(L, std::forward<Target>(target), std::index_sequence_for<Args...>{},
                                       std::forward<Leading>(leading)...);
}

// Replaces the call's stack by the message; returns -1.
int pushErrorMessage(lua_State* L, const char* message);

// Runs the call, counted as one nested call from Lua; an exception of the standard family
// or a thrown C string (the nesting limit's error included) leaves its message on the stack
// and gives -1. Every C++ object of the call is gone on return.
template <typename Call>
inline int guarded(lua_State* L, Call&& call) {
    try {
        NestedCall nested;
        return call();
    } catch (const std::exception& exception) {
        return pushErrorMessage(L, exception.what());
    } catch (const char* message) {
        return pushErrorMessage(L, message);
    }
}

// Turns a failed call's message into the Lua error; it runs where no C++ object is alive.
// The error unwinds this frame without returning, which AddressSanitizer cannot see
// (lua_error is not declared noreturn), so its stack poisoning is cleared first.
inline int finish(lua_State* L, int results) {
    if (results < 0) {
#if GM_ASAN
        __asan_handle_no_return();
#endif
        return lua_error(L);
    }
    return results;
}

// The C function of a function pointer or a stateless callable given as a value. F is named
// in the call itself, so the call is direct from the start and a small target is inlined.
template <auto F>
int callValue(lua_State* L) {
    auto callF = [](auto&&... arguments) -> decltype(auto) {
        constexpr auto function = F;
        return function(std::forward<decltype(arguments)>(arguments)...);
    };
    return finish(L, guarded(L, [L, callF] { return invoke(L, SignatureOfCallable<decltype(F)>{}, callF); }));
}

// The C function of a stateless callable type.
template <typename F>
int callStateless(lua_State* L) {
    return finish(L, guarded(L, [L] { return invoke(L, SignatureOfCallable<F>{}, F{}); }));
}

// The C function of a member function; the object's address is the light userdata upvalue.
// F is named in the call itself, as for callValue.
template <auto F>
int callMember(lua_State* L) {
    using Member = SignatureOf<decltype(F)>;
    auto* object = static_cast<typename Member::Object*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto callF = [](auto& target, auto&&... arguments) -> decltype(auto) {
        constexpr auto function = F;
        return (target.*function)(std::forward<decltype(arguments)>(arguments)...);
    };
    return finish(
        L, guarded(L, [L, object, callF] { return invoke(L, typename Member::type{}, callF, *object); }));
}

// The C function of a published std::function; the callable is its userdata upvalue.
template <typename R, typename... Args>
int callHeld(lua_State* L) {
    using Callable = std::function<R(Args...)>;
    const auto* function = static_cast<const Callable*>(lua_touserdata(L, lua_upvalueindex(1)));
    return finish(L, guarded(L, [L, function] { return invoke(L, Signature<R, Args...>{}, *function); }));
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

// Pushes a function pointer or a captureless lambda, given as a template argument, as a Lua
// function.
template <auto F>
void pushFunction(lua_State* L) {
    static_assert(!std::is_member_function_pointer_v<decltype(F)>, "a member function needs its object");
    lua_pushcfunction(L, &detail::callValue<F>);
}

// Pushes a member function called on the given object, which must outlive the function value
// (it is not owned).
template <auto F, typename Object>
void pushFunction(lua_State* L, Object& object) {
    static_assert(std::is_member_function_pointer_v<decltype(F)>, "F must be a member function");
    static_assert(std::is_base_of_v<typename detail::SignatureOf<decltype(F)>::Object, Object>,
                  "the object must be of F's class");
    using Target = typename detail::SignatureOf<decltype(F)>::Object;
    lua_pushlightuserdata(L, static_cast<Target*>(&object));
    lua_pushcclosure(L, &detail::callMember<F>, 1);
}

// Pushes the callable as an ordinary Lua function that owns a copy of it: the copy lives in
// a full userdata, the function's upvalue, whose finalizer destroys it once the function is
// collected or the state closed. An empty callable raises "bad_function_call" when called.
template <typename R, typename... Args>
void pushFunction(lua_State* L, std::function<R(Args...)> function) {
    using Callable = std::function<R(Args...)>;
    static_assert(alignof(Callable) <= 8, "userdata memory is 8-byte aligned");
    detail::pushHolderMetatable(L, &detail::holderKey<Callable>, &detail::destroyCallable<Callable>);
    void* memory = lua_newuserdata(L, sizeof(Callable));
    new (memory) Callable(std::move(function));
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &detail::callHeld<R, Args...>, 1);
}

// Pushes any other callable: a stateless one as a plain C function of its type, a stateful
// one through the owning std::function form.
template <typename F>
void pushFunction(lua_State* L, F&& callable) {
    using Callable = std::decay_t<F>;
    if constexpr (detail::isStateless<Callable>) {
        lua_pushcfunction(L, &detail::callStateless<Callable>);
    } else {
        pushFunction(L, std::function(std::forward<F>(callable)));
    }
}

template <typename R, typename... Args>
struct Convert<std::function<R(Args...)>> {
    static int push(lua_State* L, const std::function<R(Args...)>& value) {
        pushFunction(L, value);
        return 1;
    }
};

}  // namespace lua
