#pragma once

#include <optional>
#include <string>

#include "foundation/Logger.h"
#include "host/NetworkClientManager.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"
#include "net/udp/Event.h"
#include "net/udp/ResolvingUDPClient.h"

namespace lua {

// bridge.network.client: opens UDP connections and drives every client connection of the
// game's manager by its handle. An unknown handle answers false, nil or 0 without error; so does
// connectUDP (-1) for a port outside 0 to 65535, with a warning.
class NetworkClientBridge : public AbstractBridge {
public:
    // Host names in connectUDP go to the resolver, on the connection's own thread.
    explicit NetworkClientBridge(qor::NetworkClientManager& manager,
                                 qor::net::HostResolver resolver = qor::net::systemResolver());

    void onLoad(BridgeLoader& loader) override;

    // A new table {[clientID,] type, disconnectType, message} for the event.
    static Ref eventToTable(lua_State* L, const qor::net::Event& event, std::optional<int> clientID);
    // The port a script names, when it is one: a number from 0 to 65535 (rounded to the nearest).
    static std::optional<unsigned short> portNumber(double port);

private:
    int connectUDP(const std::string& host, double port, const std::string& identity);
    void disconnect(int id);
    bool isConnecting(int id) const;
    bool isConnected(int id) const;
    void send(int id, const std::string& message, int mode);
    bool isMessageModeSupported(int id, int mode) const;
    Ref poll(int id, ThisState state);
    double getLatency(int id) const;

    qor::NetworkClientManager& manager;
    qor::net::HostResolver resolver;
    Logger logger{"NetworkClientBridge"};
};

}  // namespace lua
