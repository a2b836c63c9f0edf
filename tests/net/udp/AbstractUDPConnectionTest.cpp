/*
 * Feeds packets by hand into a UDP connection and checks the status, packets and events that
 * follow, with a fake clock in place of real time. A recording subclass keeps everything sent or
 * reported in vectors, so no socket is involved. Most tests bring a connection to Connected first,
 * clear the vectors and then look only at what the next step adds. The last test checks the
 * latency measurer on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UdpTestHelpers.h"
#include "foundation/FakeTimeSource.h"
#include "net/udp/AbstractUDPConnection.h"
#include "net/udp/LatencyMeasurer.h"
#include "net/udp/NetworkConstants.h"

namespace qor::net {
namespace {

using test::LogCapture;

// A connection whose sends and events land in vectors.
class RecordingConnection : public AbstractUDPConnection {
public:
    RecordingConnection(TimeSource& source, bool serverSide)
        : AbstractUDPConnection(source), serverSide(serverSide) {}

    void sendPacket(const Packet& packet) override { sent.push_back(packet); }

    std::vector<Packet> sent;
    std::vector<Event> events;

protected:
    // Reports each event as queued, so a full queue does not occur in these tests.
    EventQueue::Admission pushEvent(Event event) override {
        events.push_back(std::move(event));
        return EventQueue::Admission::Queued;
    }
    std::string describePeer() const override { return "peer"; }
    // Decides whether a repeated connect packet is answered, the one difference between the two
    // sides here.
    bool answerConnectPackets() const override { return serverSide; }

private:
    bool serverSide;
};

struct ConnectionTest : ::testing::Test {
    LogCapture capture{{"Connection"}};
    // Declared before the connections, which are built on it and read the time from it.
    FakeTimeSource clock;
    RecordingConnection client{clock, false};
    RecordingConnection serverSide{clock, true};

    // Connects and then forgets the packets and events this caused, so that later counts start at
    // zero.
    void connect(RecordingConnection& connection) {
        connection.handlePacket(PacketConnect{});
        connection.sent.clear();
        connection.events.clear();
    }
};

TEST_F(ConnectionTest, FirstConnectPacketConnectsAndLaterOnesAreAnsweredOnlyByTheServerSide) {
    // A message that overtakes the connect packet is still delivered, which is why its event comes
    // first.
    client.handlePacket(PacketMessage{{'m'}});
    client.handlePacket(PacketConnect{"ignored identity"});
    EXPECT_EQ(client.getStatus(), Status::Connected);
    ASSERT_EQ(client.events.size(), 2u);
    EXPECT_EQ(client.events[0].type, Event::Type::Message);
    EXPECT_EQ(client.events[1].type, Event::Type::Connect);
    EXPECT_EQ(client.events[1].clientID, -1);
    EXPECT_TRUE(client.sent.empty());

    // On the client a repeated connect packet changes nothing and is not answered.
    client.handlePacket(PacketConnect{});
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(client.events.size(), 2u);

    connect(serverSide);
    serverSide.handlePacket(PacketConnect{"again"});
    // The server side answers a repeat with an empty connect packet, not with the identity it
    // received, and reports no second connect.
    EXPECT_EQ(serverSide.sent, std::vector<Packet>{PacketConnect{}});
    EXPECT_TRUE(serverSide.events.empty());
}

TEST_F(ConnectionTest, DisconnectTellsThePeerOnlyForALocalReasonWhileConnected) {
    struct Case {
        bool connectedFirst;
        Event::DisconnectType reason;
        bool tellsPeer;
    };
    // Only the second row tells the peer: the reason is Local and the connection was Connected.
    // The other rows end silently, yet each still gives one event with its own reason, even if the
    // connection never came up.
    const Case cases[] = {
        {false, Event::DisconnectType::Local, false}, {true, Event::DisconnectType::Local, true},
        {true, Event::DisconnectType::Remote, false}, {true, Event::DisconnectType::Timeout, false},
        {true, Event::DisconnectType::Error, false},  {false, Event::DisconnectType::Timeout, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        RecordingConnection connection(clock, false);
        if (c.connectedFirst) connect(connection);
        connection.disconnect(c.reason);
        EXPECT_EQ(connection.getStatus(), Status::Disconnected);
        EXPECT_EQ(connection.sent.empty(), !c.tellsPeer);
        if (c.tellsPeer) {
            EXPECT_EQ(connection.sent, std::vector<Packet>{PacketDisconnect{}});
        }
        ASSERT_EQ(connection.events.size(), 1u);
        EXPECT_EQ(connection.events[0].type, Event::Type::Disconnect);
        EXPECT_EQ(connection.events[0].disconnectType, c.reason);
        EXPECT_EQ(connection.events[0].clientID, -1);

        // Once disconnected, a further call adds neither an event nor a packet, even with the
        // Local reason that would otherwise send one.
        connection.disconnect(Event::DisconnectType::Local);
        EXPECT_EQ(connection.events.size(), 1u);
        EXPECT_EQ(connection.sent.size(), c.tellsPeer ? 1u : 0u);
    }
    EXPECT_TRUE(capture.contains("Disconnecting silently"));
    EXPECT_TRUE(capture.contains("Sending disconnect packet"));
    EXPECT_TRUE(capture.contains("Ignoring disconnect attempt, already disconnected"));
}

TEST_F(ConnectionTest, DisconnectPacketEndsWithTheRemoteReason) {
    connect(client);
    client.handlePacket(PacketDisconnect{});
    EXPECT_EQ(client.getStatus(), Status::Disconnected);
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].disconnectType, Event::DisconnectType::Remote);
    // The peer ended the connection itself, so it is not sent a disconnect packet in return.
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(ConnectionTest, PingsAreAnsweredWhateverTheStatus) {
    // The client is still connecting here, and the server side below is already disconnected; both
    // answer with the ID they were sent.
    client.handlePacket(PacketPing{5});
    connect(serverSide);
    // The Remote reason sends no packet, so the ping response is the only one recorded.
    serverSide.disconnect(Event::DisconnectType::Remote);
    serverSide.handlePacket(PacketPing{6});
    EXPECT_EQ(client.sent, std::vector<Packet>{PacketPingResponse{5}});
    EXPECT_EQ(serverSide.sent, std::vector<Packet>{PacketPingResponse{6}});
}

TEST_F(ConnectionTest, PingResponseSetsTheLatencyOnce) {
    connect(client);
    EXPECT_EQ(client.getLatency(), sf::Time::Zero);
    client.measurePing();
    ASSERT_EQ(client.sent.size(), 1u);
    // The ID has to be read from the ping sent, since a response counts only if it carries the
    // same one.
    const auto pingID = std::get<PacketPing>(client.sent[0]).pingID;

    clock.advance(sf::milliseconds(42));
    // An ID that was never sent is ignored and leaves the latency at zero.
    client.handlePacket(PacketPingResponse{pingID + 1});
    EXPECT_EQ(client.getLatency(), sf::Time::Zero);
    client.handlePacket(PacketPingResponse{pingID});
    EXPECT_EQ(client.getLatency(), sf::milliseconds(42));
    clock.advance(sf::milliseconds(50));
    // The ID was used up by the first response. Were it still valid, the latency would now be 42 +
    // 50 = 92 ms.
    client.handlePacket(PacketPingResponse{pingID});
    EXPECT_EQ(client.getLatency(), sf::milliseconds(42));
    EXPECT_TRUE(capture.contains("Ping response packet received: 42 ms"));
    EXPECT_TRUE(capture.contains("Invalid ping response packet received, ignoring"));
}

TEST_F(ConnectionTest, UnknownPacketsAreLoggedAndStillRestartTheTimeOut) {
    const std::vector<Packet> unknown = {PacketInvalid{}, PacketMessageFragment{},
                                         PacketMessageFragmentAcknowledge{}};
    for (const Packet& packet : unknown) {
        // Each packet arrives 1 ms before the time-out. Had the one before not restarted it, the
        // check in the next round would already find it expired.
        clock.advance(DefaultTimeout - sf::milliseconds(1));
        EXPECT_FALSE(client.timeoutExpired());
        client.handlePacket(packet);
    }
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(client.events.empty());
    EXPECT_EQ(client.getStatus(), Status::Connecting);
    clock.advance(DefaultTimeout - sf::milliseconds(1));
    EXPECT_FALSE(client.timeoutExpired());
    // The time-out counts as expired at exactly DefaultTimeout after the last packet, not only
    // beyond it.
    clock.advance(sf::milliseconds(1));
    EXPECT_TRUE(client.timeoutExpired());
    // The invalid packet and both fragment packets are unknown at this level and are logged with
    // their type numbers.
    EXPECT_TRUE(capture.contains("Unknown packet type received: 0"));
    EXPECT_TRUE(capture.contains("Unknown packet type received: 6"));
    EXPECT_TRUE(capture.contains("Unknown packet type received: 7"));
}

// Old pings are dropped when the next measurement starts, and only if they are older than
// DefaultTimeout. An age of exactly DefaultTimeout is kept; one microsecond more is not.
TEST(LatencyMeasurerTest, ForgetsPingsOlderThanTheTimeOutWhenTheNextStarts) {
    FakeTimeSource clock;
    LatencyMeasurer atLimit(clock);
    LatencyMeasurer beyondLimit(clock);
    const auto keptPing = atLimit.startMeasure();
    const auto forgottenPing = beyondLimit.startMeasure();
    clock.advance(DefaultTimeout);
    atLimit.startMeasure();
    clock.advance(sf::microseconds(1));
    beyondLimit.startMeasure();

    EXPECT_TRUE(atLimit.stopMeasure(keptPing));
    // Stopping has no age limit of its own: the kept ping gives a latency one microsecond above
    // the time-out.
    EXPECT_EQ(atLimit.getLatency(), DefaultTimeout + sf::microseconds(1));
    EXPECT_FALSE(beyondLimit.stopMeasure(forgottenPing));
    EXPECT_EQ(beyondLimit.getLatency(), sf::Time::Zero);
}

}  // namespace
}  // namespace qor::net
