/*
 * Drives the peer-to-peer message dispatcher and the join request handler against the simulated
 * Steam. Puppets queue packets or join requests, one call of runCallbacks makes a pass over them,
 * and the tests then compare what the receivers logged and which Steam calls were made. A receiver
 * is registered for one sender and lasts until its Callback object is replaced, so a test has to
 * hold on to it. Closing a session is only a request to the dispatcher, which carries it out at
 * the end of a pass.
 */
#include "net/steam/JoinRequestHandler.h"
#include "net/steam/SteamFixture.h"

using namespace steamtest;
using qor::steam::Callback;
using qor::steam::JoinRequestHandler;
using qor::steam::P2PMessageDispatcher;

namespace {

class DispatcherTest : public SteamAPITest {
protected:
    DispatcherTest() : api(start()) {
        sim().acceptP2PSessionWithUser(Ann);
        sim().acceptP2PSessionWithUser(Bo);
    }

    // Each delivery as "<receiver>:<sender%100>:<size>".
    Callback receive(std::uint64_t sender, const std::string& name) {
        // The lambda copies sender and name because it runs long after this call has returned;
        // only log is reached through the fixture.
        return api->getP2PMessageDispatcher().addMessageCallback(
            sender, [=, this](const char*, std::uint32_t size) {
                log.push_back(name + ":" + std::to_string(sender % 100) + ":" + std::to_string(size));
            });
    }

    std::unique_ptr<qor::steam::SteamAPI> api;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(DispatcherTest, PacketsReachTheirSendersReceiversInOrder) {
    Callback first = receive(Ann, "first");
    Callback second = receive(Ann, "second");
    Callback bo = receive(Bo, "bo");
    sim().puppetSendP2P(Ann, Local, {});
    // Cy gets a session on the next line but has no receiver, so this packet has to be taken off
    // the queue without being logged.
    sim().puppetSendP2P(Cy, Local, {'x'});
    sim().acceptP2PSessionWithUser(Cy);
    sim().puppetSendP2P(Bo, Local, {'a', 'b'});
    api->runCallbacks();
    // Ann's ID ends in 02 and Bo's in 03. The empty packet is delivered too, with size 0, to both
    // of Ann's receivers in the order they registered.
    EXPECT_EQ(log, (std::vector<std::string>{"first:2:0", "second:2:0", "bo:3:2"}));
    // Nothing stays pending, also not the packet nobody receives.
    std::uint32_t size = 0;
    EXPECT_FALSE(sim().isP2PPacketAvailable(size, 0));

    log.clear();
    // Assigning an empty Callback unregisters the first receiver, while the second one for the
    // same sender goes on.
    first = Callback();
    sim().puppetSendP2P(Ann, Local, {'c'});
    api->runCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"second:2:1"}));
}

TEST_F(DispatcherTest, OversizedPacketsAreDroppedWithAWarning) {
    testsupport::LogCapture warnings{{"P2PMessageDispatcher"}, testsupport::LogCapture::LoggersLevel};
    Callback ann = receive(Ann, "ann");
    // The limit is inclusive: one byte more is dropped, exactly 1048576 bytes arrive. The dropped
    // packet comes first, which shows that the pass goes on after it.
    sim().puppetSendP2P(Ann, Local, std::vector<char>(P2PMessageDispatcher::MaxPacketBytes + 1, 'x'));
    sim().puppetSendP2P(Ann, Local, std::vector<char>(P2PMessageDispatcher::MaxPacketBytes, 'y'));
    api->runCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"ann:2:1048576"}));
    EXPECT_NE(warnings.take().find("larger than 1048576 bytes"), std::string::npos);
}

TEST_F(DispatcherTest, FailedReadEndsThePassAndTheClosesStillHappen) {
    testsupport::LogCapture warnings{{"P2PMessageDispatcher"}, testsupport::LogCapture::LoggersLevel};
    Callback ann = receive(Ann, "ann");
    sim().puppetSendP2P(Ann, Local, {'1'});
    sim().puppetSendP2P(Ann, Local, {'2'});
    // One failing read stops the pass at once, so ReadP2PPacket is called a single time although
    // two packets wait. The simulation keeps both, and the next pass delivers them.
    sim().faults().readFailures = 1;
    api->getP2PMessageDispatcher().closeP2PSession(Bo);
    api->runCallbacks();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sim().callCount("ReadP2PPacket"), 1);
    EXPECT_EQ(sim().callCount("CloseP2PSessionWithUser"), 1);
    EXPECT_NE(warnings.take().find("Failed to read"), std::string::npos);
    api->runCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"ann:2:1", "ann:2:1"}));
}

TEST_F(DispatcherTest, SessionClosesComeAfterThePackets) {
    Callback ann =
        api->getP2PMessageDispatcher().addMessageCallback(Ann, [this](const char* data, std::uint32_t) {
            log.push_back(std::string(1, data[0]));
            // Closing while handling a packet: the rest of the pass still arrives.
            api->getP2PMessageDispatcher().closeP2PSession(Ann);
            api->getP2PMessageDispatcher().closeP2PSession(Ann);
        });
    sim().puppetSendP2P(Ann, Local, {'1'});
    sim().puppetSendP2P(Ann, Local, {'2'});
    api->runCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
    // Two packets with two requests each make four calls: repeated requests for the same user are
    // not merged.
    EXPECT_EQ(sim().callCount("CloseP2PSessionWithUser"), 4);
    sim().puppetSendP2P(Ann, Local, {'3'});
    api->runCallbacks();
    // Ann's session is closed by now, so the third packet does not reach the receiver.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DispatcherTest, ReceiverIdsAreNeverReused) {
    P2PMessageDispatcher dispatcher;
    std::vector<std::string> calls;
    Callback a =
        dispatcher.addMessageCallback(Ann, [&](const char*, std::uint32_t) { calls.push_back("a"); });
    a = Callback();
    // Had ID 0 come back, removing the first receiver again would remove this one.
    Callback b =
        dispatcher.addMessageCallback(Ann, [&](const char*, std::uint32_t) { calls.push_back("b"); });
    Callback c = dispatcher.addMessageCallback(Bo, [&](const char*, std::uint32_t) { calls.push_back("c"); });
    // ID 0 belonged to the receiver removed above, so there is nothing left to remove and b must
    // survive.
    dispatcher.unregisterMessageCallback(Ann, 0);
    // ID 1 is b's, but b is registered for Ann. Asking for it under Bo must remove neither b nor
    // c.
    dispatcher.unregisterMessageCallback(Bo, 1);
    sim().puppetSendP2P(Ann, Local, {'1'});
    sim().puppetSendP2P(Bo, Local, {'1'});
    dispatcher.process();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
}

TEST_F(DispatcherTest, JoinRequestsKeepTheLatestAndPollOnce) {
    testsupport::LogCapture debug{{"JoinRequestHandler"}, testsupport::LogCapture::LoggersLevel};
    JoinRequestHandler handler(*api);
    JoinRequestHandler::Request request;
    EXPECT_FALSE(handler.pollSteamJoinRequest(request));
    sim().raiseLobbyJoinRequest(Ann, LobbyA);
    // Two requests arrive in one pass and the later one wins. Its connect string of 300 letters
    // and a newline is cut to 256 letters.
    sim().raiseRichPresenceJoinRequest(Bo, std::string(300, 'c') + "\n");
    api->runCallbacks();
    ASSERT_TRUE(handler.pollSteamJoinRequest(request));
    EXPECT_EQ(request.type, JoinRequestHandler::Request::RichPresence);
    EXPECT_EQ(request.connectString, std::string(256, 'c'));
    EXPECT_FALSE(handler.pollSteamJoinRequest(request));
    // A poll that finds nothing leaves the caller's request as it was.
    EXPECT_EQ(request.type, JoinRequestHandler::Request::RichPresence);

    sim().raiseRichPresenceJoinRequest(Bo, "+connect \x1b[31m");
    sim().raiseLobbyJoinRequest(Ann, LobbyA);
    api->runCallbacks();
    ASSERT_TRUE(handler.pollSteamJoinRequest(request));
    EXPECT_EQ(request.type, JoinRequestHandler::Request::Lobby);
    EXPECT_EQ(request.lobbyID, LobbyA);
    // The request object still held the 256 letters of the first poll, so a lobby request has to
    // clear the string.
    EXPECT_EQ(request.connectString, "");
    // The replaced rich presence request was logged all the same, with its escape character
    // written out as the text \x1b and not as the raw byte.
    const std::string logged = debug.take();
    EXPECT_NE(logged.find("'+connect \\x1b[31m'"), std::string::npos);
    EXPECT_EQ(logged.find('\x1b'), std::string::npos);
}
