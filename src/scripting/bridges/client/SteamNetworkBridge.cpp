/*
 * Connects scripts to Steam lobbies: joining, hosting, searching and lobby metadata. Lobby IDs
 * cross the boundary as decimal text, which parseID and SteamBridge::toIDText convert. Connections
 * and servers are created here but handed over to the client and server managers, and scripts then
 * refer to them by number. Join requests and query results are polled: a call returns what is
 * ready or nil, so a script has to ask repeatedly.
 */
#include "scripting/bridges/client/SteamNetworkBridge.h"

#include <cstdlib>
#include <exception>

#include "net/steam/LobbyClient.h"
#include "net/steam/LobbyQuery.h"
#include "net/steam/LobbyServer.h"
#include "net/steam/LogText.h"
#include "net/steam/SteamAPI.h"
#include "scripting/bridges/client/SteamBridge.h"
#include "steam/SteamPort.h"

namespace lua {

namespace port = qor::steam::port;
using qor::net::steam::LobbyClient;
using qor::net::steam::LobbyServer;

namespace {

// Expects the target table on top of the stack; once the value is pushed, that table is at -2.
void setField(lua_State* L, const char* name, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    lua_setfield(L, -2, name);
}

// A numeric field of the table, its fraction dropped; the fallback otherwise.
std::int32_t integerField(lua_State* L, int table, const char* name, std::int32_t fallback) {
    // A relative table index works here because it is used just once, before anything else is
    // pushed.
    lua_getfield(L, table, name);
    const bool numeric = lua_isnumber(L, -1) != 0;
    const lua_Number value = numeric ? lua_tonumber(L, -1) : 0;
    lua_pop(L, 1);
    return numeric ? static_cast<std::int32_t>(value) : fallback;
}

// Leaves exactly one new table on the stack, which pollQueryResult then stores in its list.
void pushResult(lua_State* L, const qor::steam::LobbyQuery::Result& result) {
    lua_createtable(L, 0, 5);
    setField(L, "id", SteamBridge::toIDText(result.lobbyID));
    lua_pushinteger(L, result.players);
    lua_setfield(L, -2, "players");
    lua_pushinteger(L, result.maxPlayers);
    lua_setfield(L, -2, "maxPlayers");
    lua_pushboolean(L, result.isFriend);
    lua_setfield(L, -2, "friend");
    // The metadata table is pushed above the result table, so setfield finds its target at -2
    // again.
    mapToTable(result.metaData, L).push(L);
    lua_setfield(L, -2, "data");
}

}  // namespace

// An empty map gives an empty table, not nil. Keys and values are pushed with their lengths, so
// embedded zero bytes survive.
Table mapToTable(const std::map<std::string, std::string>& map, lua_State* L) {
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
        lua_pushlstring(L, key.data(), key.size());
        lua_pushlstring(L, value.data(), value.size());
        // Key and value lie above the table, which puts it at -3; rawset removes both, so the next
        // round starts from the same stack.
        lua_rawset(L, -3);
    }
    return Ref::pop(L);
}

void SteamNetworkBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&SteamNetworkBridge::pollSteamJoinRequest>("network.client.pollSteamJoinRequest", *this);
    loader.bind<&SteamNetworkBridge::connectSteam>("network.client.connectSteam", *this);
    loader.bind<&SteamNetworkBridge::getClientLobbyID>("network.client.getSteamLobbyID", *this);
    loader.bind<&SteamNetworkBridge::hostSteam>("network.server.hostSteam", *this);
    loader.bind<&SteamNetworkBridge::getServerLobbyID>("network.server.getSteamLobbyID", *this);
    loader.bind<&SteamNetworkBridge::openInvitationOverlay>("steam.lobby.openInvitationOverlay", *this);
    loader.bind<&SteamNetworkBridge::query>("steam.lobby.query", *this);
    loader.bind<&SteamNetworkBridge::pollQueryResult>("steam.lobby.pollQueryResult", *this);
    loader.bind<&SteamNetworkBridge::setJoinable>("steam.lobby.setJoinable", *this);
    loader.bind<&SteamNetworkBridge::setMetaData>("steam.lobby.setMetaData", *this);
    loader.bind<&SteamNetworkBridge::getMetaData>("steam.lobby.getMetaData", *this);
}

// Text is used because a Lua double is exact only up to 2^53, and Steam IDs are larger. Parsing
// stops at the first character that is no digit: "123abc" gives 123, text without a number gives
// 0, and an overflowing number gives the largest 64-bit value.
std::uint64_t SteamNetworkBridge::parseID(const std::string& text) {
    return std::strtoull(text.c_str(), nullptr, 10);
}

Ref SteamNetworkBridge::pollSteamJoinRequest(ThisState state) {
    // The handler is created on the first poll that finds Steam available and kept afterwards.
    // Until then a poll returns nil and the next one tries again.
    if (!joinRequestHandler && steamManager.isSteamAPIAvailable())
        joinRequestHandler = std::make_unique<qor::steam::JoinRequestHandler>(steamManager.getSteamAPI());
    qor::steam::JoinRequestHandler::Request request;
    // The null test must come first, as the handler may still be missing.
    if (!joinRequestHandler || !joinRequestHandler->pollSteamJoinRequest(request)) return {};
    lua_State* L = state.L;
    // Both kinds have the same shape, so a script reads type to learn whether data is a lobby ID
    // or a connect string.
    if (request.type == qor::steam::JoinRequestHandler::Request::Lobby) {
        lua_createtable(L, 0, 2);
        setField(L, "type", "lobby");
        setField(L, "data", SteamBridge::toIDText(request.lobbyID));
    } else if (request.type == qor::steam::JoinRequestHandler::Request::RichPresence) {
        lua_createtable(L, 0, 2);
        setField(L, "type", "richPresence");
        setField(L, "data", request.connectString);
    } else {
        return {};
    }
    return Ref::pop(L);
}

int SteamNetworkBridge::connectSteam(const std::string& lobbyID) {
    // Availability is not tested beforehand; a standard exception from getting the API, building
    // the client or connecting is logged and returned as -1. The manager takes ownership of the
    // client.
    try {
        const std::uint64_t id = parseID(lobbyID);
        return clientManager.connect(std::make_unique<LobbyClient>(steamManager.getSteamAPI(), id,
                                                                   qor::steam::ConnectionMethod::Relay));
    } catch (const std::exception& error) {
        logger.warn("Error connecting to Steam lobby: {}", error.what());
        return -1;
    }
}

std::string SteamNetworkBridge::getClientLobbyID(int clientID) const {
    if (!clientManager.hasConnection(clientID)) return {};
    // The number may belong to a connection of another kind. The cast then gives null and the
    // script gets an empty string, the same answer as for an unknown number.
    const auto* client = dynamic_cast<const LobbyClient*>(clientManager.getConnection(clientID));
    return client ? SteamBridge::toIDText(client->getLobbyID()) : std::string();
}

int SteamNetworkBridge::hostSteam(int visibility, int maxPlayers) {
    try {
        // Hosting passes ConnectionMethod::Both, while connectSteam uses Relay. The script's
        // visibility number is cast to the enum without a range check here.
        return serverManager.hostServer(std::make_unique<LobbyServer>(
            steamManager.getSteamAPI(), static_cast<LobbyServer::Visibility>(visibility), maxPlayers,
            qor::steam::ConnectionMethod::Both));
    } catch (const std::exception& error) {
        logger.error("{}", error.what());
        return -1;
    }
}

std::string SteamNetworkBridge::getServerLobbyID(int serverID) const {
    if (!serverManager.hasServer(serverID)) return {};
    const auto* server = dynamic_cast<const LobbyServer*>(serverManager.getServer(serverID));
    return server ? SteamBridge::toIDText(server->getLobbyID()) : std::string();
}

void SteamNetworkBridge::openInvitationOverlay(const std::string& lobbyID) {
    if (!steamManager.isSteamAPIAvailable()) return;
    const std::uint64_t id = parseID(lobbyID);
    // Zero is what parseID gives for text without a number, so such input opens no dialog.
    if (id != 0) port::getSteamPort().activateGameOverlayInviteDialog(id);
}

int SteamNetworkBridge::query(const Ref& parameters) {
    // The default-constructed parameters double as the fallbacks below: a missing or non-numeric
    // field keeps its default, and a call without a table uses defaults throughout.
    qor::steam::LobbyQuery::Parameters values;
    if (parameters.type() == LUA_TTABLE) {
        lua_State* L = parameters.state();
        parameters.push(L);
        values.distanceLimit = integerField(L, -1, "distanceLimit", values.distanceLimit);
        values.resultLimit = integerField(L, -1, "resultLimit", values.resultLimit);
        lua_pop(L, 1);
    }
    return steamManager.startLobbyQuery(values);
}

Ref SteamNetworkBridge::pollQueryResult(int queryID, ThisState state) {
    std::vector<qor::steam::LobbyQuery::Result> results;
    // A false poll gives nil, while a successful one without matches gives an empty table, so
    // scripts can tell the two apart.
    if (!steamManager.pollLobbyQueryResults(queryID, results)) return {};
    lua_State* L = state.L;
    lua_createtable(L, static_cast<int>(results.size()), 0);
    for (std::size_t i = 0; i < results.size(); ++i) {
        pushResult(L, results[i]);
        // Lua lists start at 1, hence i + 1. rawseti also removes the entry, leaving the list on
        // top for the next round.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return Ref::pop(L);
}

void SteamNetworkBridge::setJoinable(const std::string& lobbyID, bool joinable) {
    if (!steamManager.isSteamAPIAvailable()) return;
    logger.debug("{} lobby", joinable ? "Unlocking" : "Locking");
    port::getSteamPort().setLobbyJoinable(parseID(lobbyID), joinable);
}

void SteamNetworkBridge::setMetaData(const std::string& lobbyID, const std::string& key,
                                     const std::string& value) {
    if (!steamManager.isSteamAPIAvailable()) return;
    // Escaping applies to the log line alone; Steam receives the key and value as the script gave
    // them.
    logger.debug("Setting lobby metadata key '{}' to '{}'", qor::steam::escapeForLog(key),
                 qor::steam::escapeForLog(value));
    port::getSteamPort().setLobbyData(parseID(lobbyID), key, value);
}

Ref SteamNetworkBridge::getMetaData(const std::string& lobbyID, const Ref& key, ThisState state) {
    // Without Steam there is nothing to read.
    if (!steamManager.isSteamAPIAvailable()) return {};
    const std::uint64_t id = parseID(lobbyID);
    // Only a real string selects a single entry. Any other key, nil and numbers included, returns
    // the whole metadata map as a table.
    if (key.type() != LUA_TSTRING) return mapToTable(qor::steam::LobbyQuery::getLobbyMetaData(id), state.L);
    const std::string value = port::getSteamPort().getLobbyData(id, key.as<std::string>());
    lua_pushlstring(state.L, value.data(), value.size());
    return Ref::pop(state.L);
}

}  // namespace lua
