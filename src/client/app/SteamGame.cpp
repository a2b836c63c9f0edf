/*
 * Adds the Steam manager and its two bridges to the network game, whose client and server managers
 * the second bridge also receives.
 */
#include "client/app/SteamGame.h"

#include "scripting/bridges/client/SteamBridge.h"
#include "scripting/bridges/client/SteamNetworkBridge.h"

namespace qor {

SteamGame::SteamGame(res::SourceAggregator& resources, std::unique_ptr<steam::SteamAPI> steamAPI)
    : NetworkGame(resources), steamManager(*this, std::move(steamAPI)) {
    appendBridges({std::make_shared<lua::SteamBridge>(steamManager),
                   std::make_shared<lua::SteamNetworkBridge>(steamManager, getNetworkClientManager(),
                                                             getNetworkServerManager())});
}

// Runs before steamManager is destroyed; the NetworkGame destructor then calls shutDown again.
SteamGame::~SteamGame() { shutDown(); }

}  // namespace qor
