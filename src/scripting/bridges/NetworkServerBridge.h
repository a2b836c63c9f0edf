#pragma once

#include <cstddef>
#include <string>

#include "foundation/Logger.h"
#include "host/AbstractGame.h"
#include "host/NetworkServerManager.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.network.server: hosts UDP servers and drives every server of the game's manager
// by its handle. An unknown handle answers false, nil, 0, "" or -1 without error; so does hostUDP
// for a port outside 0 to 65535, with a warning. A server
// takes the connections one address may hold from "qor.game.network.maxClientsPerAddress"
// (32 when absent) when it is hosted.
class NetworkServerBridge : public AbstractBridge {
public:
    NetworkServerBridge(qor::NetworkServerManager& manager, const qor::AbstractGame& game);

    void onLoad(BridgeLoader& loader) override;

private:
    int hostUDP(double port);
    void close(int id);
    void disconnectClient(int id, int clientID);
    bool isClientConnected(int id, int clientID) const;
    void send(int id, int clientID, const std::string& message, int mode);
    bool isMessageModeSupported(int id, int clientID, int mode) const;
    Ref poll(int id, ThisState state);
    double getClientLatency(int id, int clientID) const;
    std::string getClientName(int id, int clientID);
    std::string getClientIdentity(int id, int clientID);
    int reserveClientID(int id);
    std::size_t readMaxClientsPerAddress();

    qor::NetworkServerManager& manager;
    const qor::AbstractGame& game;
    Logger logger{"NetworkServerBridge"};
};

}  // namespace lua
