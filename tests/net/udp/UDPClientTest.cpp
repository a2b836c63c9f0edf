/*
 * Runs a real client over loopback against a raw socket that plays the server, so a test decides
 * which bytes the client gets and sees what it sends. The client works in the background: it sends
 * and reads without being polled, and the tests wait for its packets, events, status or log lines.
 * In most tests its time comes from a fake clock that moves only when advanced, which lets a
 * timeout of 30 seconds pass at once. The usual path is the client's connect packet, which reveals
 * its port, then the peer's acceptance and the Connect event; only after that do most message and
 * disconnect checks begin.
 */
#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "UdpTestHelpers.h"
#include "foundation/DataStream.h"
#include "foundation/FakeTimeSource.h"
#include "net/udp/NetworkConstants.h"
#include "net/udp/UDPClient.h"

namespace qor::net {
namespace {

using test::LogCapture;
using test::nextEvent;
using test::RawPeer;
using test::waitUntil;

// A client on a fake clock, talking to a raw peer that plays the server.
struct ClientAndServer {
    explicit ClientAndServer(const std::string& identity = "me")
        : client(sf::IpAddress::LocalHost, server.getPort(), identity, clock) {}

    // Waits for the client's connect packet and answers it with the acceptance.
    void accept() {
        // Has to run before the test reads from the server socket, since the first datagram is
        // taken to be the connect packet. Its sender port is the only way to learn where the
        // client listens. A failed assertion leaves just this function, not the test that called
        // it.
        auto datagram = server.receive();
        ASSERT_TRUE(datagram);
        ASSERT_TRUE(std::holds_alternative<PacketConnect>(datagram->packet));
        clientPort = datagram->senderPort;
        server.send(PacketConnect{}, clientPort);
        // Taking the Connect event here means that the next event a test polls is one it caused
        // itself.
        auto event = nextEvent(client);
        ASSERT_TRUE(event);
        ASSERT_EQ(event->type, Event::Type::Connect);
        ASSERT_EQ(client.getStatus(), Status::Connected);
    }

    // The order of these members matters: the client is built from the server's port and the
    // clock, so both come first, and it is destroyed before them.
    FakeTimeSource clock;
    RawPeer server;
    UDPClient client;
    // Stays 0 until accept has read the connect packet.
    unsigned short clientPort = 0;
};

TEST(UDPClientTest, ConnectsAnnouncingItsIdentityAndThenPings) {
    ClientAndServer pair("hello there");
    EXPECT_EQ(pair.client.getStatus(), Status::Connecting);
    EXPECT_EQ(pair.client.getLatency(), sf::Time::Zero);
    auto datagram = pair.server.receive();
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->packet, Packet{PacketConnect{"hello there"}});
    pair.server.send(PacketConnect{}, datagram->senderPort);

    auto event = nextEvent(pair.client);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, Event::Type::Connect);
    EXPECT_EQ(event->clientID, -1);
    EXPECT_EQ(pair.client.getStatus(), Status::Connected);

    auto ping = pair.server.receiveNext<PacketPing>();
    ASSERT_TRUE(ping);
    // The clock stands still between the ping and this step, so the latency comes out as exactly
    // 20 ms however long the real exchange takes.
    pair.clock.advance(sf::milliseconds(20));
    pair.server.send(PacketPingResponse{ping->pingID}, datagram->senderPort);
    EXPECT_TRUE(waitUntil([&] { return pair.client.getLatency() == sf::milliseconds(20); }));
    // Pings go the other way too: the client answers with the ID it was sent.
    pair.server.send(PacketPing{99}, datagram->senderPort);
    auto response = pair.server.receiveNext<PacketPingResponse>();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->pingID, 99u);
}

TEST(UDPClientTest, ResendsConnectEachIntervalAndTimesOutWhenTheServerStaysSilent) {
    LogCapture capture{{"UDPClientConnection"}};
    {
        ClientAndServer pair;
        ASSERT_TRUE(pair.server.receiveNext<PacketConnect>());
        // Without this step no second connect packet would be due, as the fake time would not
        // move.
        pair.clock.advance(DefaultConnectInterval);
        ASSERT_TRUE(pair.server.receiveNext<PacketConnect>());
        EXPECT_EQ(pair.client.getStatus(), Status::Connecting);

        pair.clock.advance(DefaultTimeout);
        auto event = nextEvent(pair.client);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, Event::Type::Disconnect);
        EXPECT_EQ(event->disconnectType, Event::DisconnectType::Timeout);
        // The client counts as closed here because nextEvent has already taken the Disconnect
        // event.
        EXPECT_TRUE(pair.client.isClosed());
        // A client that times out does not send a disconnect packet.
        EXPECT_FALSE(pair.server.hasReceived<PacketDisconnect>());
    }
    EXPECT_TRUE(capture.contains("Connection timed out after 30 seconds"));
}

TEST(UDPClientTest, ADatagramFromTheServerThatIsNoPacketStillRestartsTheTimeOut) {
    LogCapture connectionLog{{"Connection"}};
    LogCapture clientLog{{"UDPClientConnection"}};
    ClientAndServer pair;
    auto connect = pair.server.receive();
    ASSERT_TRUE(connect);
    // With a timeout of 30 seconds, the server's datagram arrives at 29 and the clock then goes to
    // 31. Counted from the start the client would be overdue, but only 2 seconds have passed since
    // the datagram.
    pair.clock.advance(DefaultTimeout - sf::seconds(1));
    pair.server.sendBytes({'n', 'o'}, connect->senderPort);
    // The clock may move on only after the client has read the datagram; otherwise it could reach
    // 31 seconds with nothing yet received and time out.
    ASSERT_TRUE(waitUntil([&] { return connectionLog.contains("Unknown packet type received: 0"); }));
    pair.clock.advance(sf::seconds(2));

    // A stranger's datagram restarts nothing; once the client has logged a second one, it
    // has finished the pass that read the first, time-out check included.
    RawPeer stranger;
    const std::string strangerLine =
        "Packet arrived from unknown source (127.0.0.1:" + std::to_string(stranger.getPort()) + ")";
    // Counts whole lines that name the stranger's own port, so other log output cannot add to the
    // number.
    auto strangerLines = [&] {
        const auto lines = clientLog.texts();
        return std::count(lines.begin(), lines.end(), strangerLine);
    };
    for (long expected = 1; expected <= 2; ++expected) {
        stranger.send(PacketMessage{}, connect->senderPort);
        ASSERT_TRUE(waitUntil([&] { return strangerLines() == expected; }));
    }
    EXPECT_EQ(pair.client.getStatus(), Status::Connecting);

    // Now 32 seconds have passed since the server's datagram, and the connection times out.
    pair.clock.advance(DefaultTimeout);
    auto event = nextEvent(pair.client);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->disconnectType, Event::DisconnectType::Timeout);
}

TEST(UDPClientTest, ExchangesMessagesAsSingleDatagramsWhateverTheMode) {
    ClientAndServer pair;
    pair.accept();
    // The empty message and the one of two zero bytes show that content is carried by length, with
    // no terminator involved.
    const std::vector<std::vector<char>> messages = {{'a', 'b', 'c'}, {}, {'\0', '\0'}};
    for (const auto& message : messages) {
        pair.server.send(PacketMessage{message}, pair.clientPort);
        auto event = nextEvent(pair.client);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, Event::Type::Message);
        EXPECT_EQ(event->message, message);

        // The mode does not change what is sent: a message asked for as Reliable goes out as the
        // same single message packet, although the client reports that mode as unsupported.
        pair.client.sendMessage(message, MessageMode::Reliable);
        auto echoed = pair.server.receiveNext<PacketMessage>();
        ASSERT_TRUE(echoed);
        EXPECT_EQ(echoed->message, message);
    }
    EXPECT_TRUE(pair.client.isMessageModeSupported(MessageMode::Unreliable));
    EXPECT_FALSE(pair.client.isMessageModeSupported(MessageMode::Reliable));
    EXPECT_FALSE(pair.client.isMessageModeSupported(static_cast<MessageMode>(2)));
}

// A message from the server that declares more bytes than its datagram holds is dropped, not
// delivered zero-filled to its declared length.
TEST(UDPClientTest, AMessageCutShortByItsDatagramIsDropped) {
    LogCapture capture{{"UDPClientConnection"}};
    ClientAndServer pair;
    pair.accept();
    // Magic, type 5 and a declared length of 65535 make 7 bytes with no data behind them. The
    // message sent next must be the first event to come out, which shows that nothing was
    // delivered for this one.
    pair.server.sendBytes({'\x99', '\x90', '\x09', '\x00', 5, '\xff', '\xff'}, pair.clientPort);
    pair.server.send(PacketMessage{{'o', 'k'}}, pair.clientPort);
    auto event = nextEvent(pair.client);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->message, (std::vector<char>{'o', 'k'}));
    EXPECT_EQ(capture.startingWith(Logger::Level::warning, "Dropping a datagram of 7 bytes").size(), 1u);
}

TEST(UDPClientTest, IgnoresDatagramsFromAnyOtherPort) {
    ClientAndServer pair;
    auto datagram = pair.server.receive();
    ASSERT_TRUE(datagram);
    // The impostor has the server's address, so only its port tells it apart. Its connect packet
    // would complete the connection if it were accepted.
    RawPeer impostor;
    impostor.send(PacketConnect{}, datagram->senderPort);
    impostor.send(PacketMessage{{'x'}}, datagram->senderPort);
    // The real server's message arrives after the impostor's datagrams.
    pair.server.send(PacketMessage{{'y'}}, datagram->senderPort);
    auto event = nextEvent(pair.client);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, Event::Type::Message);
    EXPECT_EQ(event->message, std::vector<char>{'y'});
    // A message from the server is delivered before the connection is accepted, but does not count
    // as the acceptance.
    EXPECT_EQ(pair.client.getStatus(), Status::Connecting);
}

TEST(UDPClientTest, LocalDisconnectTellsTheServerAndClosesOnceTheEventIsPolled) {
    ClientAndServer pair;
    pair.accept();
    pair.client.disconnect(Event::DisconnectType::Local);
    EXPECT_EQ(pair.client.getStatus(), Status::Disconnected);
    EXPECT_TRUE(pair.server.receiveNext<PacketDisconnect>());
    // Status and closing are separate: the status changes with the disconnect call, while the
    // client stays open until its Disconnect event has been polled.
    EXPECT_FALSE(pair.client.isClosed());
    Event event;
    ASSERT_TRUE(pair.client.pollEvent(event));
    EXPECT_EQ(event.type, Event::Type::Disconnect);
    EXPECT_EQ(event.disconnectType, Event::DisconnectType::Local);
    EXPECT_TRUE(pair.client.isClosed());
}

TEST(UDPClientTest, ServerDisconnectEndsTheConnectionWithTheRemoteReason) {
    ClientAndServer pair;
    pair.accept();
    pair.server.send(PacketDisconnect{}, pair.clientPort);
    auto event = nextEvent(pair.client);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, Event::Type::Disconnect);
    EXPECT_EQ(event->disconnectType, Event::DisconnectType::Remote);
    EXPECT_EQ(pair.client.getStatus(), Status::Disconnected);
    // Polling the Disconnect event has closed the client, just as after a local disconnect.
    EXPECT_TRUE(pair.client.isClosed());
}

TEST(UDPClientTest, DestroyingADisconnectedClientSendsNothing) {
    LogCapture capture{{"Connection"}};
    RawPeer server;
    {
        // Built without the fixture so that the client is destroyed first and the server socket is
        // still there to show what arrived.
        UDPClient client(sf::IpAddress::LocalHost, server.getPort(), "c");
        auto datagram = server.receive();
        ASSERT_TRUE(datagram);
        server.send(PacketConnect{}, datagram->senderPort);
        ASSERT_TRUE(waitUntil([&] { return client.getStatus() == Status::Connected; }));
        server.send(PacketDisconnect{}, datagram->senderPort);
        // Destruction has to wait for this status, or it could find the connection still open.
        // Both waits watch the status and poll no event.
        ASSERT_TRUE(waitUntil([&] { return client.getStatus() == Status::Disconnected; }));
    }
    EXPECT_FALSE(server.hasReceived<PacketDisconnect>());
    // The destructor still tries to disconnect; this line shows that the attempt was dropped.
    EXPECT_TRUE(capture.contains("Ignoring disconnect attempt, already disconnected"));
}

TEST(UDPClientTest, InvalidAddressEndsAtOnceWithTheErrorReasonAndSendsNothing) {
    LogCapture capture{{"UDPClientConnection"}};
    RawPeer local;
    // The failure comes within the constructor, so the status is already Disconnected on the next
    // line, with no waiting.
    UDPClient client(sf::IpAddress::None, local.getPort(), "c");
    EXPECT_EQ(client.getStatus(), Status::Disconnected);
    client.sendMessage({'m'}, MessageMode::Unreliable);
    // Nothing can be waited for when nothing should come, so the socket listens for a short real
    // time instead.
    EXPECT_FALSE(local.receive(sf::milliseconds(100)));
    EXPECT_TRUE(capture.contains("Socket returned status code 4"));
    EXPECT_FALSE(client.isClosed());
    Event event;
    ASSERT_TRUE(client.pollEvent(event));
    EXPECT_EQ(event.type, Event::Type::Disconnect);
    EXPECT_EQ(event.disconnectType, Event::DisconnectType::Error);
    EXPECT_TRUE(client.isClosed());
    // The failure leaves a single event; the message sent afterwards adds none.
    EXPECT_FALSE(client.pollEvent(event));
}

TEST(UDPClientTest, OverlongIdentityIsCutToTheLimitWithAWarning) {
    LogCapture capture{{"UDPClientConnection"}};
    {
        ClientAndServer pair(std::string(300, 'i'));
        auto connect = pair.server.receiveNext<PacketConnect>();
        ASSERT_TRUE(connect);
        // 255 bytes is the most that the connect packet's one-byte length can describe.
        EXPECT_EQ(connect->identity, std::string(255, 'i'));
    }
    EXPECT_TRUE(capture.contains("Identity exceeds maximum allowed length (300 > 255 bytes)"));
}

TEST(UDPClientTest, UnsendableMessagesAreReported) {
    LogCapture capture{{"UDPClientConnection"}};
    {
        ClientAndServer pair;
        // The 7 bytes of magic, type and length bring 65501 to 65508, one over the limit. The
        // message can still be encoded, so it is logged rather than thrown.
        pair.client.sendMessage(std::vector<char>(65501), MessageMode::Unreliable);
        EXPECT_TRUE(capture.contains(
            "Packet type 5 of 65508 bytes exceeds the maximum datagram size of 65507 bytes, not sent"));
        // 65536 does not fit the two-byte length, so encoding fails and the exception reaches the
        // caller.
        EXPECT_THROW(pair.client.sendMessage(std::vector<char>(65536), MessageMode::Unreliable),
                     DataStream::ListSizeException);
        // A message sent while connecting goes out at once.
        pair.client.sendMessage(std::vector<char>(65500, 'm'), MessageMode::Unreliable);
        // 65500 and 7 make exactly 65507, the largest datagram that goes out.
        auto largest = pair.server.receiveNext<PacketMessage>();
        ASSERT_TRUE(largest);
        EXPECT_EQ(largest->message.size(), 65500u);
    }
}

}  // namespace
}  // namespace qor::net
