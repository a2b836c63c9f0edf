/*
 * Checks what Lua scripts see of Steam through the bridge, with Steam running and without it. Each
 * test calls start, which builds the manager, sets the bridge and initializes the host, and then
 * evaluates small scripts whose results come back as text.
 */
#include "game/ScriptManager.h"
#include "game/support/FakeGame.h"
#include "lua/LuaTestHelpers.h"
#include "net/steam/SteamBridge.h"
#include "net/steam/SteamFixture.h"

using namespace steamtest;

namespace {

// A script host with the Steam bridge over a manager with or without Steam.
class SteamBridgeTest : public SteamAPITest {
protected:
    // The init script and the bridge have to be in place before the host is initialized.
    void start(bool withSteam) {
        manager = std::make_unique<qor::SteamManager>(game, withSteam ? SteamAPITest::start() : nullptr);
        game.writeScript("init", "return true");
        host.setBridges({std::make_shared<lua::SteamBridge>(*manager)});
        host.init();
    }
    template <typename T = std::string>
    T eval(const std::string& code) const {
        return luatest::eval<T>(host.getLuaManager().getState(), code);
    }

    gametest::FakeGame game;
    std::unique_ptr<qor::SteamManager> manager;
    mutable qor::ScriptManager host{game};
};

}  // namespace

TEST_F(SteamBridgeTest, WithoutSteamEverythingIsEmpty) {
    start(false);
    EXPECT_EQ(eval("return tostring(bridge.steam.isAvailable())"), "false");
    // The brackets make an empty name visible, and a nil would fail in the concatenation.
    EXPECT_EQ(eval("return '[' .. bridge.steam.getUserName() .. ']'"), "[]");
    EXPECT_EQ(eval("return tostring(bridge.steam.installLibraryShortcut())"), "false");
    EXPECT_EQ(eval("return tostring(bridge.steam.listFriends())"), "nil");
}

// The friend list is a table of parallel columns: the same index in each column describes one
// friend. In this list inGame is 1 for Ann and Bo and -1 for Cy. Status and rich presence are
// compared by type only.
TEST_F(SteamBridgeTest, FriendsComeAsColumns) {
    start(true);
    EXPECT_EQ(eval("return tostring(bridge.steam.isAvailable())"), "true");
    EXPECT_EQ(eval("return bridge.steam.getUserName()"), "Local");
    EXPECT_EQ(eval("return tostring(bridge.steam.installLibraryShortcut('a', 'b', 'c'))"), "false");
    EXPECT_EQ(eval("local f = bridge.steam.listFriends()\n"
                   "local rows = {}\n"
                   "for i = 1, #f.steamID do\n"
                   "  rows[i] = table.concat({f.steamID[i], f.userName[i], f.inGame[i], f.lobby[i],\n"
                   "                          type(f.status[i]), type(f.richPresence[i])}, ' ')\n"
                   "end\n"
                   "return table.concat(rows, ';')"),
              std::to_string(Ann) + " Ann 1 " + std::to_string(LobbyPrivate) + " number string;" +
                  std::to_string(Bo) + " Bo 1 " + std::to_string(LobbyPrivate) + " number string;" +
                  std::to_string(Cy) + " Cy -1 " + std::to_string(LobbyA) + " number string");
    // Without a game, both inGame and lobby are 0 rather than nil, so the columns keep their
    // length.
    sim().setGamePlayed(Cy, std::nullopt);
    EXPECT_EQ(eval("local f = bridge.steam.listFriends() return f.inGame[3] .. ' ' .. f.lobby[3]"), "0 0");
    // A negative friend count gives nil, as if Steam were missing.
    sim().faults().friendCount = -1;
    EXPECT_EQ(eval("return tostring(bridge.steam.listFriends())"), "nil");
}
