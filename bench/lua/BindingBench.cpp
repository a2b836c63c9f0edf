#include <benchmark/benchmark.h>

#include <functional>
#include <lua.hpp>
#include <string>

#include "lua/Function.h"
#include "lua/State.h"

// One call of a small engine function from Lua: published through the binding layer versus
// registered as a plain C function (with the runtime's own integer conversion, and with the
// layer's rounding conversion). Each iteration runs a Lua loop of 1000 calls.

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

void runLoop(benchmark::State& state, lua_State* L) {
    luaL_loadstring(L, loop);
    int chunk = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, chunk);
        lua_pushvalue(L, chunk - 1);
        lua_call(L, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_BoundFunction(benchmark::State& state) {
    lua::State lua;
    luaL_openlibs(lua.get());
    lua::pushFunction(lua.get(), std::function<int(int, int)>(&add));
    runLoop(state, lua.get());
}
BENCHMARK(BM_BoundFunction);

void BM_RawCClosure(benchmark::State& state) {
    lua::State lua;
    luaL_openlibs(lua.get());
    lua_pushcclosure(lua.get(), &rawAdd, 0);
    runLoop(state, lua.get());
}
BENCHMARK(BM_RawCClosure);

void BM_RawCClosureSameConversions(benchmark::State& state) {
    lua::State lua;
    luaL_openlibs(lua.get());
    lua_pushcclosure(lua.get(), &rawAddConverted, 0);
    runLoop(state, lua.get());
}
BENCHMARK(BM_RawCClosureSameConversions);

}  // namespace
