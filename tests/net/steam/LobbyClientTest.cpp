/*
 * Follows a lobby client from joining Ann's lobby to its end. The constructor asks Steam to join,
 * the next pass of callbacks brings the answer, and the client then connects to the lobby's owner
 * by the chosen method. Every failure on this way ends in a single disconnect event with reason 4
 * and a logged error. A client that has disconnected counts as closed only after its last event
 * has been polled, and a second lobby transport cannot be made while one exists.
 */
#include "foundation/Error.h"
#include "net/steam/LobbyClient.h"
#include "net/steam/LobbyFixture.h"
#include "net/steam/LobbyServer.h"

using namespace steamtest;
using qor::net::Event;
using qor::net::MessageMode;
using qor::net::Status;
using qor::net::steam::LobbyClient;
using qor::net::steam::LobbyServer;
using qor::steam::ConnectionMethod;
namespace port = qor::steam::port;

namespace {

class LobbyClientTest : public LobbyTest {
protected:
    // Ann owns a fresh lobby and listens for relay connections.
    LobbyClientTest() : annLobby(sim().puppetCreateLobby(Ann, port::LobbyType::Public, 4)) {
        sim().puppetListen(Ann, 0);
        sim().acceptP2PSessionWithUser(Ann);
    }

    std::uint64_t annLobby;
};

}  // namespace

TEST_F(LobbyClientTest, RefusedEntryEndsWithAnErrorAndLeaves) {
    testsupport::LogCapture lines{{"LobbyClient"}, testsupport::LogCapture::LoggersLevel};
    sim().faults().refuseLobbyEntry = true;
    LobbyClient client(*api, annLobby, ConnectionMethod::Relay);
    api->runCallbacks();
    EXPECT_NE(lines.take().find("error|Failed to join lobby (error code 3)"), std::string::npos);
    EXPECT_EQ(client.getStatus(), Status::Disconnected);
    // The status is already Disconnected, but the event still waits to be polled; closing earlier
    // would let an owner discard the client before seeing the reason.
    EXPECT_FALSE(client.isClosed());
    EXPECT_EQ(sim().callCount("LeaveLobby"), 1);
    EXPECT_EQ(drain(client), (std::vector<std::string>{"2/-1/4"}));
    EXPECT_TRUE(client.isClosed());
}

TEST_F(LobbyClientTest, DisconnectBeforeEntryActsOnceAndConnectsNowhere) {
    LobbyClient client(*api, annLobby, ConnectionMethod::Relay);
    client.disconnect(Event::DisconnectType::Local);
    // The second call changes nothing: the lobby is left once, and the one event keeps reason 1
    // for Local, not 2 for Remote.
    client.disconnect(Event::DisconnectType::Remote);
    EXPECT_EQ(client.getStatus(), Status::Disconnected);
    EXPECT_EQ(sim().callCount("LeaveLobby"), 1);
    // The answer to the join arrives only now, after the disconnect, and must not start a
    // connection any more.
    api->runCallbacks();
    EXPECT_EQ(sim().callCount("ConnectP2P"), 0);
    // Without a connection object the latency is zero and no message mode is supported.
    EXPECT_EQ(client.getLatency(), sf::Time::Zero);
    EXPECT_FALSE(client.isMessageModeSupported(MessageMode::Reliable));
    EXPECT_EQ(drain(client), (std::vector<std::string>{"2/-1/1"}));
    EXPECT_TRUE(client.isClosed());
}

TEST_F(LobbyClientTest, OwnerMissingOrSelf) {
    {
        // Each case has its own block so that the first client is destroyed before the second is
        // made; two at once would throw.
        testsupport::LogCapture lines{{"LobbyClient"}, testsupport::LogCapture::LoggersLevel};
        LobbyClient client(*api, LobbyEmpty, ConnectionMethod::Relay);
        api->runCallbacks();
        EXPECT_NE(lines.take().find("error|Lobby does not have an owner"), std::string::npos);
        EXPECT_EQ(drain(client), (std::vector<std::string>{"2/-1/4"}));
    }
    {
        testsupport::LogCapture lines{{"LobbyClient"}, testsupport::LogCapture::LoggersLevel};
        LobbyClient client(*api, annLobby, ConnectionMethod::Relay);
        // Ann leaves between the join request and its answer. The local user is then the owner,
        // and the client must not try to connect to itself.
        sim().puppetLeaveLobby(Ann, annLobby);  // the lobby passes to the local user
        api->runCallbacks();
        EXPECT_NE(lines.take().find("error|Lobby owner has left the lobby"), std::string::npos);
        EXPECT_EQ(drain(client), (std::vector<std::string>{"2/-1/4"}));
    }
}

TEST_F(LobbyClientTest, MessagesBothWaysOverRelay) {
    LobbyClient client(*api, annLobby, ConnectionMethod::Relay);
    client.sendMessage(text("early"), MessageMode::Reliable);  // dropped: no connection yet
    api->runCallbacks();
    const port::ConnectionHandle annEnd = puppetAcceptsRelay(Ann);
    EXPECT_EQ(client.getStatus(), Status::Connected);
    client.sendMessage(text("abc"), MessageMode::Reliable);
    // Only "abc" arrives, so the early message was not kept for later.
    EXPECT_EQ(sim().puppetReceive(Ann, annEnd), (std::vector<std::vector<char>>{text("abc")}));
    sim().puppetSend(Ann, annEnd, text("hi"));
    // Relay messages are fetched by process(); the peer-to-peer test below gets its message from
    // runCallbacks alone.
    client.process();
    EXPECT_EQ(drain(client), (std::vector<std::string>{"1/-1/0", "3/-1/0/hi"}));
}

TEST_F(LobbyClientTest, MethodOneConnectsOverPeerToPeer) {
    LobbyClient client(*api, annLobby, ConnectionMethod::P2P);
    api->runCallbacks();
    // The client speaks first with a Connect packet, and Ann's own Connect then completes the
    // handshake.
    ASSERT_EQ(packetsTo(Ann), (std::vector<qor::net::Packet>{qor::net::PacketConnect{}}));
    puppetSends(Ann, qor::net::PacketConnect{});
    puppetSends(Ann, qor::net::PacketMessage{text("yo")});
    api->runCallbacks();
    EXPECT_EQ(drain(client), (std::vector<std::string>{"1/-1/0", "3/-1/0/yo"}));
}

TEST_F(LobbyClientTest, AnUnknownMethodEndsWithAnError) {
    testsupport::LogCapture lines{{"LobbyClient"}, testsupport::LogCapture::LoggersLevel};
    // The cast yields a value that names no connection method. It is reported in the log and as an
    // error event, not as an exception.
    LobbyClient client(*api, annLobby, static_cast<ConnectionMethod>(3));
    api->runCallbacks();
    EXPECT_NE(
        lines.take().find("error|Failed to instantiate connection object (unknown connection method '3')"),
        std::string::npos);
    EXPECT_EQ(drain(client), (std::vector<std::string>{"2/-1/4"}));
}

TEST_F(LobbyClientTest, NotClosedWhileTheConnectionStillHoldsEvents) {
    LobbyClient client(*api, annLobby, ConnectionMethod::Relay);
    api->runCallbacks();
    const port::ConnectionHandle annEnd = puppetAcceptsRelay(Ann);
    sim().puppetSend(Ann, annEnd, text("last"));
    // Moves the message into the connection before the disconnect. The connected event, the
    // message and the disconnect are then all still waiting, and they must come out in that order.
    client.process();
    client.disconnect(Event::DisconnectType::Local);
    EXPECT_EQ(client.getStatus(), Status::Disconnected);
    EXPECT_FALSE(client.isClosed());
    EXPECT_EQ(drain(client), (std::vector<std::string>{"1/-1/0", "3/-1/0/last", "2/-1/1"}));
    EXPECT_TRUE(client.isClosed());
}

TEST_F(LobbyClientTest, OnlyOneLobbyTransportPerProcess) {
    auto client = std::make_unique<LobbyClient>(*api, annLobby, ConnectionMethod::Relay);
    // Counted after the first client's join. The refused constructors must throw before they ask
    // Steam for anything, so this count stays and no lobby is created.
    const int joins = sim().callCount("JoinLobby");
    EXPECT_THROW(LobbyServer(*api, LobbyServer::Visibility::Public, 4, ConnectionMethod::Both), Error);
    EXPECT_THROW(LobbyClient(*api, annLobby, ConnectionMethod::Relay), Error);
    EXPECT_EQ(sim().callCount("JoinLobby"), joins);
    EXPECT_EQ(sim().callCount("CreateLobby"), 0);
    // Destroying the client frees the place for the server made next.
    client.reset();
    LobbyServer server(*api, LobbyServer::Visibility::Public, 4, ConnectionMethod::Both);
    EXPECT_EQ(sim().callCount("CreateLobby"), 1);
}
