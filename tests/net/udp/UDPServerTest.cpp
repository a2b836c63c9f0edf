/*
 * Drives a UDPServer over loopback sockets, with peers that send hand-made packets or bytes and,
 * in two tests, with a real UDPClient. The server handles datagrams on its own thread, so a test
 * that expects something waits with nextEvent, receiveNext or waitUntil, and one that expects
 * nothing first calls syncWithServer, whose answered ping shows that earlier datagrams were
 * handled. Port 0 lets the system pick a free port, read back with getLocalPort. Tests of
 * time-outs, pings and log limits pass a FakeTimeSource, so time moves only when they advance it.
 */
#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <memory>
#include <string>
#include <vector>

#include "UdpTestHelpers.h"
#include "foundation/DataStream.h"
#include "foundation/Error.h"
#include "foundation/FakeTimeSource.h"
#include "net/udp/NetworkConstants.h"
#include "net/udp/UDPClient.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::connectPeer;
using test::LogCapture;
using test::nextEvent;
using test::RawPeer;
using test::waitUntil;

std::vector<char> text(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

// Once the server has answered a ping from `peer`, it has handled every datagram that
// reached its socket before that ping.
void syncWithServer(UDPServer& server, RawPeer& peer) {
    peer.send(PacketPing{77}, server.getLocalPort());
    auto response = peer.receiveNext<PacketPingResponse>();
    // A fatal assertion leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_TRUE(response);
    ASSERT_EQ(response->pingID, 77u);
}

TEST(UDPServerTest, RealClientHandshakesAndExchangesMessagesBothWays) {
    UDPServer server(0);
    UDPClient client(sf::IpAddress::LocalHost, server.getLocalPort(), "player one");

    auto serverEvent = nextEvent(server);
    ASSERT_TRUE(serverEvent);
    EXPECT_EQ(serverEvent->type, Event::Type::Connect);
    EXPECT_EQ(serverEvent->clientID, 0);
    EXPECT_EQ(serverEvent->disconnectType, Event::DisconnectType::None);
    auto clientEvent = nextEvent(client);
    ASSERT_TRUE(clientEvent);
    EXPECT_EQ(clientEvent->type, Event::Type::Connect);
    // Events on the client's side carry -1 as their ID; only the server numbers its clients, from
    // 0.
    EXPECT_EQ(clientEvent->clientID, -1);
    EXPECT_EQ(client.getStatus(), Status::Connected);
    EXPECT_EQ(server.getClientIdentity(0), "player one");
    EXPECT_EQ(server.getConnectedClients(), std::vector<int>{0});
    EXPECT_TRUE(server.isClientConnected(0));

    // Ordinary text, an empty message, zero bytes at both ends and 1200 bytes above the ASCII
    // range: content must survive by its length, not by a terminator, and an empty message is
    // still an event.
    const std::vector<std::vector<char>> messages = {
        text("hello"), {}, {'\0', 'a', '\0'}, std::vector<char>(1200, '\x80')};
    for (const auto& message : messages) {
        client.sendMessage(message, MessageMode::Unreliable);
        auto atServer = nextEvent(server);
        ASSERT_TRUE(atServer);
        EXPECT_EQ(atServer->type, Event::Type::Message);
        EXPECT_EQ(atServer->clientID, 0);
        EXPECT_EQ(atServer->message, message);

        server.sendMessage(0, message, MessageMode::Reliable);
        auto atClient = nextEvent(client);
        ASSERT_TRUE(atClient);
        EXPECT_EQ(atClient->type, Event::Type::Message);
        EXPECT_EQ(atClient->message, message);
    }
}

// Connections and reservations draw on one counter, so a reserved ID is never also given to a
// peer.
TEST(UDPServerTest, NumbersClientsAndReservationsFromOneSequence) {
    UDPServer server(0);
    RawPeer first, second;
    EXPECT_EQ(connectPeer(server, first), 0);
    // The reservation uses up 1 without a connection: the next peer becomes 2, and the list of
    // connected clients reads 0, 2.
    EXPECT_EQ(server.reserveClientID(), 1);
    EXPECT_EQ(connectPeer(server, second, "second"), 2);
    EXPECT_EQ(server.getConnectedClients(), (std::vector<int>{0, 2}));
    EXPECT_EQ(server.getClientIdentity(2), "second");

    // A repeated connect from a known peer is answered again, as the same client.
    first.send(PacketConnect{"again"}, server.getLocalPort());
    EXPECT_TRUE(first.receiveNext<PacketConnect>());
    // The answer to the connect alone does not prove that no event follows it; after the ping
    // round trip, a second Connect event would already be queued.
    syncWithServer(server, first);
    Event event;
    EXPECT_FALSE(server.pollEvent(event));
    EXPECT_EQ(server.getConnectedClients(), (std::vector<int>{0, 2}));
    // The identity of the first connect stays: "again" does not replace it.
    EXPECT_EQ(server.getClientIdentity(0), "peer");
}

// Puts the four leading bytes before a hand-written packet, so that rest starts at the packet
// type. For example, {5, 10, 0, 1, 2, 3, 4} is type 5, a two-byte length of 10 with the low byte
// first, and only four bytes of content.
std::vector<char> withMagic(std::vector<char> rest) {
    rest.insert(rest.begin(), {'\x99', '\x90', '\x09', '\x00'});
    return rest;
}

// Datagrams whose identity, message or fragment block is longer than what they hold.
const std::vector<std::pair<const char*, std::vector<char>>> CutShort = {
    {"message declaring 65535 bytes, holding none", withMagic({5, '\xff', '\xff'})},
    {"message declaring 10 bytes, holding 4", withMagic({5, 10, 0, 1, 2, 3, 4})},
    {"message with half a length", withMagic({5, 1})},
    {"fragment block cut short", withMagic({6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 0, 'z'})},
    {"fragment header cut short", withMagic({6, 1, 2, 3})},
    {"connect identity cut short", withMagic({1, 10, 'a', 'b'})},
};

TEST(UDPServerTest, AConnectWhoseIdentityIsCutShortAcceptsNobody) {
    UDPServer server(0);
    RawPeer peer;
    // Declares an identity of 10 bytes but holds two. The whole connect that follows comes from
    // the same socket, so both concern the same address and port.
    peer.sendBytes(withMagic({1, 10, 'a', 'b'}), server.getLocalPort());
    peer.send(PacketConnect{"ab"}, server.getLocalPort());
    auto event = nextEvent(server);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, Event::Type::Connect);
    EXPECT_EQ(server.getClientIdentity(event->clientID), "ab");
    syncWithServer(server, peer);
    // The two datagrams together leave one Connect event, which was taken above.
    EXPECT_FALSE(server.pollEvent(*event));
}

// A client's datagram cut short is dropped as no packet, whatever else it sends; the drops are
// logged once a minute per address.
TEST(UDPServerTest, DatagramsWithABlockCutShortAreDroppedAndLoggedOnceAMinutePerAddress) {
    LogCapture capture{{"UDPServer"}};
    // Declared before the server, so that it outlives the server, which goes on reading it while
    // the test advances it.
    FakeTimeSource clock;
    UDPServer server(0, clock);
    const unsigned short port = server.getLocalPort();
    RawPeer peer, elsewhere(sf::IpAddress(127, 0, 0, 2));
    ASSERT_EQ(connectPeer(server, peer), 0);
    ASSERT_EQ(connectPeer(server, elsewhere), 1);
    const auto dropLines = [&] {
        return capture.startingWith(Logger::Level::warning, "Dropping a datagram").size();
    };

    // Each round sends six cut datagrams from the first address and one from the second, 21 in all
    // over three rounds. Only the whole message in between may come out as an event, which also
    // shows that a bad datagram does not end the connection.
    for (int round = 0; round < 3; ++round) {
        for (const auto& [name, datagram] : CutShort) peer.sendBytes(datagram, port);
        elsewhere.sendBytes(CutShort.front().second, port);
        peer.send(PacketMessage{{'o', 'k'}}, port);
        syncWithServer(server, peer);
        syncWithServer(server, elsewhere);
        auto event = nextEvent(server);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->clientID, 0);
        EXPECT_EQ(event->message, (std::vector<char>{'o', 'k'}));
        EXPECT_FALSE(server.pollEvent(*event));
    }
    // 21 drops give two lines, one for each address, because the clock has not moved yet.
    EXPECT_EQ(dropLines(), 2u);
    // The line describes the first datagram dropped for this address: four leading bytes, one type
    // byte and two length bytes make 7.
    EXPECT_TRUE(
        capture.contains("Dropping a datagram of 7 bytes from 127.0.0.1:" + std::to_string(peer.getPort()) +
                         ": its packet type 5 declares more bytes than it holds (logged once a minute "
                         "per address)"));

    // In steps shorter than the time-out, each followed by a word from both peers.
    for (int step = 0; step < 3; ++step) {
        // Three steps of 20 seconds add up to the full minute after which an address may be logged
        // again.
        clock.advance(sf::seconds(20));
        syncWithServer(server, peer);
        syncWithServer(server, elsewhere);
    }
    peer.sendBytes(CutShort.back().second, port);
    syncWithServer(server, peer);
    EXPECT_EQ(dropLines(), 3u);
    EXPECT_EQ(server.getConnectedClients(), (std::vector<int>{0, 1}));
}

TEST(UDPServerTest, RefusesTheClientBeyondTwoHundredFiftyUntilAPlaceIsFree) {
    LogCapture capture{{"UDPServer"}};
    // Every peer is on 127.0.0.1: that address may hold the whole table here.
    UDPServer server(0, TimeSource::system(), UDPServer::MaxClients);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 250; ++i) {
        peers.push_back(std::make_unique<RawPeer>());
        ASSERT_EQ(connectPeer(server, *peers.back()), i);
    }
    RawPeer late;
    late.send(PacketConnect{"late"}, server.getLocalPort());
    // Any connected peer can serve here: its ping is sent after the late connect, so once it is
    // answered the refusal has been decided and the missing reply means something.
    syncWithServer(server, *peers.front());
    EXPECT_FALSE(late.receive(sf::Time::Zero));
    EXPECT_EQ(server.getConnectedClients().size(), 250u);
    EXPECT_TRUE(capture.contains("Ignoring connection attempt (connection limit reached)"));

    server.disconnectClient(0);
    auto disconnected = nextEvent(server);
    ASSERT_TRUE(disconnected && disconnected->type == Event::Type::Disconnect);
    // The Disconnect event can come before the place is free, so the test waits for the count to
    // drop before the late peer tries again.
    ASSERT_TRUE(waitUntil([&] { return server.getConnectedClients().size() == 249; }));
    // The freed place is reused but the ID 0 is not: the sequence goes on at 250.
    EXPECT_EQ(connectPeer(server, late, "late"), 250);
}

TEST(UDPServerTest, DisconnectClientTellsThePeerAndRemovesItOnTheNextPass) {
    UDPServer server(0);
    RawPeer peer;
    const int id = connectPeer(server, peer);

    server.disconnectClient(id);
    // The client counts as disconnected at once, while its entry stays until the server thread
    // removes it.
    EXPECT_FALSE(server.isClientConnected(id));
    EXPECT_TRUE(peer.receiveNext<PacketDisconnect>());
    auto event = nextEvent(server);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, Event::Type::Disconnect);
    EXPECT_EQ(event->clientID, id);
    EXPECT_EQ(event->disconnectType, Event::DisconnectType::Local);
    // Without this wait, the connect below could meet the old entry of the same address and port
    // instead of making a new client.
    EXPECT_TRUE(waitUntil([&] { return server.getConnectedClients().empty(); }));

    // Once removed, the same address and port is a new client.
    EXPECT_EQ(connectPeer(server, peer), id + 1);
}

TEST(UDPServerTest, PeerDisconnectEndsItsClientWithTheRemoteReason) {
    UDPServer server(0);
    RawPeer peer;
    const int id = connectPeer(server, peer);
    peer.send(PacketDisconnect{}, server.getLocalPort());
    auto event = nextEvent(server);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, Event::Type::Disconnect);
    EXPECT_EQ(event->clientID, id);
    EXPECT_EQ(event->disconnectType, Event::DisconnectType::Remote);
    EXPECT_TRUE(waitUntil([&] { return server.getConnectedClients().empty(); }));
}

// The peers are declared outside the block, so their sockets are still open to receive what the
// server sends as it is destroyed.
TEST(UDPServerTest, ShutdownSendsDisconnectToEveryClient) {
    RawPeer first, second;
    {
        UDPServer server(0);
        connectPeer(server, first);
        connectPeer(server, second);
        second.send(PacketDisconnect{}, server.getLocalPort());
        // The second peer must be removed before the server shuts down, or it might be told as
        // well.
        ASSERT_TRUE(waitUntil([&] { return server.getConnectedClients().size() == 1; }));
    }
    EXPECT_TRUE(first.receiveNext<PacketDisconnect>());
    // A peer that left by itself gets no PacketDisconnect, neither as an answer nor at shutdown.
    EXPECT_FALSE(second.hasReceived<PacketDisconnect>());
}

TEST(UDPServerTest, RealClientLearnsOfServerShutdown) {
    auto server = std::make_unique<UDPServer>(0);
    UDPClient client(sf::IpAddress::LocalHost, server->getLocalPort(), "c");
    // The handshake must be complete before the server goes, as the client is expected to report
    // Connect and then Disconnect.
    ASSERT_TRUE(waitUntil([&] { return client.getStatus() == Status::Connected; }));
    server.reset();
    ASSERT_TRUE(waitUntil([&] { return client.getStatus() == Status::Disconnected; }));
    Event event;
    ASSERT_TRUE(client.pollEvent(event));
    EXPECT_EQ(event.type, Event::Type::Connect);
    ASSERT_TRUE(client.pollEvent(event));
    EXPECT_EQ(event.type, Event::Type::Disconnect);
    EXPECT_EQ(event.disconnectType, Event::DisconnectType::Remote);
    EXPECT_TRUE(client.isClosed());
}

TEST(UDPServerTest, SilentClientTimesOutAndIsRemoved) {
    LogCapture capture{{"UDPServer"}};
    {
        // The block destroys the server before the log is checked, while the capture lives on
        // outside it.
        FakeTimeSource clock;
        UDPServer server(0, clock);
        RawPeer silent, chatty;
        const int silentID = connectPeer(server, silent);
        const int chattyID = connectPeer(server, chatty);
        // One second short of the time-out, only the chatty peer speaks. The last second then
        // brings the silent one to exactly DefaultTimeout, which is enough to end it, while the
        // chatty one has been quiet for one second.
        clock.advance(DefaultTimeout - sf::seconds(1));
        syncWithServer(server, chatty);
        clock.advance(sf::seconds(1));

        auto event = nextEvent(server);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, Event::Type::Disconnect);
        EXPECT_EQ(event->clientID, silentID);
        EXPECT_EQ(event->disconnectType, Event::DisconnectType::Timeout);
        EXPECT_TRUE(waitUntil([&] { return server.getConnectedClients() == std::vector<int>{chattyID}; }));
        // A timed-out client is dropped without being told, unlike one ended by disconnectClient.
        EXPECT_FALSE(silent.hasReceived<PacketDisconnect>());
    }
    EXPECT_TRUE(capture.contains("Client 0 timed out, disconnecting"));
    EXPECT_TRUE(capture.contains("Pruning disconnected client 0"));
}

TEST(UDPServerTest, MeasuresEachClientsLatencyWithPings) {
    FakeTimeSource clock;
    UDPServer server(0, clock);
    RawPeer peer;
    const int id = connectPeer(server, peer);
    // Latency reads zero until the first ping has been answered.
    EXPECT_EQ(server.getClientLatency(id), sf::Time::Zero);
    auto ping = peer.receiveNext<PacketPing>();
    ASSERT_TRUE(ping);
    // The clock stands still between the ping and this step, so the measured round trip is exactly
    // 35 ms.
    clock.advance(sf::milliseconds(35));
    peer.send(PacketPingResponse{ping->pingID}, server.getLocalPort());
    EXPECT_TRUE(waitUntil([&] { return server.getClientLatency(id) == sf::milliseconds(35); }));

    clock.advance(DefaultPingInterval);
    EXPECT_TRUE(peer.receiveNext<PacketPing>());
}

TEST(UDPServerTest, UnknownClientIDsAreIgnored) {
    UDPServer server(0);
    server.sendMessage(5, text("x"), MessageMode::Unreliable);
    server.disconnectClient(5);
    EXPECT_FALSE(server.isClientConnected(5));
    EXPECT_EQ(server.getClientLatency(5), sf::Time::Zero);
    EXPECT_EQ(server.getClientIdentity(5), "");
    EXPECT_EQ(server.getClientName(5), "");
    EXPECT_TRUE(server.getConnectedClients().empty());
    Event event;
    // A marker value: pollEvent on an empty queue must return false and leave the caller's event
    // as it was.
    event.clientID = 1234;
    EXPECT_FALSE(server.pollEvent(event));
    EXPECT_EQ(event.clientID, 1234);
    // The answer depends on the mode, not on the client: 5 is not connected, yet Unreliable is
    // supported.
    EXPECT_TRUE(server.isMessageModeSupported(5, MessageMode::Unreliable));
    EXPECT_FALSE(server.isMessageModeSupported(5, MessageMode::Reliable));
    EXPECT_FALSE(server.isMessageModeSupported(5, static_cast<MessageMode>(7)));
}

TEST(UDPServerTest, AnOccupiedPortIsAnError) {
    LogCapture capture{{"UDPServer"}};
    UDPServer first(0);
    const unsigned short port = first.getLocalPort();
    EXPECT_TRUE(capture.contains("Hosting server on UDP port " + std::to_string(port)));
    try {
        // The first server still holds the port, so this constructor must throw; FAIL is reached
        // only if it does not.
        UDPServer second(port);
        FAIL() << "bound an occupied port";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(), "Failed to open server on UDP port " + std::to_string(port));
    }
}

TEST(UDPServerTest, OversizedMessageIsReportedAndNotSent) {
    LogCapture capture{{"UDPServer"}};
    {
        UDPServer server(0);
        RawPeer peer;
        const int id = connectPeer(server, peer);
        // Seven bytes come before the content, so 65501 makes a datagram of 65508, one over the
        // limit. It is logged and dropped without an exception.
        server.sendMessage(id, std::vector<char>(65501), MessageMode::Unreliable);
        EXPECT_TRUE(capture.contains(
            "Packet type 5 of 65508 bytes exceeds the maximum datagram size of 65507 bytes, not sent"));
        // 65536 does not fit the two-byte length, whose highest value is 65535, so encoding throws
        // before any size check on the datagram.
        EXPECT_THROW(server.sendMessage(id, std::vector<char>(65536), MessageMode::Unreliable),
                     DataStream::ListSizeException);
        // 65500 plus 7 is exactly 65507, the largest that may go. As the first message the peer
        // receives, it also shows that neither of the two before it was sent.
        server.sendMessage(id, std::vector<char>(65500, 'm'), MessageMode::Unreliable);
        auto largest = peer.receiveNext<PacketMessage>();
        ASSERT_TRUE(largest);
        EXPECT_EQ(largest->message.size(), 65500u);
    }
}

}  // namespace
}  // namespace qor::net
