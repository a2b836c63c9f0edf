/*
 * Runs LocalGame and SteamGame without opening a window. GameTest writes Lua scripts into a
 * temporary folder and attaches a game to an interface; the tests then drive ticks, key presses
 * and shutdown by hand. What happened is read back from the captured log, where "init" marks a run
 * of the init script and "event 2" the clean-up. A script has to be written before attach, because
 * attach runs it. SteamGameTest adds the simulated Steam and resets its process-wide state before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/app/LocalGame.h"
#include "client/app/SteamGame.h"
#include "game/AppTestSupport.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Key.h"
#include "net/steam/SteamAPI.h"
#include "res/DirectorySource.h"
#include "res/SourceAggregator.h"
#include "res/TempFolder.h"
#include "steam/SimulatedSteam.h"
#include "steam/SteamScenario.h"

namespace {

using game::testing::LogCapture;
namespace sim = qor::steam::sim;

// A fragment without outer braces: configWithReset splices it into the "game" object and continues
// after it with a comma.
const std::string scriptSettings = R"("assets": {"scripts": {"path": "scripts", "extension": ".lua",
    "init": "init", "ffiApiPath": "api"}})";

// The key is pasted between quotes without escaping, so it must not contain quotes or backslashes.
std::string configWithReset(bool enabled, const std::string& key) {
    return R"({"qor": {"game": {)" + scriptSettings + R"(, "debug": {"reset": {"enabled": )" +
           (enabled ? "true" : "false") + R"(, "key": ")" + key + R"("}}}}})";
}

// A game of the given kind in an interface of a test application (no window opened), over
// a temporary folder of scripts; the init script logs "init" and every event.
template <typename Game>
class GameTest : public ::testing::Test {
public:
    // The members, declared below, are all built before this body runs, so the folder already
    // exists when the default script is written into it.
    explicit GameTest(const std::string& json = configWithReset(false, "")) : application(json) {
        resources.addSource(std::make_shared<res::DirectorySource>(folder.path), 0, "");
        writeInit("");
    }

    // Replaces the whole init script. The extra code lands after the "init" log line and before
    // the event function is set, so it runs once per load of the script, not once per event.
    void writeInit(const std::string& extra) {
        game::testing::writeFile(folder.path + "/scripts/init.lua", R"(
bridge.core.log(2, "Probe", "init")
)" + extra + R"(
bridge.script.setEventFunction(function(event) bridge.core.log(2, "Probe", "event " .. event) end)
return true
)");
    }

    template <typename... Extra>
    std::shared_ptr<Game> attach(Extra&&... extra) {
        auto made = std::make_shared<Game>(resources, std::forward<Extra>(extra)...);
        interface.getRootContainer().add(made);
        // The init script runs in this reset, by which time the game already sits in the
        // interface. This accounts for the first "init" in the log.
        made->reset();
        return made;
    }

    // Declaration order matters: members are destroyed in reverse, so the interface and the games
    // it holds go before the application, the resources and the script folder they were built on.
    res::testing::TempFolder folder;
    res::SourceAggregator resources;
    guitest::TestApplication application;
    gui3::Interface interface { &application };
    LogCapture log{{"Probe", "ScriptManager", "LocalGame"}};
};

using LocalGameTest = GameTest<qor::LocalGame>;

TEST(LocalGameTargetTimeTest, FollowsTheFramerateLimit) {
    EXPECT_EQ(qor::LocalGame::targetFrameTime(nullptr).asMicroseconds(), 16'666);
    guitest::TestApplication application;
    // The expected value is one second divided by the limit, cut to whole microseconds: 1,000,000
    // / 7 gives 142,857. A limit of 0 would divide by zero and instead gets the 60 per second
    // value, as a missing application does. A negative limit gives a negative time.
    for (const auto& [limit, micros] : std::vector<std::pair<int, std::int64_t>>{
             {0, 0}, {60, 16'666}, {-1, -1'000'000}, {30, 33'333}, {7, 142'857}}) {
        application.setFramerateLimit(limit);
        EXPECT_EQ(qor::LocalGame::targetFrameTime(&application).asMicroseconds(), micros) << limit;
    }
}

TEST_F(LocalGameTest, WithoutAnEventFunctionTheTicksStopReachingTheScript) {
    game::testing::writeFile(folder.path + "/scripts/init.lua",
                             "bridge.core.log(2, 'Probe', 'init')\nreturn true\n");
    auto game = attach();
    // The first tick fails for want of a handler. The other two must not reach the script, or the
    // error would be logged three times instead of once.
    for (int i = 0; i < 3; ++i) game->tick();
    EXPECT_EQ(game->getScriptManager().getError().rfind("No event handler function specified!", 0), 0u)
        << game->getScriptManager().getError();
    EXPECT_EQ(log.startingWith(Logger::Level::error, "Uncaught script error").size(), 1u);
    // Resetting runs the script afresh, so the stored error is cleared even though the script
    // still sets no event function.
    game->reset();
    EXPECT_TRUE(game->getScriptManager().getError().empty());
}

TEST_F(LocalGameTest, FinalizeCleansUpOnceAndTheWindowClosedEventFinalizes) {
    auto game = attach();
    // This first event finalizes the game and sends the script its one "event 2"; the two calls
    // after it find the game finalized and add nothing.
    game->fireStateEvent(gui3::StateEvent::WindowClosed);
    game->finalize();
    game->fireStateEvent(gui3::StateEvent::WindowClosed);
    EXPECT_TRUE(game->isFinalized());
    EXPECT_EQ(log.count(Logger::Level::info, "event 2"), 1u);
    // Called directly, cleanUp has no such once-only guard and sends the event again.
    game->cleanUp();
    EXPECT_EQ(log.count(Logger::Level::info, "event 2"), 2u);
}

TEST_F(LocalGameTest, ExitWithoutAnApplicationOnlyWarns) {
    // Never added to a container, this game has no application to reach, so nothing may be queued
    // on the fixture's application either.
    qor::LocalGame detached(resources);
    detached.exit();
    EXPECT_EQ(log.count(Logger::Level::warning, "Attempt to exit a game that belongs to no application"), 1u);
    EXPECT_EQ(application.getQueuedCallCount(), 0u);
}

struct ResetCase {
    bool enabled;
    std::string configured;
    gui3::KeyEvent::Type type;
    std::string pressed;
    bool resets;
};

TEST(LocalGameDebugKeyTest, ResetKeyMatchesInAnyCaseAndOnlyOnPresses) {
    // Case is ignored in the configured name, and a release never resets. A name that belongs to
    // no key must not match even itself, or unrecognized keys would all trigger the reset.
    const std::vector<ResetCase> cases = {
        {true, "F5", gui3::KeyEvent::Press, "F5", true},
        {true, "f5", gui3::KeyEvent::Press, "F5", true},
        {true, "r", gui3::KeyEvent::Press, "R", true},
        {true, "F5", gui3::KeyEvent::Release, "F5", false},
        {true, "F5", gui3::KeyEvent::Press, "F6", false},
        {false, "F5", gui3::KeyEvent::Press, "F5", false},
        {true, "NoSuchKey", gui3::KeyEvent::Press, "F5", false},
        {true, "NoSuchKey", gui3::KeyEvent::Press, "NoSuchKey", false},
        {true, "", gui3::KeyEvent::Press, "", false},
    };
    for (const ResetCase& c : cases) {
        // GameTest leaves TestBody pure virtual, so an empty one is supplied here to build a
        // fixture by hand. That gives every case its own configuration, game and log.
        struct Fixture : GameTest<qor::LocalGame> {
            explicit Fixture(const std::string& json) : GameTest(json) {}
            void TestBody() override {}
        } fixture(configWithReset(c.enabled, c.configured));
        auto game = fixture.attach();
        gui3::KeyEvent event;
        event.type = c.type;
        event.key = gui3::Key::fromString(c.pressed);
        game->fireKeyboardEvent(event);
        // A reset by key first cleans up, logging "event 2", and then runs the script again. With
        // the "init" from attach that makes two; without a reset there is one "init" and no
        // clean-up.
        const std::size_t expected = c.resets ? 1 : 0;
        EXPECT_EQ(fixture.log.count(Logger::Level::info, "event 2"), expected)
            << c.configured << " " << c.pressed;
        EXPECT_EQ(fixture.log.count(Logger::Level::info, "init"), expected + 1)
            << c.configured << " " << c.pressed;
    }
}

class SteamGameTest : public GameTest<qor::SteamGame> {
protected:
    SteamGameTest() {
        sim::SimulatedSteam::reset();
        qor::steam::SteamAPI::resetProcessState();
    }
    ~SteamGameTest() override {
        qor::steam::SteamAPI::shutdown();
        qor::steam::SteamAPI::resetProcessState();
    }
    std::unique_ptr<qor::steam::SteamAPI> startSteam() {
        game::testing::writeFile(folder.path + "/scenario.json", R"({"appID": 480,
            "localUser": {"steamID": "76561198000000001", "personaName": "Me", "personaState": 1}})");
        // The variable is set only around init, so that the scenario does not leak into code that
        // runs later in the process.
        setenv(sim::SimulatedSteam::ScenarioVariable, (folder.path + "/scenario.json").c_str(), 1);
        auto steam = qor::steam::SteamAPI::init(0);
        unsetenv(sim::SimulatedSteam::ScenarioVariable);
        return steam;
    }
};

TEST_F(SteamGameTest, EveryLuaStateLoadsAllNineteenBridges) {
    // Each dotted name is walked part by part from bridge, so "ecs.schema.load" goes through two
    // tables to a function. A missing table yields nil rather than a Lua error, so the loop goes
    // on and logs every name that is absent.
    writeInit(R"(
local wanted = {"core.exit", "script.load", "config.getInt", "input.getInput", "ecs.getID", "ecs.schema.load",
    "ecs.snapshot.create", "gfx.getID", "window.getWidth", "audio.createStaticSource", "res.pollChanges",
    "array.getContext", "util.compress", "perf.getFramerate", "debug.write", "network.client.connectUDP",
    "network.server.hostUDP", "steam.isAvailable", "steam.lobby.query"}
local found = 0
for _, name in ipairs(wanted) do
    local value = bridge
    for part in name:gmatch("[^.]+") do value = type(value) == "table" and value[part] or nil end
    if type(value) == "function" then found = found + 1 else bridge.core.log(4, "Probe", "missing " .. name) end
end
bridge.core.log(2, "Probe", "bridges " .. found)
)");
    // Started without Steam, the game must still offer the Steam bridges; only their availability
    // differs.
    auto game = attach(nullptr);
    EXPECT_EQ(game->getScriptManager().getBridges().size(), 19u);
    EXPECT_EQ(log.count(Logger::Level::info, "bridges 19"), 1u);
    EXPECT_FALSE(game->getSteamManager().isSteamAPIAvailable());
}

TEST_F(SteamGameTest, ConnectionHandlesAreValidWhileTheScriptsCleanUp) {
    game::testing::writeFile(folder.path + "/scripts/init.lua", R"(
local server = bridge.network.server.hostUDP(0)
local client = bridge.network.client.connectUDP("127.0.0.1", 9, "probe")
bridge.script.setEventFunction(function(event)
    if event == 2 then
        bridge.core.log(2, "Probe", "server " .. tostring(bridge.network.server.isMessageModeSupported(server, -1, 0)))
        bridge.core.log(2, "Probe", "client " .. tostring(bridge.network.client.isConnecting(client)))
    end
end)
return true
)");
    auto game = attach(nullptr);
    ASSERT_EQ(game->getNetworkServerManager().hasServer(0), true);
    // Event 2 reaches the script during this call, while server and client still exist. Both
    // managers drop their entries only afterwards, as the last two checks show.
    game->finalize();
    EXPECT_EQ(log.count(Logger::Level::info, "server true"), 1u);
    EXPECT_EQ(log.count(Logger::Level::info, "client true"), 1u);
    EXPECT_FALSE(game->getNetworkServerManager().hasServer(0));
    EXPECT_FALSE(game->getNetworkClientManager().hasConnection(0));
}

TEST_F(SteamGameTest, DestroyingAnUnfinalizedGameWithALobbyServerAndAFinalizerIsClean) {
    // The global holder keeps the ffi object reachable, so its finalizer waits until the Lua state
    // closes. It calls bridges itself, which means the managers behind them must outlive the Lua
    // state.
    game::testing::writeFile(folder.path + "/scripts/init.lua", R"(
local ffi = require("ffi")
local server = bridge.network.server.hostSteam(2, 4)
bridge.core.log(2, "Probe", "server " .. server)
holder = ffi.gc(ffi.new("int[1]"), function()
    bridge.core.log(2, "Probe", "finalizer " .. bridge.network.server.getSteamLobbyID(server) ..
        " " .. tostring(bridge.steam.isAvailable()))
end)
bridge.script.setEventFunction(function(event) bridge.core.log(2, "Probe", "event " .. event) end)
return true
)");
    auto steam = startSteam();
    ASSERT_NE(steam, nullptr);
    auto game = attach(std::move(steam));
    ASSERT_EQ(log.count(Logger::Level::info, "server 0"), 1u);
    for (int i = 0; i < 5; ++i) game->fireTick();
    // The container, the queued calls and the local pointer let go of the game in turn. Its
    // destructor has therefore run, and logged, before the counts below are read.
    interface.getRootContainer().remove(*game);
    application.runInvokeLaterFunctions();
    game.reset();
    EXPECT_EQ(log.count(Logger::Level::info, "event 2"), 1u);
    EXPECT_EQ(log.startingWith(Logger::Level::info, "finalizer ").size(), 1u);
}

}  // namespace
