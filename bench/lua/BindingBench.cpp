#include <benchmark/benchmark.h>

#include <functional>
#include <lua.hpp>
#include <string>

#include "lua/Function.h"
#include "lua/State.h"

// One call of a small engine function from Lua: published through each form of the binding
// layer versus registered as a hand-written C function (with the runtime's own integer
// conversion, and with the layer's rounding conversion). Each iteration runs a Lua loop of
// 1000 calls.

namespace {

constexpr const char* loop = "local f = ... local s = 0 for i = 1, 1000 do s = s + f(i, 2.5) end return s";

int add(int a, int b) { return a + b; }

int rawAdd(lua_State* L) {
    int a = static_cast<int>(lua_tointeger(L, 1));
    int b = static_cast<int>(lua_tointeger(L, 2));
    lua_pushnumber(L, add(a, b));
    return 1;
}

// The same conversions as the layer's, without its holder, std::function and stack reset.
int rawAddConverted(lua_State* L) {
    int a = lua::Convert<int>::read(L, 1);
    int b = lua::Convert<int>::read(L, 2);
    lua_pushnumber(L, add(a, b));
    return 1;
}

struct Adder {
    int offset = 0;
    int add(int a, int b) const { return a + b + offset; }
};

// The member function's hand-written peer: the object's address as a light userdata upvalue.
int rawAdderConverted(lua_State* L) {
    const auto* adder = static_cast<const Adder*>(lua_touserdata(L, lua_upvalueindex(1)));
    int a = lua::Convert<int>::read(L, 1);
    int b = lua::Convert<int>::read(L, 2);
    lua_pushnumber(L, adder->add(a, b));
    return 1;
}

Adder adder;

// Runs the loop over the function that push leaves on the stack of a state with the standard
// libraries.
template <typename Push>
void runLoop(benchmark::State& state, Push push) {
    lua::State lua;
    lua_State* L = lua.get();
    luaL_openlibs(L);
    push(L);
    luaL_loadstring(L, loop);
    for (auto _ : state) {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_BoundFunctionPointer(benchmark::State& state) {
    runLoop(state, [](lua_State* L) { lua::pushFunction<&add>(L); });
}
BENCHMARK(BM_BoundFunctionPointer);

void BM_BoundStatelessLambda(benchmark::State& state) {
    runLoop(state, [](lua_State* L) { lua::pushFunction(L, [](int a, int b) { return add(a, b); }); });
}
BENCHMARK(BM_BoundStatelessLambda);

void BM_BoundMemberFunction(benchmark::State& state) {
    runLoop(state, [](lua_State* L) { lua::pushFunction<&Adder::add>(L, adder); });
}
BENCHMARK(BM_BoundMemberFunction);

void BM_BoundStdFunction(benchmark::State& state) {
    runLoop(state, [](lua_State* L) { lua::pushFunction(L, std::function<int(int, int)>(&add)); });
}
BENCHMARK(BM_BoundStdFunction);

void BM_RawCClosure(benchmark::State& state) {
    runLoop(state, [](lua_State* L) { lua_pushcclosure(L, &rawAdd, 0); });
}
BENCHMARK(BM_RawCClosure);

void BM_RawCClosureSameConversions(benchmark::State& state) {
    runLoop(state, [](lua_State* L) { lua_pushcclosure(L, &rawAddConverted, 0); });
}
BENCHMARK(BM_RawCClosureSameConversions);

void BM_RawCClosureWithObject(benchmark::State& state) {
    runLoop(state, [](lua_State* L) {
        lua_pushlightuserdata(L, &adder);
        lua_pushcclosure(L, &rawAdderConverted, 1);
    });
}
BENCHMARK(BM_RawCClosureWithObject);

}  // namespace
