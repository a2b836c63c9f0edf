#pragma once

#include "client/app/LocalGame.h"
#include "host/NetworkClientManager.h"
#include "host/NetworkServerManager.h"

namespace qor {

// The local game with the network client and server managers, processed once per tick and
// offered to the scripts through the network bridges.
class NetworkGame : public LocalGame {
public:
    explicit NetworkGame(res::SourceAggregator& resources);
    ~NetworkGame() override;

    // The local game's clean-up, then every connection and server destroyed.
    void cleanUp() override;

    NetworkClientManager& getNetworkClientManager() { return networkClientManager; }
    const NetworkClientManager& getNetworkClientManager() const { return networkClientManager; }
    NetworkServerManager& getNetworkServerManager() { return networkServerManager; }
    const NetworkServerManager& getNetworkServerManager() const { return networkServerManager; }

private:
    NetworkClientManager networkClientManager;
    NetworkServerManager networkServerManager;
};

}  // namespace qor
