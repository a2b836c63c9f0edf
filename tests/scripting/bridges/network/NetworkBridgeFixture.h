#pragma once

#include <SFML/Network/UdpSocket.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/NetworkClientManager.h"
#include "host/NetworkServerManager.h"
#include "net/udp/UDPServer.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/NetworkClientBridge.h"
#include "scripting/bridges/NetworkServerBridge.h"

namespace bridgetest {

// Held apart so that the managers outlive the script host's Lua state.
struct NetworkManagers {
    qor::NetworkClientManager clients;
    qor::NetworkServerManager servers;
};

// Both network bridges over real managers in a script host over the fake game.
class NetworkBridgeTest : protected NetworkManagers, public BridgeTest {
protected:
    explicit NetworkBridgeTest(qor::net::HostResolver resolver = qor::net::systemResolver()) {
        start({std::make_shared<lua::NetworkClientBridge>(clients, std::move(resolver)),
               std::make_shared<lua::NetworkServerBridge>(servers, game)});
        run("client, server = bridge.network.client, bridge.network.server\n"
            "function keys(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end");
    }

    // One game tick of both managers.
    void tick() {
        clients.process();
        servers.process();
    }

    // Ticks until the chunk answers something other than nil (bounded: 10 s), and returns it.
    lua::Ref tickUntil(const std::string& code) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            tick();
            auto results = luatest::run(L(), code);
            if (!results.empty() && results[0].valid()) return results[0];
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "never answered: " << code;
        return {};
    }

    // Hosts a UDP server on a free port from Lua; answers its id and port.
    std::pair<int, unsigned short> hostServer() {
        const int id = eval<int>("return server.hostUDP(0)");
        EXPECT_GE(id, 0);
        return {id, dynamic_cast<qor::net::UDPServer&>(*servers.getServer(id)).getLocalPort()};
    }

    // A port nothing is bound to just now.
    static unsigned short freePort() {
        sf::UdpSocket socket;
        socket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost);
        return socket.getLocalPort();
    }

    // Connects client `clientVar` to the server on `port` and waits for both connect events.
    void connectClient(const std::string& clientVar, unsigned short port, int serverID,
                       const std::string& identity = "hero") {
        run(clientVar + " = client.connectUDP('127.0.0.1', " + std::to_string(port) + ", '" + identity +
            "')");
        lua::Ref serverEvent = tickUntil("return server.poll(" + std::to_string(serverID) + ")");
        EXPECT_EQ(serverEvent.get<int>("type"), 1);
        lua::Ref clientEvent = tickUntil("return client.poll(" + clientVar + ")");
        EXPECT_EQ(clientEvent.get<int>("type"), 1);
    }
};

}  // namespace bridgetest
