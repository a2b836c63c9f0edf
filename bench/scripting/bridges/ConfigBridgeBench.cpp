#include <benchmark/benchmark.h>

#include <string>

#include "game/support/FakeGame.h"
#include "host/ScriptManager.h"
#include "scripting/bridges/ConfigBridge.h"

// What a per-tick configuration read costs a script: bridge.config.getInt from Lua (no cache
// by design; the key sits in the lowest of three JSON layers) against a cached typed key.

namespace {

const char* const key = "qor.game.bench.someValue";

struct Game {
    Game() {
        game.mainConfig->writeValue(key, cfg::makeIntegerValue(42));
        game.writeScript("init", "return true");
        host.setBridges({std::make_shared<lua::ConfigBridge>(game)});
        host.init();
    }

    gametest::FakeGame game;
    qor::ScriptManager host{game};
};

void BM_BridgeGetIntFromLua(benchmark::State& state) {
    Game game;
    lua_State* L = game.host.getLuaManager().getState();
    std::string code = std::string("local get, key = bridge.config.getInt, '") + key +
                       "' return function() local s = 0 for i = 1, 100 do s = s + get(key) end return s end";
    luaL_loadstring(L, code.c_str());
    lua_call(L, 0, 1);
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BridgeGetIntFromLua);

void BM_CachedIntKey(benchmark::State& state) {
    Game game;
    static const cfg::PrimitiveType<cfg::detail::IntKey, false> cached(key);
    cfg::Config& config = game.game.getConfig();
    for (auto _ : state) benchmark::DoNotOptimize(config.getCachedValue(cached));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CachedIntKey);

}  // namespace
