/*
 * Fills a server queue by hand and times emptying it, once through a Lua closure and once through
 * direct pollEvent calls. The fixture hosts that server, then starts a script host whose bridge
 * reaches it through the server manager. Each iteration refills the queue with the clock paused,
 * and the timed loop runs until a poll finds nothing, so every pass starts from the same number of
 * events.
 */
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "host/NetworkServerManager.h"
#include "host/ScriptManager.h"
#include "scripting/bridges/NetworkServerBridge.h"
#include "support/FakeGame.h"

// What draining a server's event queue costs a script: bridge.network.server.poll from Lua,
// one event table per event, against a C++ pollEvent loop over the same queue.

namespace {

constexpr int QueuedEvents = 10000;

// A server whose queue is filled by hand.
class ReadyServer : public qor::net::AbstractServer {
public:
    // Appends 64-byte messages whose client IDs cycle through 0 to 15.
    void fill() {
        for (int i = 0; i < QueuedEvents; ++i) {
            qor::net::Event event = qor::net::Event::messageOf(std::vector<char>(64, 'm'));
            event.clientID = i % 16;
            queue.push_back(std::move(event));
        }
    }
    void process() override {}
    // The false result on an empty queue is what ends the C++ drain loop.
    bool pollEvent(qor::net::Event& event) override { return qor::net::takeOldestEvent(queue, event); }
    void sendMessage(int, std::vector<char>, qor::net::MessageMode) override {}
    std::vector<int> getConnectedClients() const override { return {}; }
    bool isClientConnected(int) const override { return false; }
    sf::Time getClientLatency(int) const override { return sf::Time::Zero; }
    void disconnectClient(int) override {}
    int reserveClientID() override { return 0; }
    bool isMessageModeSupported(int, qor::net::MessageMode) const override { return false; }

    std::deque<qor::net::Event> queue;
};

struct Game {
    Game() {
        auto owned = std::make_unique<ReadyServer>();
        // The raw pointer is taken before ownership moves to the manager; it stays usable only
        // while the manager keeps the server.
        server = owned.get();
        servers.hostServer(std::move(owned));
        game.writeScript("init", "return true");
        host.setBridges({std::make_shared<lua::NetworkServerBridge>(servers, game)});
        host.init();
    }

    // Declared ahead of the host, so the manager and the game are destroyed after the host whose
    // bridge was built on them.
    qor::NetworkServerManager servers;
    ReadyServer* server = nullptr;
    testsupport::FakeGame game;
    qor::ScriptManager host{game};
};

void BM_DrainThroughLuaPoll(benchmark::State& state) {
    Game game;
    lua_State* L = game.host.getLuaManager().getState();
    // The chunk runs once and leaves a closure on the stack with poll already looked up, so the
    // table lookups stay out of the timing. The closure stops at the first poll that returns no
    // event.
    luaL_loadstring(L,
                    "local poll = bridge.network.server.poll "
                    "return function() local n, e = 0, poll(0) while e do n = n + #e.message e = poll(0) end "
                    "return n end");
    lua_call(L, 0, 1);
    for (auto _ : state) {
        state.PauseTiming();
        game.server->fill();
        state.ResumeTiming();
        // lua_call consumes the function it calls, so a copy is pushed and the closure stays for
        // the next iteration.
        lua_pushvalue(L, -1);
        lua_call(L, 0, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * QueuedEvents);
}
BENCHMARK(BM_DrainThroughLuaPoll)->Unit(benchmark::kMillisecond);

void BM_DrainThroughPollEvent(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.server->fill();
        state.ResumeTiming();
        // Summing the sizes matches the Lua loop's work: 10000 messages of 64 bytes give 640000.
        std::size_t bytes = 0;
        qor::net::Event event{};
        while (game.server->pollEvent(event)) bytes += event.message.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * QueuedEvents);
}
BENCHMARK(BM_DrainThroughPollEvent)->Unit(benchmark::kMillisecond);

}  // namespace
