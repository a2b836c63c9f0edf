/*
 * Checks the manager that runs lobby queries for the game and hands out their results by ID. A
 * query is started, finishes during a game tick, and is fetched by polling. Other tests cover a
 * manager without Steam and the order in which manager and Steam may end.
 */
#include "foundation/Error.h"
#include "net/steam/SteamFixture.h"
#include "net/steam/SteamManager.h"
#include "support/FakeGame.h"

using namespace steamtest;
using qor::SteamManager;
using Results = std::vector<qor::steam::LobbyQuery::Result>;

namespace {

class SteamManagerTest : public SteamAPITest {
protected:
    testsupport::FakeGame game;
};

}  // namespace

TEST_F(SteamManagerTest, QueryIdsAreSlotsReusedLowestFirst) {
    SteamManager manager(game, start());
    EXPECT_EQ(manager.startLobbyQuery({}), 0);
    EXPECT_EQ(manager.startLobbyQuery({}), 1);
    // One entry beforehand shows that a failed poll leaves the vector alone and a successful one
    // replaces it: 3 results, not 4.
    Results results{{}};
    EXPECT_FALSE(manager.pollLobbyQueryResults(0, results));
    EXPECT_EQ(results.size(), 1u);
    game.tick();
    EXPECT_TRUE(manager.pollLobbyQueryResults(0, results));
    EXPECT_EQ(results.size(), 3u);
    EXPECT_FALSE(manager.pollLobbyQueryResults(0, results));
    // The successful poll freed slot 0, so the next query gets it while query 1 is still waiting.
    EXPECT_EQ(manager.startLobbyQuery({}), 0);
    EXPECT_TRUE(manager.pollLobbyQueryResults(1, results));
    EXPECT_FALSE(manager.pollLobbyQueryResults(-1, results));
    EXPECT_FALSE(manager.pollLobbyQueryResults(7, results));
}

TEST_F(SteamManagerTest, QueriesExpireAfterThirtySeconds) {
    SteamManager manager(game, start());
    EXPECT_EQ(manager.startLobbyQuery({}), 0);
    clock.advance(sf::seconds(29));
    EXPECT_EQ(manager.startLobbyQuery({}), 1);
    // Query 0 finishes in the tick in which its time ends: it is gone before a poll.
    clock.advance(sf::seconds(1) + sf::microseconds(1));
    game.tick();
    Results results;
    EXPECT_FALSE(manager.pollLobbyQueryResults(0, results));
    EXPECT_TRUE(manager.pollLobbyQueryResults(1, results));
    EXPECT_EQ(manager.startLobbyQuery({}), 0);
}

TEST_F(SteamManagerTest, WithoutSteam) {
    SteamManager manager(game, nullptr);
    EXPECT_FALSE(manager.isSteamAPIAvailable());
    EXPECT_EQ(manager.startLobbyQuery({}), -1);
    try {
        manager.getSteamAPI();
        // Without this line the test would pass if nothing were thrown.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(), "The Steam API is not available");
    }
    game.tick();
}

TEST_F(SteamManagerTest, DestroyedManagerLeavesNoListenerOrTick) {
    {
        SteamManager manager(game, start());
        manager.startLobbyQuery({});
    }
    EXPECT_EQ(sim().registeredListenerCount(), 0u);
    // This tick must no longer reach the destroyed manager.
    game.tick();
}

TEST_F(SteamManagerTest, SteamShutDownBeforeTheManagerGoes) {
    auto manager = std::make_unique<SteamManager>(game, start());
    manager->startLobbyQuery({});
    // Steam ends while a query is pending. Neither the tick nor the manager's destruction may call
    // Steam to unregister after that.
    qor::steam::SteamAPI::shutdown();
    game.tick();
    manager.reset();
    EXPECT_EQ(sim().callCount("SteamAPI_UnregisterCallback"), 0);
    EXPECT_EQ(sim().callCount("SteamAPI_UnregisterCallResult"), 0);
}
