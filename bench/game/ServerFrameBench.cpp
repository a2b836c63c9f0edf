#include <benchmark/benchmark.h>

#include <fstream>
#include <lua.hpp>
#include <memory>
#include <string>

#include "game/ServerGame.h"
#include "res/DirectorySource.h"
#include "support/FakeGame.h"
#include "support/TempFolder.h"

// One dedicated-server frame without its sleep: the poll of a watched 100-file asset folder,
// the application's tick callbacks and the headless game's tick with an empty event function,
// against a hand-written lua_pcall of an empty function.

namespace {

struct Server {
    Server() {
        for (int i = 0; i < 100; ++i) std::ofstream(assets.path + "/asset" + std::to_string(i) + ".txt") << i;
        watched.setPollingEnabled(true);
        host.writeScript("init", "bridge.script.setEventFunction(function(event) end)\nreturn true\n");
        game = std::make_unique<qor::ServerGame>(host.getConfig(), host.getResources());
        game->reset();
    }

    void frame() {
        watched.pollChanges();
        host.tick();
        game->tick();
    }

    testsupport::TempFolder assets;
    res::DirectorySource watched{assets.path};
    testsupport::FakeGame host;
    std::unique_ptr<qor::ServerGame> game;
};

void BM_ServerFrame(benchmark::State& state) {
    Server server;
    for (auto _ : state) server.frame();
}
BENCHMARK(BM_ServerFrame);

void BM_RawProtectedCallOfAnEmptyFunction(benchmark::State& state) {
    Server server;
    lua_State* L = server.game->getScriptManager().getLuaManager().getState();
    luaL_loadstring(L, "return function() end");
    lua_call(L, 0, 1);
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        benchmark::DoNotOptimize(lua_pcall(L, 0, 0, 0));
    }
    lua_pop(L, 1);
}
BENCHMARK(BM_RawProtectedCallOfAnEmptyFunction);

}  // namespace
