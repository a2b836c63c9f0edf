/*
 * Checks the lobby functions that scripts use to host, join, search and describe Steam lobbies.
 * Results arrive later than the calls: lobby and join events need runCallbacks(), and query
 * results need a game tick, so the tests run one of these between the request and the check.
 * Hosting and connecting share one lobby transport per process, which must be closed before the
 * next one opens.
 */
#include "net/steam/LobbyClient.h"
#include "net/steam/LobbyServer.h"
#include "scripting/bridges/client/SteamBridgeFixture.h"

using namespace steamtest;

TEST_F(SteamBridgeTest, WithoutSteamTheLobbyFunctionsFailQuietly) {
    start(false);
    gametest::LogLines lines("SteamNetworkBridge");
    EXPECT_EQ(eval<int>("return bridge.network.client.connectSteam('123')"), -1);
    // A failed connection logs a warning and failed hosting an error. Both return -1 to the script
    // and raise nothing.
    EXPECT_NE(lines.take().find("warning|Error connecting to Steam lobby: The Steam API is not available"),
              std::string::npos);
    EXPECT_EQ(eval<int>("return bridge.network.server.hostSteam(2, 4)"), -1);
    EXPECT_NE(lines.take().find("error|The Steam API is not available"), std::string::npos);
    EXPECT_EQ(eval("return tostring(bridge.network.client.pollSteamJoinRequest())"), "nil");
    EXPECT_EQ(eval<int>("return bridge.steam.lobby.query()"), -1);
    EXPECT_EQ(eval("return tostring(bridge.steam.lobby.pollQueryResult(0))"), "nil");
    // The first three calls give nothing to compare. The test only needs them to pass without a
    // Lua error.
    EXPECT_EQ(eval("bridge.steam.lobby.openInvitationOverlay('5')\n"
                   "bridge.steam.lobby.setJoinable('5', false)\n"
                   "bridge.steam.lobby.setMetaData('5', 'k', 'v')\n"
                   "return tostring(bridge.steam.lobby.getMetaData('5', 'k'))"),
              "nil");
    // The failed attempts above must not keep the lock, or later tests in this process could not
    // open a lobby.
    EXPECT_FALSE(qor::net::steam::LobbyGlobalLock::isInUse());
}

TEST_F(SteamBridgeTest, JoinRequestsAreSeenFromTheFirstPollOn) {
    start(true);
    // This request is raised before the script has ever polled, so it is lost. The first poll
    // returns nil and starts the listening.
    sim().raiseLobbyJoinRequest(Ann, LobbyPrivate);
    manager->getSteamAPI().runCallbacks();
    EXPECT_EQ(eval("return tostring(bridge.network.client.pollSteamJoinRequest())"), "nil");
    sim().raiseLobbyJoinRequest(Ann, LobbyPrivate);
    manager->getSteamAPI().runCallbacks();
    EXPECT_EQ(eval("local r = bridge.network.client.pollSteamJoinRequest() return r.type .. ' ' .. r.data"),
              "lobby " + std::to_string(LobbyPrivate));
    // Polling hands the request over once, so the next poll finds nothing.
    EXPECT_EQ(eval("return tostring(bridge.network.client.pollSteamJoinRequest())"), "nil");
}

TEST_F(SteamBridgeTest, HostAndJoinThroughTheManagers) {
    start(true);
    EXPECT_EQ(eval<int>("return bridge.network.server.hostSteam(2, 4)"), 0);
    // The server has its ID at once, but the lobby does not exist until the callbacks have run.
    // Until then its ID reads as 0.
    EXPECT_EQ(eval("return bridge.network.server.getSteamLobbyID(0)"), "0");
    manager->getSteamAPI().runCallbacks();
    const auto* server = dynamic_cast<qor::net::steam::LobbyServer*>(servers.getServer(0));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(eval("return bridge.network.server.getSteamLobbyID(0)"), std::to_string(server->getLobbyID()));
    // Only one lobby transport per process.
    EXPECT_EQ(eval<int>("return bridge.network.client.connectSteam('" + std::to_string(LobbyA) + "')"), -1);
    // Closing the server gives up the single transport, so the same kind of connection now
    // succeeds.
    servers.closeServer(0);
    // The ID is read like a number at the start of a text: leading spaces are skipped, and reading
    // stops at the first letter.
    EXPECT_EQ(eval<int>("return bridge.network.client.connectSteam('  " + std::to_string(LobbyA) + "xyz')"),
              0);
    EXPECT_EQ(eval("return bridge.network.client.getSteamLobbyID(0)"), std::to_string(LobbyA));
    // Clients and servers that do not exist give an empty string, which differs from the "0" of a
    // lobby without an ID.
    EXPECT_EQ(
        eval("return bridge.network.client.getSteamLobbyID(-1) .. '|' .. "
             "bridge.network.client.getSteamLobbyID(1) .. '|' .. bridge.network.server.getSteamLobbyID(3)"),
        "||");
}

TEST_F(SteamBridgeTest, ANonDigitIDIsLobbyZero) {
    start(true);
    // Text without leading digits reads as lobby 0. The attempt still gets a client ID, so a
    // script cannot take the return value as proof of a valid lobby.
    EXPECT_EQ(eval<int>("return bridge.network.client.connectSteam('abc')"), 0);
    EXPECT_EQ(eval("return bridge.network.client.getSteamLobbyID(0)"), "0");
}

TEST_F(SteamBridgeTest, QueryResultsArriveOnce) {
    start(true);
    EXPECT_EQ(eval<int>("return bridge.steam.lobby.query({resultLimit = 'x'})"), 0);
    // The query has only been sent so far. Its result can be polled after the next tick.
    EXPECT_EQ(eval("return tostring(bridge.steam.lobby.pollQueryResult(0))"), "nil");
    game.tick();
    // The friends' lobby comes last here and is the only one marked as friend. The second lobby
    // has no name in its data, which shows as nil.
    EXPECT_EQ(eval("local r = bridge.steam.lobby.pollQueryResult(0)\n"
                   "local ids = {}\n"
                   "for i, lobby in ipairs(r) do ids[i] = lobby.id .. ':' .. lobby.players .. ':' ..\n"
                   "  tostring(lobby['friend']) .. ':' .. tostring(lobby.data.name) end\n"
                   "return table.concat(ids, ' ')"),
              std::to_string(LobbyA) + ":1:false:first " + std::to_string(LobbyB) + ":2:false:nil " +
                  std::to_string(LobbyPrivate) + ":2:true:friends");
    // The first successful poll has removed the result, so a script has to keep what it received.
    EXPECT_EQ(eval("return tostring(bridge.steam.lobby.pollQueryResult(0))"), "nil");
}

TEST_F(SteamBridgeTest, MetaDataAndJoinable) {
    start(true);
    const std::string lobby = "'" + std::to_string(LobbyA) + "'";
    EXPECT_EQ(eval("return bridge.steam.lobby.getMetaData(" + lobby + ", 'name')"), "first");
    // With a key that is not a string, such as 3, the whole table comes back instead of a single
    // value.
    EXPECT_EQ(eval("local t = bridge.steam.lobby.getMetaData(" + lobby + ", 3) return t.mode .. t.name"),
              "coopfirst");
    // The same happens without a key. A lobby with no data gives an empty table and not nil,
    // because next(nil) would raise an error.
    EXPECT_EQ(eval("return next(bridge.steam.lobby.getMetaData('" + std::to_string(LobbyEmpty) +
                   "')) == nil and 'empty' or 'full'"),
              "empty");
    gametest::LogLines lines("SteamNetworkBridge");
    // setJoinable returns nothing to compare, so the snippet returns 0 for eval and the effect is
    // read from the log.
    eval<int>("bridge.steam.lobby.setJoinable(" + lobby + ", false) return 0");
    EXPECT_NE(lines.take().find("debug|Locking lobby"), std::string::npos);
    eval<int>("bridge.steam.lobby.setJoinable(" + lobby + ", true) return 0");
    EXPECT_NE(lines.take().find("debug|Unlocking lobby"), std::string::npos);
}

TEST_F(SteamBridgeTest, QueryResultLimitAndItsDefault) {
    start(true);
    // The list holds two lobbies of strangers; the friends' lobby always comes on top.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 3},
        {"{}", 3},
        {"{resultLimit = 'x'}", 3},
        {"{resultLimit = 1.9}", 2},
        {"{resultLimit = '1'}", 2},
        {"7", 3},
    };
    for (const auto& [argument, count] : cases) {
        SCOPED_TRACE(argument);
        // Each case polls with the ID of its own query, so results of earlier cases cannot be
        // mixed in.
        const int id = eval<int>("return bridge.steam.lobby.query(" + argument + ")");
        game.tick();
        EXPECT_EQ(eval<int>("return #bridge.steam.lobby.pollQueryResult(" + std::to_string(id) + ")"), count);
    }
}
