#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <memory>
#include <string>
#include <vector>

#include "UdpTestHelpers.h"
#include "foundation/FakeTimeSource.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::connectPeer;
using test::LogCapture;
using test::nextEvent;
using test::RawPeer;
using test::syncWithServer;
using test::waitUntil;

const std::string Refusal =
    "Refusing a connection from 127.0.0.1: that address already holds 3 connections "
    "(logged once a minute per address)";

// Connects held by one address past its cap are refused, whoever else still gets in; the
// refusal is logged once a minute per address however often it is tried.
TEST(UDPServerAddressCapTest, AnAddressPastItsCapIsRefusedAndLoggedOncePerMinute) {
    LogCapture capture{{"UDPServer"}};
    FakeTimeSource clock;
    UDPServer server(0, clock, 3);
    const unsigned short port = server.getLocalPort();
    std::vector<std::unique_ptr<RawPeer>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawPeer>());
        ASSERT_EQ(connectPeer(server, *held.back()), i);
    }
    // Time moves only in steps shorter than the clients' time-out, each followed by a word
    // from every held client, so that none of them times out and frees a place.
    const auto advance = [&](sf::Time step) {
        clock.advance(step);
        for (const auto& peer : held) ASSERT_TRUE(syncWithServer(port, *peer));
    };
    RawPeer refused;
    const auto tryToConnect = [&] {
        refused.send(PacketConnect{"one more"}, port);
        ASSERT_TRUE(syncWithServer(port, *held.front()));
        EXPECT_FALSE(refused.hasReceived<PacketConnect>());
    };

    for (int attempt = 0; attempt < 3; ++attempt) tryToConnect();
    EXPECT_EQ(capture.count(Logger::Level::warning, Refusal), 1u);

    held.push_back(std::make_unique<RawPeer>(sf::IpAddress(127, 0, 0, 2)));
    EXPECT_EQ(connectPeer(server, *held.back()), 3);

    advance(sf::seconds(20));
    advance(sf::seconds(20));
    advance(sf::seconds(19));
    tryToConnect();
    EXPECT_EQ(capture.count(Logger::Level::warning, Refusal), 1u);
    advance(sf::seconds(1));
    tryToConnect();
    EXPECT_EQ(capture.count(Logger::Level::warning, Refusal), 2u);

    server.disconnectClient(0);
    ASSERT_TRUE(waitUntil([&] { return server.getConnectedClients() == std::vector<int>{1, 2, 3}; }));
    Event event;
    while (server.pollEvent(event)) {
    }
    EXPECT_EQ(connectPeer(server, refused), 4);
}

}  // namespace
}  // namespace qor::net
