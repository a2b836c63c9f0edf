#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/ServerGame.h"
#include "lua/LuaTestHelpers.h"
#include "scriptdata/ArrayBinding.h"
#include "scriptdata/ECSBinding.h"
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

    static lua_State* stateOf(qor::ServerGame& game) {
        return game.getScriptManager().getLuaManager().getState();
    }

    testsupport::FakeGame host;
    testsupport::LogCapture probe{{"Probe"}, testsupport::LogCapture::LoggersLevel};
    testsupport::LogCapture scripts{{"ScriptManager"}, testsupport::LogCapture::LoggersLevel};
    testsupport::LogCapture gameLog{{"ServerGame"}, testsupport::LogCapture::LoggersLevel};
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
assert(bridge.ecs.schema.registerComponents("ecs/s.json") == nil)
assert(bridge.ecs.schema.registerEntities("ecs/s.json") == nil)
assert(bridge.ecs.schema.isLoaded("ecs/s.json"))
)");
    ecs::EntityManager* manager = &game->getEntityManager();
    const int ecs = luatest::eval<int>(stateOf(*game), "return bridge.ecs.getID()");
    const int arrays = luatest::eval<int>(stateOf(*game), "return bridge.array.getContext()");
    const double entity = qorC_ecs_spawnEntity(ecs, qorC_ecs_lookUpEntityType(ecs, "E"));
    const int array = qorC_array_new(arrays, 16);
    ASSERT_TRUE(qorC_ecs_entityExists(ecs, entity));
    ASSERT_EQ(qorC_array_getArrayInfo(arrays, array).size, 16);
    host.writeScript("init",
                     logEvents + "\nassert(not bridge.ecs.schema.isLoaded('ecs/s.json'))\nreturn true\n");
    game->reset();
    EXPECT_EQ(&game->getEntityManager(), manager);
    EXPECT_EQ(scripts.take().find("error"), std::string::npos);
    EXPECT_EQ(luatest::eval<int>(stateOf(*game), "return bridge.ecs.getID()"), ecs);
    EXPECT_FALSE(qorC_ecs_entityExists(ecs, entity));
    EXPECT_EQ(game->getEntityManager().getEntityTypeIDCount(), 0u);
    EXPECT_EQ(qorC_array_getArrayInfo(arrays, array).data, nullptr);
    EXPECT_EQ(qorC_array_getArrayInfo(arrays, array).size, 0);
}

// A clean-up that fails (here: called from a script with a full Lua stack, so the clean-up
// event cannot be called) is logged, and the entity manager and the arrays are emptied all
// the same.
TEST_F(ServerGameTest, AFailingCleanUpIsLoggedAndStillEmptiesTheManagers) {
    host.writeFile("ecs/s.json", R"({"components": [], "entities": [{"name": "E", "components": []}]})");
    auto game = start(logEvents + R"(
assert(bridge.ecs.schema.load("ecs/s.json") == nil)
assert(bridge.ecs.schema.registerEntities("ecs/s.json") == nil)
)");
    lua_State* L = stateOf(*game);
    lua_pushlightuserdata(L, game.get());
    lua_pushcclosure(
        L,
        [](lua_State* state) {
            static_cast<qor::ServerGame*>(lua_touserdata(state, lua_upvalueindex(1)))->cleanUp();
            return 0;
        },
        1);
    lua_setglobal(L, "cleanUpNow");
    const int ecs = luatest::eval<int>(L, "return bridge.ecs.getID()");
    const int arrays = luatest::eval<int>(L, "return bridge.array.getContext()");
    const double entity = qorC_ecs_spawnEntity(ecs, qorC_ecs_lookUpEntityType(ecs, "E"));
    const int array = qorC_array_new(arrays, 8);
    gameLog.take();
    luatest::run(L, "local t = {} for i = 1, 7985 do t[i] = i end cleanUpNow(unpack(t))");
    EXPECT_NE(gameLog.take().find("error|Error during clean-up: "), std::string::npos);
    EXPECT_EQ(probe.take(), "") << "the clean-up event was not delivered";
    EXPECT_FALSE(qorC_ecs_entityExists(ecs, entity));
    EXPECT_EQ(qorC_array_getArrayInfo(arrays, array).data, nullptr);
}

TEST_F(ServerGameTest, TickSetsTheTargetTimeAndTimesTheEventCall) {
    host.setMain("qor.game.framerate", cfg::Value{cfg::Value::Float, "60"});
    auto game = start(R"(
bridge.script.setEventFunction(function(event)
    local start = os.clock()
    while os.clock() - start < 0.005 do end
end))");
    qor::PerformanceCounter& counter = game->getPerformanceCounter();
    game->tick();
    EXPECT_EQ(counter.getTargetTime(), sf::microseconds(16666));
    EXPECT_GE(counter.getTickTime(), sf::milliseconds(5));

    host.setMain("qor.game.framerate", cfg::Value{cfg::Value::Float, "0"});
    counter.setTickTime(sf::Time::Zero);
    game->getScriptManager().setError("stopped");
    game->tick();
    EXPECT_EQ(counter.getTargetTime(), sf::Time::Zero);
    EXPECT_EQ(counter.getTickTime(), sf::Time::Zero) << "no event call, no tick time";
}

TEST_F(ServerGameTest, OnlyAnErrorTextStopsTheEventCalls) {
    const struct {
        const char* error;
        bool eventCalled;
    } cases[] = {{"", true}, {"failed", false}};
    for (const auto& c : cases) {
        auto game = start(logEvents);
        game->getScriptManager().setError(c.error);
        game->tick();
        EXPECT_EQ(probe.take().find("event 1") != std::string::npos, c.eventCalled) << c.error;
    }
}

TEST_F(ServerGameTest, AnExceptionFromATickCallbackLeavesTheTick) {
    auto game = start(logEvents);
    bool fail = true;
    int laterRuns = 0;
    CallbackManager<>::ScopedHandle failing = game->addTickCallback(
        [&] {
            if (fail) throw std::runtime_error("callback failed");
        },
        0);
    CallbackManager<>::ScopedHandle later = game->addTickCallback([&] { ++laterRuns; }, 1);
    EXPECT_THROW(game->tick(), std::runtime_error);
    EXPECT_EQ(laterRuns, 0);
    EXPECT_EQ(probe.take(), "");
    fail = false;
    game->tick();
    EXPECT_EQ(laterRuns, 1);
    EXPECT_EQ(probe.take(), "info|event 1\n");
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
