/*
 * Exposes the local Steam user and a friends list to scripts. Both queries test availability
 * before they touch the Steam port, and give an empty string or an empty Ref without it.
 * listFriends returns parallel columns rather than one table per friend, so the same index in all
 * six arrays describes the same friend.
 */
#include "scripting/bridges/client/SteamBridge.h"

#include <string>

#include "net/steam/SteamAPI.h"
#include "steam/SteamPort.h"

namespace lua {

namespace port = qor::steam::port;

namespace {

constexpr const char* RichPresenceKey = "ossar";
// The low 24 bits of a Steam game ID hold the app ID: 0x010001E0 masks to 0x1E0, which is 480.
constexpr std::uint64_t AppIDMask = 0xFFFFFF;

// The table index must be absolute, as the value is pushed before the table is addressed.
void setEntry(lua_State* L, int table, int index, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    lua_rawseti(L, table, index);
}

void setEntry(lua_State* L, int table, int index, lua_Integer value) {
    lua_pushinteger(L, value);
    lua_rawseti(L, table, index);
}

}  // namespace

void SteamBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&SteamBridge::isAvailable>("steam.isAvailable", *this);
    loader.bind<&SteamBridge::getUserName>("steam.getUserName", *this);
    loader.bind("steam.installLibraryShortcut", [] { return false; });
    loader.bind<&SteamBridge::listFriends>("steam.listFriends", *this);
}

std::string SteamBridge::toIDText(std::uint64_t steamID) { return std::to_string(steamID); }

std::string SteamBridge::getUserName() const {
    return isAvailable() ? port::getSteamPort().getPersonaName() : std::string();
}

Ref SteamBridge::listFriends(ThisState state) const {
    if (!isAvailable()) return {};
    lua_State* L = state.L;
    port::SteamPort& steam = port::getSteamPort();
    const std::uint32_t appID = steamManager.getSteamAPI().getAppID();
    const std::int32_t count = steam.getFriendCount(port::FriendFlagImmediate);
    // Rejected before the count is used as an array size. A count of zero passes and gives six
    // empty columns.
    if (count < 0) return {};
    static constexpr const char* Fields[] = {"steamID", "userName", "richPresence",
                                             "status",  "inGame",   "lobby"};
    // The columns occupy the slots first to first + 5, in the order of Fields.
    const int first = lua_gettop(L) + 1;
    for (int column = 0; column < 6; ++column) lua_createtable(L, count, 0);
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::uint64_t friendID = steam.getFriendByIndex(i - 1, port::FriendFlagImmediate);
        setEntry(L, first, i, toIDText(friendID));
        setEntry(L, first + 1, i, steam.getFriendPersonaName(friendID));
        setEntry(L, first + 2, i, steam.getFriendRichPresence(friendID, RichPresenceKey));
        // Created anew for each friend, so no game or lobby ID carries over from the friend
        // before.
        port::FriendGameInfo game{};
        const bool playing = steam.getFriendGamePlayed(friendID, game);
        setEntry(L, first + 3, i, steam.getFriendPersonaState(friendID));
        // 0 means not in a game, 1 in this app and -1 in another one.
        setEntry(L, first + 4, i, !playing ? 0 : (game.gameID & AppIDMask) == appID ? 1 : -1);
        setEntry(L, first + 5, i, toIDText(game.lobbyID));
    }
    lua_createtable(L, 0, 6);
    for (int column = 0; column < 6; ++column) {
        lua_pushvalue(L, first + column);
        lua_setfield(L, -2, Fields[column]);
    }
    // The result is taken off first; it references the columns, so settop can then drop their
    // stack slots.
    Ref result = Ref::pop(L);
    lua_settop(L, first - 1);
    return result;
}

}  // namespace lua
