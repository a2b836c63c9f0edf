/*
 * Takes the whole client through start-up, frames and exit, with the simulated Steam in place of
 * the real one. ClientTest supplies a fresh home, a configuration and a probe script that exits on
 * its third tick. Tests that call init inspect the client before its main loop; those that call
 * run go through the exit sequence too and judge it by the return code, the log and the call
 * counts. Settings arrive either as command line arguments or by editing the configuration, in
 * both cases before the client starts.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "client/app/QORClient.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Window.h"

namespace {

using clienttest::ClientTest;
using clienttest::probeScript;
using game::testing::LogCapture;

using QORClientTest = ClientTest;

TEST_F(QORClientTest, WithSteamDisabledNoSteamStartIsTried) {
    QORClient client;
    ASSERT_EQ(client.init(probeArguments()), 0);
    EXPECT_EQ(steamCalls("SteamAPI_Init"), 0);
    EXPECT_FALSE(client.getGame()->getSteamManager().isSteamAPIAvailable());
    EXPECT_EQ(client.getOpenInterfaces().size(), 1u);
    // The centre of the first texel: the white pixel sits in the corner of its page.
    EXPECT_EQ(client.getWhitePixel(), sf::Vector2f(0.5f, 0.5f));
}

TEST_F(QORClientTest, WithSteamEnabledButNotRunningTheClientRuns) {
    LogCapture log({"Probe"});
    QORClient client;
    // SetUp removed the scenario variable, so the one attempt to start Steam fails. The client
    // must carry on regardless, and the probe still gets its three ticks.
    EXPECT_EQ(client.run(probeArguments({"-cqor.game.steam.enabled=true", "-cqor.game.steam.appID=480"})), 0);
    EXPECT_EQ(steamCalls("SteamAPI_Init"), 1);
    EXPECT_EQ(log.count(Logger::Level::info, "event 1"), 3u);
}

// The first image takes page 0 for itself, so the white pixel lands on page 1.
class CrowdedPageClient : public QORClient {
public:
    // Acts on the first call that finds a resource manager. The flag is set before the image is
    // added, so a nested call through this getter could not add it twice. The "virtual/" prefix is
    // what earns a 1x1 image its own page.
    gui3::res::ResourceManager& getResourceManager() const override {
        if (QORResourceManager* manager = getClientResourceManager(); manager && !crowded) {
            crowded = true;
            sf::Image image;
            image.create(1, 1);
            manager->addImageResource("virtual/first", image);
        }
        return QORClient::getResourceManager();
    }

private:
    // Mutable because the getter that sets it is const.
    mutable bool crowded = false;
};

TEST_F(QORClientTest, WhitePixelOffThePrimaryPageStopsStartUpBeforeTheWindow) {
    LogCapture log({"QORClient"});
    CrowdedPageClient client;
    EXPECT_EQ(client.run(probeArguments()), 1);
    EXPECT_TRUE(client.getOpenInterfaces().empty());
    EXPECT_EQ(client.getGame(), nullptr);
    EXPECT_EQ(log.count(Logger::Level::error,
                        "Error during initialization: Failed to place white pixel on primary texture"),
              1u);
}

TEST_F(QORClientTest, GameSizesThatAreNotTwoFiniteNumbersOfAtLeastOneStopStartUp) {
    for (const std::string size : {"[0, 270]", "[480, 0.5]", "[480, -270]", "[480]", "[480, 270, 1]",
                                   "\"480x270\"", "[\"a\", \"b\"]"}) {
        // setGameKey inserts a further "size" entry instead of removing the old one, so the set-up
        // runs again to give each case an unedited configuration.
        ClientTest::SetUp();
        setGameKey("size", size);
        LogCapture log({"QORClient"});
        QORClient client;
        EXPECT_EQ(client.run(probeArguments()), 1) << size;
        EXPECT_TRUE(client.getOpenInterfaces().empty()) << size;
        EXPECT_EQ(
            log.startingWith(Logger::Level::error, "Error during initialization: Invalid game size").size(),
            1u)
            << size;
    }
}

// In a process of its own: a window of the configured size would crash it. The refused size
// leaves the window at the toolkit's own size, where the game runs and draws its frames.
TEST_F(QORClientTest, AConfiguredWindowSizeTheDisplayCannotHoldIsRefusedAtStartUp) {
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto startAndDraw = [this] {
        setGameKey("size", "[40000, 40000]");
        // The extra code stands ahead of the probe's own, so the window's size is logged once, as
        // the script loads.
        writeScript("probe", probeScript(3, R"(
bridge.core.log(2, "Probe", "window " .. bridge.window.getWidth() .. "x" .. bridge.window.getHeight()))"));
        LogCapture log({"QORClient", "Probe"});
        QORClient client;
        const bool started = client.run(probeArguments()) == 0;
        const bool warned =
            log.count(Logger::Level::warning, "Attempt to change window to invalid size 40000x40000") == 1;
        const bool window = log.count(Logger::Level::info, "window 640x480") == 1;
        const bool drawn = log.count(Logger::Level::info, "event 1") == 3;
        std::fprintf(stderr, "started %d, warned %d, window %d, drawn %d\n", started, warned, window, drawn);
        // Failed expectations in the child would not reach the parent, so the four results are
        // folded into the exit code. The line printed above tells which one was missing.
        std::exit(started && warned && window && drawn ? 0 : 1);
    };
    EXPECT_EXIT(startAndDraw(), ::testing::ExitedWithCode(0), "");
}

TEST_F(QORClientTest, GameKeepsItsLogicalSizeScaledIntoTheLargestFrameOfItsRatio) {
    QORClient client;
    ASSERT_EQ(client.init(probeArguments({"-cqor.game.framerate=0"})), 0);
    gui3::Interface& interface = *client.getOpenInterfaces().front();
    interface.resize({1920, 1200}, false);
    auto& frame = dynamic_cast<gui3::Window&>(*client.getGamePanel()->getParent()->getParent());
    // The game is 480x270. The width allows a factor of 1920 / 480 = 4 and the height 1200 / 270 =
    // 4.44, so the smaller, 4, wins: 1920x1080, with the spare 120 rows split into 60 above and 60
    // below.
    ASSERT_TRUE(
        guitest::processUntil(interface, [&] { return frame.getRect() == sf::FloatRect(0, 60, 1920, 1080); }))
        << frame.getRect().left << "," << frame.getRect().top << " " << frame.getRect().width << "x"
        << frame.getRect().height;
    interface.process();
    const sf::Transform scale = client.getGamePanel()->getCustomTransform();
    // Only the transform carries the factor of 4; the sizes of panel and game stay at 480x270, so
    // scripts see the same coordinates in every window size.
    EXPECT_EQ(scale.transformPoint(1, 1), sf::Vector2f(4, 4));
    EXPECT_EQ(client.getGamePanel()->getSize(), sf::Vector2f(480, 270));
    EXPECT_EQ(client.getGame()->getSize(), sf::Vector2f(480, 270));
}

TEST_F(QORClientTest, FramerateSettingIsTruncated) {
    for (const auto& [setting, limit] : std::vector<std::pair<std::string, int>>{{"59.9", 59}, {"-0.5", 0}}) {
        QORClient client;
        ASSERT_EQ(client.init(probeArguments({"-cqor.game.framerate=" + setting})), 0);
        EXPECT_EQ(client.getFramerateLimit(), limit) << setting;
    }
}

TEST_F(QORClientTest, ExitCleansUpTwiceSavesOnceRemovesCallbacksAndShutsSteamDownOnce) {
    useSteamScenario();
    // Created before the client, because the watch reports only what happens after it is set up.
    // The count accumulates over calls.
    clienttest::SaveCounter saves(home().userFolder());
    LogCapture log({"Probe"});
    {
        QORClient client;
        ASSERT_EQ(client.run(probeArguments({"-cqor.game.steam.enabled=true", "-cqor.game.steam.appID=480"})),
                  0);
        EXPECT_EQ(log.count(Logger::Level::info, "event 2"), 2u);
        EXPECT_EQ(saves.count("userconfig.json"), 1);
        EXPECT_EQ(steamCalls("SteamAPI_Shutdown"), 1);
        EXPECT_EQ(client.getApplication(), nullptr);

        // The rescale callback went with the exit sequence.
        client.getGamePanel()->setCustomTransform(sf::Transform());
        // Were the callback still registered, this event would overwrite the identity transform
        // just set with a scale.
        client.getGamePanel()->fireStateEvent(gui3::StateEvent::ParentBoundsChanged);
        EXPECT_EQ(client.getGamePanel()->getCustomTransform(), sf::Transform());
    }
    // The same totals as inside the block: destroying the client must not clean up, save or shut
    // Steam down again.
    EXPECT_EQ(log.count(Logger::Level::info, "event 2"), 2u);
    EXPECT_EQ(saves.count("userconfig.json"), 1);
    EXPECT_EQ(steamCalls("SteamAPI_Init"), 1);
    EXPECT_EQ(steamCalls("SteamAPI_Shutdown"), 1);
    EXPECT_TRUE(std::filesystem::exists(work() / "steam_appid.txt"));
}

TEST_F(QORClientTest, ExitRequestedTwiceInOneFrameExitsOnceAndWarns) {
    // Replaces the probe from SetUp, which asks to exit only once.
    writeScript("probe", R"(
bridge.script.setEventFunction(function(event)
    if event == 1 then
        bridge.core.exit()
        bridge.core.exit()
    end
end)
return true
)");
    LogCapture log({"LocalGame"});
    QORClient client;
    EXPECT_EQ(client.run(probeArguments()), 0);
    // The first request already parts the game from its application, so the second finds none and
    // ends in the warning.
    EXPECT_EQ(log.count(Logger::Level::warning, "Attempt to exit a game that belongs to no application"), 1u);
}

}  // namespace
