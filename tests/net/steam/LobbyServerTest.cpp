/*
 * Runs a lobby server with clients that come over peer-to-peer and over relay. The fixture creates
 * a public lobby and waits for it; puppets then join and connect, and the tests read the server's
 * events after process(). Only members of the lobby are let in, each player has at most one
 * connection, and client IDs count up from 0 without being given out again. A client that has
 * disconnected keeps its record until process() has run, so its last event still carries its ID.
 * The failure of lobby creation has a fixture of its own.
 */
#include <algorithm>

#include "net/steam/LobbyFixture.h"
#include "net/steam/LobbyServer.h"

using namespace steamtest;
using qor::net::Event;
using qor::net::MessageMode;
using qor::net::Packet;
using qor::net::Status;
using qor::net::steam::LobbyServer;
using qor::steam::ConnectionMethod;
namespace port = qor::steam::port;

namespace {

class LobbyServerTest : public LobbyTest {
protected:
    LobbyServerTest()
        : server(std::make_unique<LobbyServer>(*api, LobbyServer::Visibility::Public, 4,
                                               ConnectionMethod::Both)) {
        // The lobby ID comes with Steam's answer to the creation, so it can be read only after a
        // pass of callbacks.
        api->runCallbacks();
        lobby = server->getLobbyID();
    }

    // The puppet joins the lobby (when asked) and connects over peer-to-peer.
    void connectP2P(std::uint64_t puppet, bool join = true) {
        // Joining has to come before connecting, since the server turns away whoever is not a
        // member at that moment.
        if (join) sim().puppetJoinLobby(puppet, lobby);
        puppetSends(puppet, qor::net::PacketConnect{});
        api->runCallbacks();
    }
    // The puppet joins the lobby (when asked) and connects over relay; answers its end.
    port::ConnectionHandle connectRelay(std::uint64_t puppet, bool join = true) {
        if (join) sim().puppetJoinLobby(puppet, lobby);
        const port::ConnectionHandle handle = sim().puppetConnect(puppet, Local, 0);
        api->runCallbacks();
        // The first pass brings the connection request to the server, the second the change of
        // state that follows its acceptance.
        api->runCallbacks();
        return handle;
    }
    std::vector<std::string> processAndDrain() {
        server->process();
        return drain(*server);
    }

    // As a member of the derived fixture the server is destroyed before the api in the base class,
    // on which it was built.
    std::unique_ptr<LobbyServer> server;
    std::uint64_t lobby = 0;
};

}  // namespace

TEST_F(LobbyServerTest, AcceptsMembersOnlyOverBothMethods) {
    ASSERT_NE(lobby, 0u);
    connectP2P(Stranger, false);
    const port::ConnectionHandle strangerEnd = connectRelay(Cy, false);
    // Neither outsider gets a client record. Cy's relay connection is closed, and Stranger is not
    // even sent a Connect in return.
    EXPECT_TRUE(server->getConnectedClients().empty());
    EXPECT_EQ(sim().puppetSend(Cy, strangerEnd, text("x")), port::NetResult::NoConnection);
    EXPECT_EQ(packetsTo(Stranger), std::vector<Packet>{});

    connectP2P(Ann);
    const port::ConnectionHandle boEnd = connectRelay(Bo);
    EXPECT_EQ(server->getConnectedClients().size(), 2u);
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketConnect{}}));
    std::vector<std::string> connects = processAndDrain();
    std::sort(connects.begin(), connects.end());  // table order is unspecified
    EXPECT_EQ(connects, (std::vector<std::string>{"1/0/0", "1/1/0"}));
    // IDs follow the order of connecting: Ann has 0 and Bo has 1, as the two messages below
    // confirm.
    EXPECT_TRUE(server->isClientConnected(0));
    EXPECT_TRUE(server->isClientConnected(1));

    server->sendMessage(0, text("p2p"), MessageMode::Reliable);
    server->sendMessage(1, text("sdr"), MessageMode::Reliable);
    // No client has ID 7; the message is dropped and neither Ann nor Bo receives it.
    server->sendMessage(7, text("nobody"), MessageMode::Reliable);
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketMessage{text("p2p")}}));
    EXPECT_EQ(sim().puppetReceive(Bo, boEnd), (std::vector<std::vector<char>>{text("sdr")}));
}

TEST_F(LobbyServerTest, ClientIDsSkipReservedOnesAndEventsArePerClient) {
    connectP2P(Ann);
    // Ann holds 0, so 1 is reserved and Bo, who connects next, gets 2.
    EXPECT_EQ(server->reserveClientID(), 1);
    const port::ConnectionHandle boEnd = connectRelay(Bo);
    EXPECT_EQ(server->getClientIdentity(2), std::to_string(Bo));
    puppetSends(Ann, qor::net::PacketMessage{text("a1")});
    sim().puppetSend(Bo, boEnd, text("b1"));
    puppetSends(Ann, qor::net::PacketMessage{text("a2")});
    sim().puppetSend(Bo, boEnd, text("b2"));
    api->runCallbacks();
    std::vector<std::string> events = processAndDrain();
    std::vector<std::string> ann, bo;
    // The third character of a line is the client ID, as in "3/0/0/a1". This holds only while the
    // IDs have one digit.
    for (const auto& line : events) (line[2] == '0' ? ann : bo).push_back(line);
    EXPECT_EQ(ann, (std::vector<std::string>{"1/0/0", "3/0/0/a1", "3/0/0/a2"}));
    EXPECT_EQ(bo, (std::vector<std::string>{"1/2/0", "3/2/0/b1", "3/2/0/b2"}));
    // Grouped: one client's events, then the other's.
    int changes = 0;
    // Counts how often neighbouring events belong to different clients. The messages were sent as
    // a1, b1, a2, b2, yet six grouped events change client only once.
    for (std::size_t i = 1; i < events.size(); ++i) changes += events[i][2] != events[i - 1][2];
    EXPECT_EQ(changes, 1);
}

TEST_F(LobbyServerTest, AMemberWhoLeavesIsDisconnectedThenRemoved) {
    connectP2P(Ann);
    processAndDrain();
    // Leaving the lobby is enough to end the connection, without a Disconnect packet from Ann. The
    // event has reason 2, the same as a disconnect by the peer.
    sim().puppetLeaveLobby(Ann, lobby);
    api->runCallbacks();
    EXPECT_EQ(processAndDrain(), (std::vector<std::string>{"2/0/2"}));
    EXPECT_TRUE(server->getConnectedClients().empty());
    EXPECT_EQ(server->lookUpClientBySteamID(Ann), -1);
    // Joining again gives a new ID.
    sim().closeP2PSessionWithUser(Ann);
    connectP2P(Ann);
    // Ann's record with ID 0 is gone, and her new connection counts on from there.
    EXPECT_EQ(server->getConnectedClients(), std::vector<int>{1});
}

TEST_F(LobbyServerTest, DisconnectClientSendsDisconnectAndRemovesAfterProcess) {
    connectP2P(Ann);
    processAndDrain();
    // Empties Ann's queue of the handshake, so that the next check sees the Disconnect alone.
    packetsTo(Ann);
    server->disconnectClient(0);
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketDisconnect{}}));
    // The packet is already sent, but the record stays until process() so that the event below can
    // still name client 0.
    EXPECT_EQ(server->getConnectedClients(), std::vector<int>{0});
    EXPECT_EQ(processAndDrain(), (std::vector<std::string>{"2/0/1"}));
    EXPECT_TRUE(server->getConnectedClients().empty());
}

TEST_F(LobbyServerTest, NamesAndIdentities) {
    connectP2P(Ann);
    EXPECT_EQ(server->getClientName(0), "Ann");
    EXPECT_EQ(server->getClientIdentity(0), std::to_string(Ann));
    // Unknown IDs give neutral answers, an empty string, zero or false, and callers need not check
    // first.
    EXPECT_EQ(server->getClientName(5), "");
    EXPECT_EQ(server->getClientIdentity(5), "");
    EXPECT_EQ(server->getClientLatency(5), sf::Time::Zero);
    EXPECT_FALSE(server->isMessageModeSupported(5, MessageMode::Reliable));
    EXPECT_TRUE(server->isMessageModeSupported(0, MessageMode::Reliable));
    // A rename of someone without a record changes nothing.
    server->fillUserName(Bo);
    EXPECT_EQ(server->lookUpClientBySteamID(Bo), -1);
    // Flushing IDs without a client must simply return; there is no result to compare.
    server->flush(-1);
    server->flush(9);
}

TEST_F(LobbyServerTest, PersonaNamesAreLoggedEscapedAndKeptAsTheyAre) {
    constexpr std::uint64_t Dee = 76561198000000005ull;
    // The name holds a backslash, a newline followed by text that looks like a log entry, an
    // escape character and two bytes above 127.
    const std::string name = "D\\e\n[critical] forged\x1b[2J\xc3\xa9";
    qor::steam::sim::ScenarioUser dee;
    dee.steamID = Dee;
    dee.personaName = name;
    sim().addUser(dee, false);
    testsupport::LogCapture lines{{"LobbyServer"}, testsupport::LogCapture::LoggersLevel};
    auto spd = Logger("LobbyServer").getSpdLogger();
    const auto previousLevel = spd->level();
    // The line with the username is logged at trace level. The level is lowered only for the
    // connect and then put back, because the logger is shared with other tests.
    spd->set_level(spdlog::level::trace);
    connectP2P(Dee);
    spd->set_level(previousLevel);
    EXPECT_EQ(server->getClientName(0), name);
    const std::string text = lines.take();
    // In the log the backslash is doubled and the other special bytes become text: the newline
    // turns into \x0a, so the name cannot begin a log line of its own. getClientName still returns
    // the name unchanged.
    EXPECT_NE(text.find("trace|Received username 'D\\\\e\\x0a[critical] forged\\x1b[2J\\xc3\\xa9' for '" +
                        std::to_string(Dee) + "'\n"),
              std::string::npos)
        << text;
}

TEST_F(LobbyServerTest, ASecondConnectionOfAPlayerIsRefused) {
    testsupport::LogCapture lines{{"LobbyServer"}, testsupport::LogCapture::LoggersLevel};
    connectP2P(Ann);
    // Ann is already a member, so she does not join again. She is refused because of her existing
    // client record, although the method is a different one.
    connectRelay(Ann, false);
    EXPECT_EQ(server->getConnectedClients(), std::vector<int>{0});
    EXPECT_NE(lines.take().find("is trying to connect via 'SDR', but is already connected via 'P2P'"),
              std::string::npos);
}

TEST_F(LobbyServerTest, ARepeatedSessionRequestKeepsTheMembersSession) {
    connectP2P(Ann);
    processAndDrain();
    testsupport::LogCapture lines{{"LobbyServer"}, testsupport::LogCapture::LoggersLevel};
    for (int tick = 0; tick < 3; ++tick) {
        // Ann is connected when the request comes again. It is refused with the usual warning, but
        // closing the session as part of that would cut off her working connection; her message
        // after it must therefore still arrive, in each of the three rounds.
        sim().queueForLocalUser(port::P2PSessionRequest_t{Ann});
        api->runCallbacks();
        puppetSends(Ann, qor::net::PacketMessage{text("m" + std::to_string(tick))});
        api->runCallbacks();
        EXPECT_EQ(processAndDrain(), std::vector<std::string>{"3/0/0/m" + std::to_string(tick)}) << tick;
    }
    EXPECT_EQ(sim().callCount("CloseP2PSessionWithUser"), 0);
    EXPECT_EQ(server->getConnectedClients(), std::vector<int>{0});
    EXPECT_TRUE(server->isClientConnected(0));
    EXPECT_NE(lines.take().find("is trying to connect via 'P2P', but is already connected via 'P2P'"),
              std::string::npos);
}

TEST_F(LobbyServerTest, DestructionDisconnectsEveryoneAndClosesTheLobby) {
    connectP2P(Ann);
    const port::ConnectionHandle boEnd = connectRelay(Bo);
    processAndDrain();
    // Clears the handshake packets, so that only what the destructor sends is left to compare.
    packetsTo(Ann);
    testsupport::LogCapture lines{{"LobbyServer"}, testsupport::LogCapture::LoggersLevel};
    server.reset();
    const std::string text = lines.take();
    const auto closing = text.find("debug|Closing lobby...");
    const auto clients = text.find("debug|Disconnecting clients...");
    const auto complete = text.find("debug|Lobby shutdown complete.");
    EXPECT_LT(closing, clients);
    EXPECT_LT(clients, complete);
    // Together with the two comparisons above this proves that all three lines were logged: npos
    // is the largest value, so a missing earlier line would break the order.
    EXPECT_NE(complete, std::string::npos);
    EXPECT_EQ(packetsTo(Ann), (std::vector<Packet>{qor::net::PacketDisconnect{}}));
    EXPECT_EQ(sim().puppetSend(Bo, boEnd, {'x'}), port::NetResult::NoConnection);
    // The server takes only itself out of the lobby; Ann and Bo remain members.
    EXPECT_EQ(sim().getLobbyMembers(lobby), (std::vector<std::uint64_t>{Ann, Bo}));
}

TEST(LobbyServerVisibility, LobbyTypes) {
    // Values outside the four known ones, here 4 and -1, fall back to Private, so a bad setting
    // does not open the lobby to others.
    const std::vector<std::pair<int, port::LobbyType>> cases = {
        {0, port::LobbyType::Private},   {1, port::LobbyType::FriendsOnly}, {2, port::LobbyType::Public},
        {3, port::LobbyType::Invisible}, {4, port::LobbyType::Private},     {-1, port::LobbyType::Private},
    };
    for (const auto& [visibility, type] : cases)
        EXPECT_EQ(LobbyServer::lobbyTypeOf(static_cast<LobbyServer::Visibility>(visibility)), type)
            << visibility;
}

TEST_F(LobbyServerTest, VisibilityChangesReachSteamOnceTheLobbyExists) {
    server->setVisibility(LobbyServer::Visibility::Invisible);
    // The one call comes from this change; creating the lobby passed its type along without
    // calling SetLobbyType.
    EXPECT_EQ(sim().callCount("SetLobbyType"), 1);
    EXPECT_EQ(server->getVisibility(), LobbyServer::Visibility::Invisible);
}

namespace {

// Has no server of its own, because the other fixture creates one before a test could set the
// fault, and a second server beside it would throw.
class FailingLobbyServerTest : public LobbyTest {};

}  // namespace

TEST_F(FailingLobbyServerTest, CreationFailureGivesOneErrorEvent) {
    testsupport::LogCapture lines{{"LobbyServer"}, testsupport::LogCapture::LoggersLevel};
    sim().faults().failedCallResults = true;
    LobbyServer server(*api, LobbyServer::Visibility::Private, 4, ConnectionMethod::Both);
    api->runCallbacks();
    EXPECT_EQ(server.getLobbyID(), 0u);
    EXPECT_EQ(drain(server), (std::vector<std::string>{"4/-1/0"}));
    server.setVisibility(LobbyServer::Visibility::Public);
    // Without a lobby there is nothing to change at Steam, but the server still remembers the
    // value and returns it on the next line.
    EXPECT_EQ(sim().callCount("SetLobbyType"), 0);
    EXPECT_EQ(server.getVisibility(), LobbyServer::Visibility::Public);
    EXPECT_NE(lines.take().find("error|Failed to create lobby"), std::string::npos);
}
