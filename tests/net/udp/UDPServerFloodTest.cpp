#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <memory>
#include <random>
#include <vector>

#include "UdpTestHelpers.h"
#include "net/udp/UDPClient.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::nextEvent;
using test::RawPeer;
using test::waitUntil;

constexpr int FloodSize = 10000;
constexpr int FlooderCount = 8;
// Small enough that a burst never overflows the server's receive buffer, so that every
// datagram of the flood is really read and judged.
constexpr int Burst = 50;

const std::vector<char> Magic = {'\x99', '\x90', '\x09', '\x00'};

std::vector<char> withHeader(int type, std::vector<char> payload) {
    std::vector<char> datagram = Magic;
    datagram.push_back(static_cast<char>(type));
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    return datagram;
}

// One datagram that is no connect request: random bytes, a bad header, a message cut
// short by the end of the datagram, or a well-formed packet of another type from a stranger.
std::vector<char> garbage(std::mt19937& random) {
    auto randomBytes = [&](std::size_t count) {
        std::vector<char> bytes(count);
        for (char& byte : bytes) byte = static_cast<char>(random());
        return bytes;
    };
    switch (random() % 8) {
        case 0:
            return randomBytes(random() % 48);
        case 1:
            return withHeader(0, randomBytes(random() % 8));
        case 2:
            return withHeader(8 + static_cast<int>(random() % 248), randomBytes(random() % 8));
        case 3: {
            std::vector<char> cutShort = {static_cast<char>(20 + random() % 200), 0};
            auto partial = randomBytes(random() % 20);
            cutShort.insert(cutShort.end(), partial.begin(), partial.end());
            return withHeader(5, cutShort);
        }
        case 4:
            return encodePacket(PacketDisconnect{});
        case 5:
            return encodePacket(PacketPing{static_cast<std::uint32_t>(random())});
        case 6:
            return encodePacket(PacketPingResponse{static_cast<std::uint32_t>(random())});
        default:
            return encodePacket(PacketMessage{randomBytes(random() % 64)});
    }
}

// Returns once the server has answered a ping from the accepted peer, resending the ping
// if it went missing; by then the server has read everything that arrived before it.
bool syncWithServer(UDPServer& server, RawPeer& probe) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        probe.send(PacketPing{1000u + static_cast<unsigned>(attempt)}, server.getLocalPort());
        if (auto response = probe.receiveNext<PacketPingResponse>(sf::milliseconds(200));
            response && response->pingID == 1000u + static_cast<unsigned>(attempt))
            return true;
    }
    return false;
}

TEST(UDPServerFloodTest, GarbageFromManySocketsNeitherTakesSlotsNorDisturbsRealClients) {
    UDPServer server(0);
    UDPClient before(sf::IpAddress::LocalHost, server.getLocalPort(), "before");
    ASSERT_TRUE(waitUntil([&] { return before.getStatus() == Status::Connected; }));
    RawPeer probe;
    probe.send(PacketConnect{"probe"}, server.getLocalPort());
    ASSERT_TRUE(probe.receiveNext<PacketConnect>());
    const std::vector<int> realClients = server.getConnectedClients();
    ASSERT_EQ(realClients, (std::vector<int>{0, 1}));

    std::vector<std::unique_ptr<RawPeer>> flooders;
    for (int i = 0; i < FlooderCount; ++i) flooders.push_back(std::make_unique<RawPeer>());
    std::mt19937 random(20261216);
    for (int sent = 0; sent < FloodSize; ++sent) {
        flooders[static_cast<std::size_t>(sent % FlooderCount)]->sendBytes(garbage(random),
                                                                           server.getLocalPort());
        if (sent % Burst == Burst - 1) {
            ASSERT_TRUE(syncWithServer(server, probe));
        }
    }

    EXPECT_EQ(server.getConnectedClients(), realClients);
    EXPECT_EQ(before.getStatus(), Status::Connected);
    Event event;
    while (server.pollEvent(event))
        EXPECT_EQ(event.type, Event::Type::Connect) << "client " << event.clientID;

    before.sendMessage({'o', 'k'}, MessageMode::Unreliable);
    auto message = nextEvent(server);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, Event::Type::Message);
    EXPECT_EQ(message->clientID, 0);

    UDPClient after(sf::IpAddress::LocalHost, server.getLocalPort(), "after");
    auto connect = nextEvent(server);
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->type, Event::Type::Connect);
    EXPECT_EQ(connect->clientID, 2);
    server.sendMessage(2, {'h', 'i'}, MessageMode::Unreliable);
    Event received;
    ASSERT_TRUE(
        waitUntil([&] { return after.pollEvent(received) && received.type == Event::Type::Message; }));
    EXPECT_EQ(received.message, (std::vector<char>{'h', 'i'}));
    EXPECT_EQ(server.getConnectedClients(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace qor::net
