/*
 * Tests a single peer-to-peer connection with Ann, from the bytes on the wire to the events it
 * reports. Incoming packets reach the connection through runCallbacks, while pings and the
 * time-out depend on process() and the fixture's clock, which the tests advance by hand. The
 * connection starts as Connecting, becomes Connected with the first Connect or message from the
 * peer, and ends with one disconnect event. The peer is told of the end only if the connection was
 * up and the peer did not end it.
 */
#include "net/steam/LobbyFixture.h"
#include "net/steam/P2PLobbyConnection.h"
#include "net/udp/NetworkConstants.h"

using namespace steamtest;
using qor::net::Event;
using qor::net::MessageMode;
using qor::net::Packet;
using qor::net::Status;
using qor::net::steam::P2PLobbyConnection;

namespace {

class P2PTest : public LobbyTest {
protected:
    P2PTest() { sim().acceptP2PSessionWithUser(Ann); }

    // Completes the handshake and then empties both Ann's packets and the connection's events, so
    // a test sees only what happens afterwards.
    std::unique_ptr<P2PLobbyConnection> connectedToAnn() {
        auto connection = std::make_unique<P2PLobbyConnection>(*api, Ann);
        connection->initiateConnection();
        puppetSends(Ann, qor::net::PacketConnect{});
        api->runCallbacks();
        packetsTo(Ann);
        drain(*connection);
        return connection;
    }
};

}  // namespace

TEST_F(P2PTest, PacketsOnTheWire) {
    P2PLobbyConnection connection(*api, Ann);
    connection.initiateConnection();
    // Sent while the handshake is still open: the packet goes out at once and does not wait for
    // Ann's Connect.
    connection.sendMessage(text("abc"), MessageMode::Reliable);
    // Four bytes of magic, type 1 for Connect, then the length of the identity, which is empty
    // here.
    EXPECT_EQ(sim().puppetReadP2P(Ann)->second, bytes({0x99, 0x90, 0x09, 0x00, 0x01, 0x00}));
    // Type 5 is a message. Its size takes two bytes, low byte first, so 0x03 0x00 announces the
    // three letters.
    EXPECT_EQ(sim().puppetReadP2P(Ann)->second,
              bytes({0x99, 0x90, 0x09, 0x00, 0x05, 0x03, 0x00, 'a', 'b', 'c'}));

    puppetSends(Ann, qor::net::PacketConnect{});
    api->runCallbacks();
    clock.advance(qor::net::DefaultPingInterval);
    connection.process();
    const auto ping = sim().puppetReadP2P(Ann)->second;
    // Four bytes of magic, one for the type and four for the ping ID. The ID is not predictable,
    // so only the first five bytes are compared.
    ASSERT_EQ(ping.size(), 9u);
    EXPECT_EQ(std::vector<char>(ping.begin(), ping.begin() + 5), bytes({0x99, 0x90, 0x09, 0x00, 0x03}));
    connection.disconnect(Event::DisconnectType::Local);
    EXPECT_EQ(sim().puppetReadP2P(Ann)->second, bytes({0x99, 0x90, 0x09, 0x00, 0x02}));
}

TEST_F(P2PTest, HandshakeStartedHere) {
    P2PLobbyConnection connection(*api, Ann);
    connection.initiateConnection();
    EXPECT_EQ(connection.getStatus(), Status::Connecting);
    puppetSends(Ann, qor::net::PacketConnect{});
    api->runCallbacks();
    EXPECT_EQ(connection.getStatus(), Status::Connected);
    // One Connect only: the answer sends none of its own again.
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketConnect{}}));
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"1/-1/0"}));
}

TEST_F(P2PTest, HandshakeStartedByThePeerAndASecondConnectChangesNothing) {
    P2PLobbyConnection connection(*api, Ann);
    puppetSends(Ann, qor::net::PacketConnect{});
    // Both Connects arrive in one pass. The first is answered and raises the event; the second
    // causes neither another answer nor another event.
    puppetSends(Ann, qor::net::PacketConnect{});
    api->runCallbacks();
    EXPECT_EQ(connection.getStatus(), Status::Connected);
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketConnect{}}));
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"1/-1/0"}));
}

TEST_F(P2PTest, AMessageAsFirstPacketConnects) {
    P2PLobbyConnection connection(*api, Ann);
    puppetSends(Ann, qor::net::PacketMessage{text("hi")});
    api->runCallbacks();
    // The message itself proves that the peer is connected, so the connect event is put before it,
    // and no Connect is sent back.
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"1/-1/0", "3/-1/0/hi"}));
    EXPECT_TRUE(packetsTo(Ann).empty());
}

TEST_F(P2PTest, PingsAreAnsweredAndMeasured) {
    auto connection = connectedToAnn();
    puppetSends(Ann, qor::net::PacketPing{77});
    api->runCallbacks();
    // The response carries the ID of the ping, by which the sender can match it to the time of
    // sending.
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketPingResponse{77}}));

    clock.advance(qor::net::DefaultPingInterval);
    connection->process();
    // The interval has just begun anew, so the second call sends no ping and exactly one packet is
    // found below.
    connection->process();
    const auto sent = packetsTo(Ann);
    ASSERT_EQ(sent.size(), 1u);
    clock.advance(sf::milliseconds(40));
    // The answer must repeat the ID of the ping just read. It comes 40 ms after the sending, which
    // becomes the latency.
    puppetSends(Ann, qor::net::PacketPingResponse{std::get<qor::net::PacketPing>(sent[0]).pingID});
    api->runCallbacks();
    EXPECT_EQ(connection->getLatency(), sf::milliseconds(40));
}

TEST_F(P2PTest, SilenceEndsTheConnectionOnceAfterThirtySeconds) {
    P2PLobbyConnection connection(*api, Ann);
    clock.advance(sf::seconds(29));
    sim().puppetSendP2P(Ann, Local, bytes({1}));
    api->runCallbacks();  // even an invalid packet restarts the count
    // By now 58 seconds have passed since the start but only 29 since the last packet, so the
    // connection is still waiting. Two more make 31 and exceed the limit of 30.
    clock.advance(sf::seconds(29));
    connection.process();
    EXPECT_EQ(connection.getStatus(), Status::Connecting);
    clock.advance(sf::seconds(2));
    connection.process();
    // The second call finds the connection already ended and must not add another event.
    connection.process();
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"2/-1/3"}));
    EXPECT_TRUE(connection.isClosed());
}

TEST_F(P2PTest, LocalDisconnectWhileConnectingIsSilentAndClosesTheSession) {
    P2PLobbyConnection connection(*api, Ann);
    connection.disconnect(Event::DisconnectType::Local);
    connection.disconnect(Event::DisconnectType::Local);
    // Nothing was established with Ann yet, so she is not sent a Disconnect.
    EXPECT_TRUE(packetsTo(Ann).empty());
    EXPECT_FALSE(connection.isClosed());
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"2/-1/1"}));
    EXPECT_TRUE(connection.isClosed());
    // The session is not closed by disconnect() itself. The dispatcher does it in the next pass,
    // and the two calls above lead to one close.
    const int closes = sim().callCount("CloseP2PSessionWithUser");
    api->runCallbacks();
    EXPECT_EQ(sim().callCount("CloseP2PSessionWithUser"), closes + 1);
}

TEST_F(P2PTest, PeerDisconnectIsRemote) {
    auto connection = connectedToAnn();
    puppetSends(Ann, qor::net::PacketDisconnect{});
    api->runCallbacks();
    EXPECT_EQ(drain(*connection), (std::vector<std::string>{"2/-1/2"}));
    // A Disconnect from the peer is not answered with another.
    EXPECT_TRUE(packetsTo(Ann).empty());
}

TEST_F(P2PTest, DestructionSendsDisconnectOnlyWhenConnected) {
    // The temporary connection is up when it is destroyed, so its destructor says goodbye to Ann.
    connectedToAnn().reset();
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketDisconnect{}}));
    auto connection = connectedToAnn();
    connection->disconnect(Event::DisconnectType::Error);
    // Removes the Disconnect sent by the explicit call. The destructor must not send a second one.
    packetsTo(Ann);
    connection.reset();
    EXPECT_TRUE(packetsTo(Ann).empty());
}

TEST_F(P2PTest, CutShortAndForeignPacketsAreDroppedButRestartTheTimeOut) {
    testsupport::LogCapture lines{{"P2PLobbyConnection"}, testsupport::LogCapture::LoggersLevel};
    const std::vector<std::vector<char>> cases = {
        bytes({0x99, 0x90, 0x09, 0x00, 0x05, 0x03, 0x00, 'a', 'b'}),  // message shorter than its size
        bytes({0x99, 0x90, 0x09, 0x00, 0x05, 0x03}),                  // size prefix cut
        bytes({0x99, 0x90, 0x09, 0x00, 0x03, 0x01, 0x02}),            // ping ID cut
        bytes({0x99, 0x90, 0x09, 0x00, 0x01, 0x02, 'x'}),             // identity cut
        bytes({0x99, 0x90, 0x09}),                                    // header cut
        bytes({0x98, 0x90, 0x09, 0x00, 0x02}),                        // wrong magic
        bytes({0x99, 0x90, 0x09, 0x00, 0x08}),                        // unknown type
        bytes({0x99, 0x90, 0x09, 0x00, 0xFF}),                        // negative type
    };
    P2PLobbyConnection connection(*api, Ann);
    for (const auto& packet : cases) {
        SCOPED_TRACE(packet.size());
        // Each round uses up 29 of the 30 seconds. Without the restart by the bad packet before
        // it, the second round would already stand at 58 and time out.
        clock.advance(sf::seconds(29));
        sim().puppetSendP2P(Ann, Local, packet);
        api->runCallbacks();
        connection.process();
        // A bad packet has no effect of its own type: the one with the wrong magic would otherwise
        // be a Disconnect and the first one a message that connects.
        EXPECT_EQ(connection.getStatus(), Status::Connecting);
        EXPECT_FALSE(connection.hasPendingEvent());
        // All eight cases are reported as type 0, also those whose type byte was readable, such as
        // 0x08. Taking the log in each round makes sure that every packet left its own line.
        EXPECT_NE(lines.take().find("debug|Unknown packet type received: 0"), std::string::npos);
    }
}
