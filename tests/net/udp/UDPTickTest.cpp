#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <string>
#include <vector>

#include "UdpTestHelpers.h"
#include "foundation/FakeTimeSource.h"
#include "net/udp/UDPClient.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::connectPeer;
using test::nextEvent;
using test::RawPeer;
using test::syncWithServer;

std::vector<char> bytesOf(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// Within one tick (from one process() to the next), a server answers only the events that were
// queued when the tick began: what arrives later waits for the next tick, so that a peer that
// keeps sending cannot keep one tick polling.
TEST(UDPTickTest, AServerTickPollsOnlyWhatWasQueuedWhenItBegan) {
    UDPServer server(0);
    const unsigned short port = server.getLocalPort();
    RawPeer peer;
    ASSERT_EQ(connectPeer(server, peer), 0);
    peer.send(PacketMessage{bytesOf("early")}, port);
    ASSERT_TRUE(syncWithServer(port, peer));

    server.process();
    peer.send(PacketMessage{bytesOf("late")}, port);
    ASSERT_TRUE(syncWithServer(port, peer));
    Event event;
    ASSERT_TRUE(server.pollEvent(event));
    EXPECT_EQ(event.message, bytesOf("early"));
    EXPECT_FALSE(server.pollEvent(event));

    server.process();
    ASSERT_TRUE(server.pollEvent(event));
    EXPECT_EQ(event.message, bytesOf("late"));
    EXPECT_FALSE(server.pollEvent(event));
}

// The same for a client: the server's message that arrives during the tick waits for the next.
TEST(UDPTickTest, AClientTickPollsOnlyWhatWasQueuedWhenItBegan) {
    FakeTimeSource clock;
    RawPeer server;
    UDPClient client(sf::IpAddress::LocalHost, server.getPort(), "me", clock);
    const auto connect = server.receive();
    ASSERT_TRUE(connect);
    const unsigned short clientPort = connect->senderPort;
    server.send(PacketConnect{}, clientPort);
    // Once the client has answered a ping, it has handled every datagram sent before it.
    const auto syncWithClient = [&](std::uint32_t pingID) {
        server.send(PacketPing{pingID}, clientPort);
        const auto response = server.receiveNext<PacketPingResponse>();
        return response && response->pingID == pingID;
    };
    ASSERT_TRUE(syncWithClient(1));

    client.process();
    server.send(PacketMessage{bytesOf("late")}, clientPort);
    ASSERT_TRUE(syncWithClient(2));
    Event event;
    ASSERT_TRUE(client.pollEvent(event));
    EXPECT_EQ(event.type, Event::Type::Connect);
    EXPECT_FALSE(client.pollEvent(event));

    client.process();
    ASSERT_TRUE(client.pollEvent(event));
    EXPECT_EQ(event.message, bytesOf("late"));
}

}  // namespace
}  // namespace qor::net
