/*
 * Lets Lua scripts open UDP client connections and then work with them by integer handle.
 * connectUDP builds a client and gives its ownership to the manager, whose return value is the
 * handle the other bound functions take. Each of those asks hasConnection before getConnection, so
 * a stale or made-up handle never reaches a connection. Incoming events are handed over by poll,
 * one per call, as tables built by eventToTable.
 */
#include "scripting/bridges/NetworkClientBridge.h"

#include <cmath>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "lua/StackGuard.h"
#include "net/udp/UDPClient.h"
#include "scripting/bridges/PerformanceBridge.h"

namespace lua {

using qor::net::Event;
using qor::net::MessageMode;
using qor::net::Status;

NetworkClientBridge::NetworkClientBridge(qor::NetworkClientManager& manager, qor::net::HostResolver resolver)
    : manager(manager), resolver(std::move(resolver)) {}

void NetworkClientBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&NetworkClientBridge::connectUDP>("network.client.connectUDP", *this);
    loader.bind<&NetworkClientBridge::disconnect>("network.client.disconnect", *this);
    loader.bind<&NetworkClientBridge::isConnecting>("network.client.isConnecting", *this);
    loader.bind<&NetworkClientBridge::isConnected>("network.client.isConnected", *this);
    loader.bind<&NetworkClientBridge::send>("network.client.send", *this);
    loader.bind<&NetworkClientBridge::isMessageModeSupported>("network.client.isMessageModeSupported", *this);
    loader.bind<&NetworkClientBridge::poll>("network.client.poll", *this);
    loader.bind<&NetworkClientBridge::getLatency>("network.client.getLatency", *this);
}

Ref NetworkClientBridge::eventToTable(lua_State* L, const Event& event, std::optional<int> clientID) {
    lua_createtable(L, 0, clientID ? 4 : 3);
    if (clientID) {
        lua_pushinteger(L, *clientID);
        // lua_setfield pops the value it stores, so the table is on top again after each pair and
        // -2 is right every time.
        lua_setfield(L, -2, "clientID");
    }
    lua_pushinteger(L, static_cast<lua_Integer>(event.type));
    lua_setfield(L, -2, "type");
    lua_pushinteger(L, static_cast<lua_Integer>(event.disconnectType));
    lua_setfield(L, -2, "disconnectType");
    // The explicit length keeps zero bytes inside binary messages, where a C string would end
    // early.
    lua_pushlstring(L, event.message.data(), event.message.size());
    lua_setfield(L, -2, "message");
    return Ref::pop(L);
}

std::optional<unsigned short> NetworkClientBridge::portNumber(double port) {
    const double rounded = std::round(port);
    // The test is written as a negated range so that NaN, for which both comparisons are false, is
    // refused too. It runs on the rounded value: 65535.4 becomes 65535 and passes, 65535.5 becomes
    // 65536 and fails. It must stay ahead of the cast, which is undefined for a double out of
    // range.
    if (!(rounded >= 0 && rounded <= 65535)) return std::nullopt;
    return static_cast<unsigned short>(rounded);
}

int NetworkClientBridge::connectUDP(const std::string& host, double port, const std::string& identity) {
    const std::optional<unsigned short> number = portNumber(port);
    if (!number) {
        logger.warn("Refusing to connect to UDP port {}: a port is a whole number from 0 to 65535", port);
        return -1;
    }
    try {
        std::unique_ptr<qor::net::AbstractClient> client;
        // A numeric address needs no lookup and gets a plain UDPClient; other text is taken as a
        // host name. The resolver is passed without a move because later calls need it again.
        if (auto address = qor::net::parseNumericAddress(host))
            client = std::make_unique<qor::net::UDPClient>(*address, *number, identity);
        else
            client = std::make_unique<qor::net::ResolvingUDPClient>(host, *number, identity, resolver);
        return manager.connect(std::move(client));
    } catch (const std::exception&) {
        // A failure while building or registering the client must not leave as a C++ exception, so
        // the script gets the same -1 as for a bad port.
        return -1;
    }
}

void NetworkClientBridge::disconnect(int id) {
    if (manager.hasConnection(id)) manager.getConnection(id)->disconnect(Event::DisconnectType::Local);
}

bool NetworkClientBridge::isConnecting(int id) const {
    return manager.hasConnection(id) && manager.getConnection(id)->getStatus() == Status::Connecting;
}

bool NetworkClientBridge::isConnected(int id) const {
    return manager.hasConnection(id) && manager.getConnection(id)->getStatus() == Status::Connected;
}

void NetworkClientBridge::send(int id, const std::string& message, int mode) {
    if (!manager.hasConnection(id)) return;
    manager.getConnection(id)->sendMessage(std::vector<char>(message.begin(), message.end()),
                                           static_cast<MessageMode>(mode));
}

bool NetworkClientBridge::isMessageModeSupported(int id, int mode) const {
    return manager.hasConnection(id) &&
           manager.getConnection(id)->isMessageModeSupported(static_cast<MessageMode>(mode));
}

Ref NetworkClientBridge::poll(int id, ThisState state) {
    if (!manager.hasConnection(id)) return {};
    Event event{};
    // No waiting event gives the same empty result as an unknown handle, so a script can poll in a
    // loop until it gets nil.
    if (!manager.getConnection(id)->pollEvent(event)) return {};
    return eventToTable(state.L, event, std::nullopt);
}

double NetworkClientBridge::getLatency(int id) const {
    if (!manager.hasConnection(id)) return 0.0;
    return PerformanceBridge::toSeconds(manager.getConnection(id)->getLatency());
}

}  // namespace lua
