#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ServerGame.h"
#include "support/FakeGame.h"
#include "support/LogCapture.h"

namespace {

// A headless game over the fake game's configuration and resource folder, with real LuaJIT
// and the real bridges. Scripts report through the "Probe" logger.
class ServerGameTest : public ::testing::Test {
protected:
    std::unique_ptr<qor::ServerGame> start(const std::string& initScript) {
        host.writeScript("init", initScript + "\nreturn true\n");
        auto game = std::make_unique<qor::ServerGame>(host.getConfig(), host.getResources());
        game->reset();
        return game;
    }

    testsupport::FakeGame host;
    testsupport::LogCapture probe{{"Probe"}, testsupport::LogCapture::LoggersLevel};
    testsupport::LogCapture scripts{{"ScriptManager"}, testsupport::LogCapture::LoggersLevel};
};

const std::string logEvents = R"(
local function say(text) bridge.core.log(2, "Probe", text) end
bridge.script.setEventFunction(function(event) say("event " .. event) end)
)";

TEST_F(ServerGameTest, TickCallbacksRunByPriorityThenInOrderAdded) {
    auto game = start(logEvents);
    std::vector<std::string> order;
    std::vector<CallbackManager<>::ScopedHandle> handles;
    for (auto [name, priority] :
         std::vector<std::pair<std::string, int>>{{"a5", 5}, {"b0", 0}, {"c5", 5}, {"d-1", -1}})
        handles.emplace_back(
            game->addTickCallback([&order, name = name] { order.push_back(name); }, priority));
    game->tick();
    EXPECT_EQ(order, (std::vector<std::string>{"d-1", "b0", "a5", "c5"}));
}

TEST_F(ServerGameTest, ChangesToTheCallbacksDuringATickTakeEffectNextTick) {
    auto game = start(logEvents);
    std::vector<std::string> order;
    CallbackManager<>::ScopedHandle later;
    CallbackManager<>::ScopedHandle added;
    bool addedOnce = false;
    CallbackManager<>::ScopedHandle first = game->addTickCallback(
        [&] {
            order.push_back("first");
            later = CallbackManager<>::Handle();
            if (!std::exchange(addedOnce, true))
                added = game->addTickCallback([&] { order.push_back("added"); }, 9);
        },
        0);
    later = game->addTickCallback([&] { order.push_back("later"); }, 1);
    game->tick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "later"}));
    order.clear();
    game->tick();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ServerGameTest, AMissingEventFunctionIsStoredOnceAndTicksGoOnUntilReset) {
    auto game = start("bridge.core.log(2, 'Probe', 'init')");
    int callbackRuns = 0;
    CallbackManager<>::ScopedHandle handle = game->addTickCallback([&] { ++callbackRuns; }, 0);
    game->tick();
    game->tick();
    EXPECT_EQ(callbackRuns, 2);
    EXPECT_NE(game->getScriptManager().getError().find("No event handler function specified!"),
              std::string::npos);
    const std::string logged = scripts.take();
    EXPECT_NE(logged.find("Uncaught script error:"), std::string::npos);
    EXPECT_EQ(logged.find("Uncaught script error:"), logged.rfind("Uncaught script error:"));

    host.writeScript("init", logEvents + "\nreturn true\n");
    game->reset();
    EXPECT_TRUE(game->getScriptManager().getError().empty());
    game->tick();
    EXPECT_NE(probe.take().find("event 1"), std::string::npos);
}

TEST_F(ServerGameTest, TheCleanUpEventReachesTheOldStateOnceBeforeTheNewStateStarts) {
    {
        auto game = start("bridge.core.log(2, 'Probe', 'init')" + logEvents);
        game->reset();
        EXPECT_EQ(probe.take(), "info|init\ninfo|event 2\ninfo|init\n");
        game->finalize();
        game->finalize();
        EXPECT_EQ(probe.take(), "info|event 2\n");
    }
    EXPECT_EQ(probe.take(), "");
    { auto neverFinalized = start(logEvents); }
    EXPECT_EQ(probe.take(), "info|event 2\n");
}

TEST_F(ServerGameTest, CleanUpForgetsEntitiesSchemasAndArraysButKeepsTheEntityManager) {
    host.writeFile("ecs/s.json",
                   R"({"components": [{"name": "P", "fields": [{"name": "x", "type": "Int32"}]}],
                                    "entities": [{"name": "E", "components": ["P"]}]})");
    auto game = start(logEvents + R"(
assert(bridge.ecs.schema.load("ecs/s.json") == nil)
assert(bridge.ecs.schema.isLoaded("ecs/s.json"))
)");
    ecs::EntityManager* manager = &game->getEntityManager();
    host.writeScript("init",
                     logEvents + "\nassert(not bridge.ecs.schema.isLoaded('ecs/s.json'))\nreturn true\n");
    game->reset();
    EXPECT_EQ(&game->getEntityManager(), manager);
    EXPECT_EQ(scripts.take().find("error"), std::string::npos);
}

TEST_F(ServerGameTest, ExitInsideTheEventFunctionCompletesTheTick) {
    auto game = start(R"(
bridge.script.setEventFunction(function(event)
    if event == 1 then bridge.core.exit() bridge.core.log(2, "Probe", "after exit") end
end))");
    EXPECT_FALSE(game->isExitRequested());
    game->tick();
    EXPECT_TRUE(game->isExitRequested());
    EXPECT_EQ(probe.take(), "info|after exit\n");
}

TEST_F(ServerGameTest, FinalizersCallBridgesWhileTheGameIsDestroyed) {
    {
        auto game = start(logEvents + R"(
keep = newproxy(true)
getmetatable(keep).__gc = function()
    bridge.core.log(2, "Probe", "finalizer " .. tostring(bridge.network.client.isConnected(0)))
end)");
        game->finalize();
        probe.take();
    }
    EXPECT_EQ(probe.take(), "info|finalizer false\n");
}

}  // namespace
