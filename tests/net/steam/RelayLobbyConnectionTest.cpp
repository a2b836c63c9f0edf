/*
 * Drives relay connections and the listener that hands them out against a simulated Steam, in
 * which a puppet plays the remote player. A test moves the puppet, lets the connection process or
 * the API run its callbacks, then drains the events as text and compares them. Those texts start
 * with 1 for a connect, 2 for a disconnect and 3 for a message. The simulator also counts the
 * Steam calls made, which is how closing handles and releasing messages are checked.
 */
#include "net/steam/LobbyFixture.h"
#include "net/steam/RelayListener.h"

using namespace steamtest;
using qor::net::Event;
using qor::net::MessageMode;
using qor::net::Status;
using qor::net::steam::RelayListener;
using qor::net::steam::RelayLobbyConnection;
namespace port = qor::steam::port;

namespace {

class RelayTest : public LobbyTest {
protected:
    // A connection to Ann, who listens and accepts; answers Ann's end.
    port::ConnectionHandle connectToAnn(RelayLobbyConnection& connection) {
        // Ann has to be listening before the connection is initiated, so that her end exists when
        // she accepts it.
        sim().puppetListen(Ann, 0);
        connection.initiateConnection();
        return puppetAcceptsRelay(Ann);
    }
};

}  // namespace

TEST_F(RelayTest, ConnectsAndMovesMessagesRaw) {
    RelayLobbyConnection connection(*api, Ann);
    EXPECT_EQ(connection.getConnectionTypeName(), "SDR");
    const port::ConnectionHandle annEnd = connectToAnn(connection);
    EXPECT_EQ(connection.getStatus(), Status::Connected);
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"1/-1/0"}));

    // The payload arrives as exactly the bytes given, in both directions, with no header or
    // framing added.
    connection.sendMessage(text("abc"), MessageMode::Reliable);
    EXPECT_EQ(sim().puppetReceive(Ann, annEnd), (std::vector<std::vector<char>>{text("abc")}));
    sim().puppetSend(Ann, annEnd, text("hey"));
    connection.process();
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"3/-1/0/hey"}));
}

// One process call takes at most 256 messages, so a flood cannot hold up the caller. Of 300
// waiting messages the first call yields 256 and the second the remaining 44; none are lost in
// between.
TEST_F(RelayTest, AtMost256MessagesPerProcess) {
    RelayLobbyConnection connection(*api, Ann);
    const port::ConnectionHandle annEnd = connectToAnn(connection);
    drain(connection);
    for (int i = 0; i < 300; ++i) sim().puppetSend(Ann, annEnd, text("m"));
    connection.process();
    EXPECT_EQ(drain(connection).size(), 256u);
    connection.process();
    EXPECT_EQ(drain(connection).size(), 44u);
    // Each received message has to be handed back to Steam once, which makes 300 releases for 300
    // messages.
    EXPECT_EQ(sim().callCount("ReleaseMessage"), 300);
}

TEST_F(RelayTest, StateReports) {
    using S = port::ConnectionState;
    struct Case {
        std::vector<S> states;
        std::vector<std::string> events;
    };
    // Each row lists the states reported in turn and the events they must produce. Intermediate
    // states give nothing, and a repeated Connected gives no second connect. The last number of a
    // disconnect is 2 when the peer closed and 4 for a local problem or the state None. After
    // ClosedByPeer a later Connected is ignored, so the end is final. A state outside the known
    // ones, here -1, gives no event.
    const std::vector<Case> cases = {
        {{S::Connecting, S::FindingRoute}, {}},
        {{S::Connected, S::Connected}, {"1/-1/0"}},
        {{S::Connected, S::ClosedByPeer}, {"1/-1/0", "2/-1/2"}},
        {{S::ProblemDetectedLocally}, {"2/-1/4"}},
        {{S::None}, {"2/-1/4"}},
        {{S::ClosedByPeer, S::Connecting, S::Connected}, {"2/-1/2"}},
        {{static_cast<S>(-1)}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.events.size());
        RelayLobbyConnection connection(*api, Ann);
        // Taking over handle 7 directly lets the reports below be built by hand, without the
        // simulator. They must carry the same handle, as reports for others are ignored.
        connection.acceptConnection(7);
        for (S state : test.states) {
            port::SteamNetConnectionStatusChangedCallback_t report;
            report.connection = 7;
            report.info.state = state;
            connection.handleConnectionStatusChange(report);
        }
        std::vector<std::string> events;
        qor::net::Event event;
        while (connection.pollEvent(event)) events.push_back(describe(event));
        EXPECT_EQ(events, test.events);
    }
}

TEST_F(RelayTest, ReportsForOtherHandlesAreIgnored) {
    // Both connections share one API but the idle one is never initiated, so the reports of Ann's
    // connection must leave it without an event.
    RelayLobbyConnection idle(*api, Bo);
    RelayLobbyConnection connection(*api, Ann);
    connectToAnn(connection);
    EXPECT_EQ(drain(connection).size(), 1u);
    EXPECT_FALSE(idle.hasPendingEvent());
}

// A second disconnect still asks Steam to close the handle, but queues no second event: two
// CloseConnection calls, one "2/-1/1", where the final 1 stands for the local reason.
TEST_F(RelayTest, DisconnectTwiceClosesTwiceWithOneEvent) {
    RelayLobbyConnection connection(*api, Ann);
    connectToAnn(connection);
    drain(connection);
    connection.disconnect(Event::DisconnectType::Local);
    connection.disconnect(Event::DisconnectType::Local);
    EXPECT_EQ(sim().callCount("CloseConnection"), 2);
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"2/-1/1"}));
    EXPECT_TRUE(connection.isClosed());
}

TEST_F(RelayTest, AConnectionSteamDoesNotKnowEndsWithOneErrorAtProcess) {
    // The fault has to be set before the connection is initiated. The status is then Disconnected
    // at once, while processing twice still yields a single error event.
    sim().faults().relayConnectFails = true;
    RelayLobbyConnection connection(*api, Ann);
    connection.initiateConnection();
    EXPECT_EQ(connection.getStatus(), Status::Disconnected);
    connection.process();
    connection.process();
    EXPECT_EQ(drain(connection), (std::vector<std::string>{"2/-1/4"}));
    // Checked after the drain, when no event is left to fetch.
    EXPECT_TRUE(connection.isClosed());
}

namespace {

// Holds a listener with the calls and accepted connections that its callbacks record. The
// callbacks write into this object, so the handles returned for them belong in the test body,
// where they end before these members do.
class ListenerTest : public LobbyTest {
protected:
    ListenerTest() : listener(*api, 0) {}

    qor::steam::Callback recordAndMaybeAccept(const std::string& name, bool accept) {
        // Name and accept are copied because the callback runs long after this function has
        // returned. The returned handle must be kept, since dropping it removes the callback.
        return listener.addIncomingConnectionCallback([=, this](RelayListener::PendingConnection& pending) {
            calls.push_back(name);
            if (accept) accepted.push_back(pending.accept());
        });
    }
    port::ConnectionHandle annConnects() {
        const port::ConnectionHandle handle = sim().puppetConnect(Ann, Local, 0);
        // The request reaches the listener only when the callbacks run, so the recorded calls can
        // be checked once this returns.
        api->runCallbacks();
        return handle;
    }

    RelayListener listener;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<RelayLobbyConnection>> accepted;
};

}  // namespace

// Callbacks are asked in the order they were added until one accepts. The first declines, the
// second accepts, and the third is never asked.
TEST_F(ListenerTest, CallbacksInOrderUntilOneAccepts) {
    testsupport::LogCapture lines{{"RelayListener"}, testsupport::LogCapture::LoggersLevel};
    auto first = recordAndMaybeAccept("decline", false);
    auto second = recordAndMaybeAccept("accept", true);
    auto third = recordAndMaybeAccept("never", true);
    annConnects();
    EXPECT_EQ(calls, (std::vector<std::string>{"decline", "accept"}));
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0]->getSteamID(), Ann);
    // The accepted connection learns of its new state through a further round of callbacks.
    api->runCallbacks();
    EXPECT_EQ(accepted[0]->getStatus(), Status::Connected);
    EXPECT_EQ(lines.take().find("was not handled"), std::string::npos);
}

TEST_F(ListenerTest, UnhandledConnectionsAreClosed) {
    testsupport::LogCapture lines{{"RelayListener"}, testsupport::LogCapture::LoggersLevel};
    auto removed = recordAndMaybeAccept("removed", true);
    // Assigning an empty handle ends the registration, so this callback is not asked although it
    // would have accepted.
    removed = qor::steam::Callback();
    auto declining = recordAndMaybeAccept("decline", false);
    const port::ConnectionHandle annEnd = annConnects();
    EXPECT_EQ(calls, (std::vector<std::string>{"decline"}));
    EXPECT_NE(lines.take().find("debug|Connection request from SteamID '" + std::to_string(Ann) +
                                "' was not handled"),
              std::string::npos);
    // With no taker the listener closes the request itself, and Ann's next send finds no
    // connection.
    EXPECT_EQ(sim().callCount("CloseConnection"), 1);
    EXPECT_EQ(sim().puppetSend(Ann, annEnd, text("x")), port::NetResult::NoConnection);
}

// Handle 0 stands for no connection: nobody is asked, and there is nothing to close.
TEST_F(ListenerTest, HandleZeroIsOfferedToNobody) {
    auto accepting = recordAndMaybeAccept("accept", true);
    listener.handleIncomingConnection(0, Ann);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sim().callCount("CloseConnection"), 0);
}
