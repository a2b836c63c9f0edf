#pragma once

#include <map>
#include <memory>
#include <string>

#include "foundation/Logger.h"
#include "host/NetworkClientManager.h"
#include "host/NetworkServerManager.h"
#include "lua/AbstractBridge.h"
#include "lua/BridgeLoader.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"
#include "net/steam/JoinRequestHandler.h"
#include "net/steam/SteamManager.h"

namespace lua {

// A new table in L's state with one string field per entry, filled in ascending key order.
Table mapToTable(const std::map<std::string, std::string>& map, lua_State* L);

// Lobby clients and servers for the network managers, lobby search, join requests and
// lobby metadata for scripts.
class SteamNetworkBridge : public AbstractBridge {
public:
    SteamNetworkBridge(qor::SteamManager& steamManager, qor::NetworkClientManager& clientManager,
                       qor::NetworkServerManager& serverManager)
        : steamManager(steamManager), clientManager(clientManager), serverManager(serverManager) {}

    void onLoad(BridgeLoader& loader) override;

    // Decimal lobby ID text from a script, read as strtoull does: never rejected.
    static std::uint64_t parseID(const std::string& text);

private:
    Ref pollSteamJoinRequest(ThisState state);
    int connectSteam(const std::string& lobbyID);
    std::string getClientLobbyID(int clientID) const;
    int hostSteam(int visibility, int maxPlayers);
    std::string getServerLobbyID(int serverID) const;
    void openInvitationOverlay(const std::string& lobbyID);
    int query(const Ref& parameters);
    Ref pollQueryResult(int queryID, ThisState state);
    void setJoinable(const std::string& lobbyID, bool joinable);
    void setMetaData(const std::string& lobbyID, const std::string& key, const std::string& value);
    Ref getMetaData(const std::string& lobbyID, const Ref& key, ThisState state);

    qor::SteamManager& steamManager;
    qor::NetworkClientManager& clientManager;
    qor::NetworkServerManager& serverManager;
    std::unique_ptr<qor::steam::JoinRequestHandler> joinRequestHandler;
    Logger logger{"SteamNetworkBridge"};
};

}  // namespace lua
