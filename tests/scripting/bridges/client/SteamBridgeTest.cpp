/*
 * Checks what bridge.steam reports with and without Steam, the latter over a simulated API whose
 * friends and faults a test can change between two Lua calls.
 */
#include "scripting/bridges/client/SteamBridgeFixture.h"

using namespace steamtest;

TEST_F(SteamBridgeTest, WithoutSteamEverythingIsEmpty) {
    start(false);
    EXPECT_EQ(eval("return tostring(bridge.steam.isAvailable())"), "false");
    // The brackets show that the name is an empty string: joining nil would raise an error
    // instead.
    EXPECT_EQ(eval("return '[' .. bridge.steam.getUserName() .. ']'"), "[]");
    EXPECT_EQ(eval("return tostring(bridge.steam.installLibraryShortcut())"), "false");
    EXPECT_EQ(eval("return tostring(bridge.steam.listFriends())"), "nil");
}

TEST_F(SteamBridgeTest, FriendsComeAsColumns) {
    start(true);
    EXPECT_EQ(eval("return tostring(bridge.steam.isAvailable())"), "true");
    EXPECT_EQ(eval("return bridge.steam.getUserName()"), "Local");
    EXPECT_EQ(eval("return tostring(bridge.steam.installLibraryShortcut('a', 'b', 'c'))"), "false");
    // The result is a table of parallel arrays, where index i is the same friend in each of them.
    // The snippet turns them back into rows. Status and rich presence are compared by type only.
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
    // With no game played, both inGame and lobby go back to 0, where Cy had -1 and a lobby before.
    sim().setGamePlayed(Cy, std::nullopt);
    EXPECT_EQ(eval("local f = bridge.steam.listFriends() return f.inGame[3] .. ' ' .. f.lobby[3]"), "0 0");
    // A failed friend count gives nil and not an empty table, so a script can tell failure from
    // having no friends.
    sim().faults().friendCount = -1;
    EXPECT_EQ(eval("return tostring(bridge.steam.listFriends())"), "nil");
}
