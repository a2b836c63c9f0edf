#include <benchmark/benchmark.h>

#include <string>

#include "game/support/FakeGame.h"
#include "host/ScriptManager.h"

// One tick's event call: an empty Lua function with two arguments and debug.traceback as
// message handler, through the script host versus a hand-written lua_pcall of the same
// function with the same handler.

namespace {

struct Host {
    Host() {
        game.writeScript("init", "return true");
        host.init();
        lua_State* L = host.getLuaManager().getState();
        std::string code = "return function(event, argument) end";
        lua::Ref function =
            host.getLuaManager().loadScript(code.data(), code.size(), "bench").call().getValue(0);
        host.setEventFunction(lua::ProtectedFunction(function));
        handler = lua::getDefaultMessageHandler(L);
        this->function = function;
    }

    gametest::FakeGame game;
    qor::ScriptManager host{game};
    lua::Ref handler;
    lua::Ref function;
};

void BM_CallEventFunction(benchmark::State& state) {
    Host host;
    for (auto _ : state) host.host.callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
}
BENCHMARK(BM_CallEventFunction);

void BM_RawProtectedCall(benchmark::State& state) {
    Host host;
    lua_State* L = host.host.getLuaManager().getState();
    for (auto _ : state) {
        host.handler.push(L);
        host.function.push(L);
        lua_pushnumber(L, 1);
        lua_pushnil(L);
        benchmark::DoNotOptimize(lua_pcall(L, 2, 0, -4));
        lua_pop(L, 1);
    }
}
BENCHMARK(BM_RawProtectedCall);

}  // namespace
