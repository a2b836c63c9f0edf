/*
 * Drives the client and server network functions from Lua over real UDP sockets on the loopback
 * address, and checks the events, handles, log lines and settings that scripts get to see. A
 * typical test hosts a server on a port the system picks, connects a client and then polls both
 * ends. Packets travel on socket threads, so a test that waits for one uses tickUntil(), which
 * runs both managers until the poll answers. Handles are kept in Lua globals such as c and s,
 * which later chunks of the same test reuse.
 */
#include <string>
#include <utility>
#include <vector>

#include "scripting/bridges/network/NetworkBridgeFixture.h"
#include "support/LogCapture.h"

namespace {

using bridgetest::NetworkBridgeTest;

TEST_F(NetworkBridgeTest, ConnectEventsOnBothSidesWithExactlyTheirKeys) {
    auto [s, port] = hostServer();
    run("c = client.connectUDP('127.0.0.1', " + std::to_string(port) + ", 'hero')");
    // The handshake runs on the socket threads and may already be over here.
    EXPECT_TRUE(eval<bool>("return client.isConnecting(c) or client.isConnected(c)"));

    lua::Ref serverEvent = tickUntil("return server.poll(" + std::to_string(s) + ")");
    // Reads as clientID 0, type 1, disconnectType 0, an empty message and four keys. Counting the
    // keys catches a field that should not be there.
    EXPECT_EQ(luatest::eval<std::string>(L(),
                                         "local e = ... return e.clientID .. e.type .. e.disconnectType .. "
                                         "'[' .. e.message .. ']' .. keys(e)",
                                         serverEvent),
              "010[]4");
    lua::Ref clientEvent = tickUntil("return client.poll(c)");
    // The same event without a clientID, hence three keys.
    EXPECT_EQ(
        luatest::eval<std::string>(
            L(), "local e = ... return e.type .. e.disconnectType .. '[' .. e.message .. ']' .. keys(e)",
            clientEvent),
        "10[]3");
    EXPECT_TRUE(eval<bool>("return client.isConnected(c) and not client.isConnecting(c)"));
    run("s = " + std::to_string(s));
    EXPECT_TRUE(eval<bool>("return server.isClientConnected(s, 0)"));
    EXPECT_EQ(eval("return server.getClientIdentity(s, 0)"), "hero");
    EXPECT_EQ(eval("return server.getClientName(s, 0)"), "");
    // The measured time varies, so only its lower bound is checked.
    EXPECT_GE(eval<double>("return client.getLatency(c)"), 0.0);
    EXPECT_GE(eval<double>("return server.getClientLatency(s, 0)"), 0.0);
}

TEST_F(NetworkBridgeTest, MessagesKeepZeroBytesAndMayBeEmptyBothWays) {
    auto [s, port] = hostServer();
    connectClient("c", port, s);
    run("s = " + std::to_string(s));
    // Each message is Lua source text: the first becomes the four bytes a, 0, b, 0. A zero in the
    // middle and one at the end would both be lost if the length were taken from a terminator.
    for (std::string message : {"'a\\0b\\0'", "''"}) {
        run("client.send(c, " + message + ", 0)");
        lua::Ref atServer = tickUntil("return server.poll(s)");
        // The comparison is made inside Lua, against the same literal that was sent, so the bytes
        // are compared as the script sees them.
        EXPECT_TRUE(luatest::eval<bool>(
            L(), "local e = ... return e.type == 3 and e.clientID == 0 and e.message == " + message,
            atServer))
            << message;
        run("server.send(s, 0, " + message + ", 0)");
        lua::Ref atClient = tickUntil("return client.poll(c)");
        EXPECT_TRUE(luatest::eval<bool>(
            L(), "local e = ... return e.type == 3 and e.disconnectType == 0 and e.message == " + message,
            atClient))
            << message;
    }
}

TEST_F(NetworkBridgeTest, LongIdentityReadsBackCutTo255Bytes) {
    auto [s, port] = hostServer();
    // connectClient() also waits for both connect events, so the overlong identity does not stop
    // the connection.
    connectClient("c", port, s, std::string(300, 'x'));
    EXPECT_EQ(eval("return server.getClientIdentity(" + std::to_string(s) + ", 0)"), std::string(255, 'x'));
}

TEST_F(NetworkBridgeTest, ReservedClientIDsAreSkippedByConnectingClients) {
    auto [s, port] = hostServer();
    run("s = " + std::to_string(s));
    // Two reservations take 0 and 1, so the client that connects next gets 2. A reserved ID does
    // not count as connected.
    EXPECT_EQ(eval<int>("return server.reserveClientID(s)"), 0);
    EXPECT_EQ(eval<int>("return server.reserveClientID(s)"), 1);
    run("c = client.connectUDP('127.0.0.1', " + std::to_string(port) + ", '')");
    EXPECT_EQ(tickUntil("return server.poll(s)").get<int>("clientID"), 2);
    EXPECT_TRUE(eval<bool>("return server.isClientConnected(s, 2) and not server.isClientConnected(s, 0)"));
}

TEST_F(NetworkBridgeTest, DisconnectTwiceQueuesOneEventAndThePolledConnectionLeavesItsSlot) {
    auto [s, port] = hostServer();
    connectClient("c", port, s);
    // The second client holds slot 1, so that slot 0 can be seen to empty and fill again beside a
    // slot in use.
    connectClient("other", port, s);
    run("client.disconnect(c) client.disconnect(c)");
    tick();
    // The connection is closed but its event has not been polled, so the tick above must leave it
    // in its slot; otherwise the script could never read the event.
    EXPECT_TRUE(clients.hasConnection(0));
    // Type 2 with disconnectType 1. The next poll answers nil, so the second disconnect added no
    // event.
    EXPECT_EQ(eval("local e = client.poll(c) return e.type .. e.disconnectType .. '[' .. e.message .. ']'"),
              "21[]");
    EXPECT_TRUE(eval<bool>("return client.poll(c) == nil and not client.isConnected(c)"));
    // With the event polled, this tick is the one that clears the slot.
    tick();
    EXPECT_FALSE(clients.hasConnection(0));
    EXPECT_TRUE(clients.hasConnection(1));
    // The new connection takes the freed slot 0, not 2, which would follow the one still in use.
    EXPECT_EQ(eval<int>("return client.connectUDP('127.0.0.1', " + std::to_string(port) + ", '')"), 0);

    lua::Ref atServer = tickUntil("return server.poll(" + std::to_string(s) + ")");
    EXPECT_EQ(atServer.get<int>("type"), 2);
    EXPECT_EQ(atServer.get<int>("clientID"), 0);
}

TEST_F(NetworkBridgeTest, ServerDisconnectsAClient) {
    auto [s, port] = hostServer();
    connectClient("c", port, s);
    run("s = " + std::to_string(s) + " server.disconnectClient(s, 0)");
    // The server's answer changes at once, with no tick in between.
    EXPECT_FALSE(eval<bool>("return server.isClientConnected(s, 0)"));
    lua::Ref atServer = tickUntil("return server.poll(s)");
    // Reads as clientID 0, type 2, disconnectType 1. The side that disconnects sees 1; the client
    // on the other end sees 2 below.
    EXPECT_EQ(luatest::eval<std::string>(L(), "local e = ... return e.clientID .. e.type .. e.disconnectType",
                                         atServer),
              "021");
    EXPECT_EQ(tickUntil("return client.poll(c)").get<int>("disconnectType"), 2);
}

// Ports outside 0 to 65535 as a script may write them, each with the number a log line shows;
// taken modulo 65536, some would name `port`.
std::vector<std::pair<std::string, std::string>> portsOutsideTheRange(unsigned short port) {
    // The first text of a pair is a Lua expression, the second the number as logged. With port
    // 50000, 65536 + 50000 is 115536, which is 50000 again modulo 65536. 65535.5 is refused
    // because it rounds up to 65536, but it is logged as written. The 2^32 sum is done in long
    // long because it does not fit into a 32-bit int.
    return {
        {"65536 + " + std::to_string(port), std::to_string(65536 + port)},
        {"70000", "70000"},
        {"-1", "-1"},
        {"2^32 + " + std::to_string(port), std::to_string(4294967296LL + port)},
        {"65535.5", "65535.5"},
        {"math.huge", "inf"},
    };
}

// A port outside 0 to 65535 hosts nothing (not the port it would be modulo 65536); a port that
// rounds to one inside is that port.
TEST_F(NetworkBridgeTest, PortsOutsideTheirRangeAreRefusedWithAWarning) {
    testsupport::LogCapture lines{{"NetworkServerBridge"}, testsupport::LogCapture::LoggersLevel};
    // The port is free, so an argument wrongly reduced to it would open a server and answer a
    // valid ID instead of -1.
    const unsigned short port = freePort();
    for (const auto& [argument, shown] : portsOutsideTheRange(port)) {
        EXPECT_EQ(eval<int>("return server.hostUDP(" + argument + ")"), -1) << argument;
        EXPECT_EQ(lines.take(), "warning|Refusing to host on UDP port " + shown +
                                    ": a port is a whole number from 0 to 65535\n")
            << argument;
    }
    // The refusals have not used up a server ID.
    EXPECT_FALSE(servers.hasServer(0));

    // Appending .4 gives, say, 50000.4, which rounds down to 50000. The client below then shows
    // that the server really listens there.
    const int s = eval<int>("return server.hostUDP(" + std::to_string(port) + ".4)");
    ASSERT_GE(s, 0);
    EXPECT_EQ(dynamic_cast<qor::net::UDPServer&>(*servers.getServer(s)).getLocalPort(), port);
    run("c = client.connectUDP('127.0.0.1', " + std::to_string(port) + ", '')");
    EXPECT_EQ(tickUntil("return server.poll(" + std::to_string(s) + ")").get<int>("type"), 1);
}

// A client connects to no port outside 0 to 65535 (not the server it would reach modulo 65536):
// it gets no connection, and the script -1 and a warning. A port that rounds to one inside is
// that port.
TEST_F(NetworkBridgeTest, ClientPortsOutsideTheirRangeAreRefusedWithAWarning) {
    // A live server listens on the port, so an argument reduced modulo 65536 would find it and
    // connect.
    auto [s, port] = hostServer();
    testsupport::LogCapture lines{{"NetworkClientBridge"}, testsupport::LogCapture::LoggersLevel};
    for (const auto& [argument, shown] : portsOutsideTheRange(port)) {
        EXPECT_EQ(eval<int>("return client.connectUDP('127.0.0.1', " + argument + ", '')"), -1) << argument;
        EXPECT_EQ(lines.take(), "warning|Refusing to connect to UDP port " + shown +
                                    ": a port is a whole number from 0 to 65535\n")
            << argument;
    }
    EXPECT_FALSE(clients.hasConnection(0));

    // Handle 0 shows that the refused calls left no connection behind.
    EXPECT_EQ(eval<int>("return client.connectUDP('127.0.0.1', " + std::to_string(port) + ".4, '')"), 0);
    EXPECT_EQ(tickUntil("return server.poll(" + std::to_string(s) + ")").get<int>("type"), 1);
}

TEST_F(NetworkBridgeTest, HostingOnPort0LogsThePortTheSystemChose) {
    // The line is written while hosting, so the capture has to start before hostServer().
    testsupport::LogCapture lines{{"UDPServer"}, testsupport::LogCapture::LoggersLevel};
    auto [s, port] = hostServer();
    EXPECT_TRUE(lines.contains("Hosting server on UDP port " + std::to_string(port)));
    EXPECT_NE(port, 0);
}

TEST_F(NetworkBridgeTest, HostingOnABoundPortLogsOneErrorAndAnswersMinusOne) {
    auto [s, port] = hostServer();
    // Started after the first server is up, so the log holds the failed attempt alone.
    testsupport::LogCapture lines{{"NetworkServerBridge"}, testsupport::LogCapture::LoggersLevel};
    EXPECT_EQ(eval<int>("return server.hostUDP(" + std::to_string(port) + ")"), -1);
    // One record: the exception's what text, which ends in its (empty) stack trace.
    const std::string logged = lines.take();
    EXPECT_EQ(logged.rfind("error|Failed to open server on UDP port " + std::to_string(port) + ":", 0), 0u)
        << logged;
    // A record has the form level|text, so a second bar would mean a second record or one inside
    // the text.
    EXPECT_EQ(logged.find("|", logged.find("|") + 1), std::string::npos) << logged;
    EXPECT_TRUE(servers.hasServer(s));
}

// The connections one address may hold come from the configuration when a server is hosted, from
// whichever layer holds them: a JSON number or text (as the command line gives every value). An
// absent entry means 32, an unusable one is a warning and means 32 too.
TEST_F(NetworkBridgeTest, HostedServersTakeTheirPerAddressCapFromTheConfiguration) {
    const std::string key = "qor.game.network.maxClientsPerAddress";
    // Hosts a new server on each call, because the cap is read when a server is hosted and servers
    // already running do not show a later change.
    const auto hostedCap = [&] {
        const int id = hostServer().first;
        return dynamic_cast<qor::net::UDPServer&>(*servers.getServer(id)).getMaxClientsPerAddress();
    };
    testsupport::LogCapture lines{{"NetworkServerBridge"}, testsupport::LogCapture::LoggersLevel};
    EXPECT_EQ(hostedCap(), 32u);
    EXPECT_EQ(lines.take(), "");
    // Each write goes to a layer that overrides the one before, while the lower values stay: 5
    // from the main configuration, then 6 from the user's, then 7 from the command line. The last
    // two are text and are read as numbers.
    game.setMain(key, cfg::makeIntegerValue(5));
    EXPECT_EQ(hostedCap(), 5u);
    game.userConfig->writeValue(key, cfg::makeStringValue("6"));
    EXPECT_EQ(hostedCap(), 6u);
    game.commandLineConfig->writeValue(key, cfg::makeStringValue("7"));
    EXPECT_EQ(hostedCap(), 7u);
    EXPECT_EQ(lines.take(), "");

    // Text must be a whole number from its first to its last character, so '5x' and ' 5' fail, as
    // does a number too large to hold. The Float 5.0 and the Bool fail although the first has a
    // whole value.
    const std::pair<cfg::Value, std::string> unusable[] = {
        {cfg::makeIntegerValue(0), "0"},
        {cfg::makeIntegerValue(-3), "-3"},
        {cfg::makeStringValue("many"), "many"},
        {cfg::makeStringValue("0"), "0"},
        {cfg::makeStringValue("-3"), "-3"},
        {cfg::makeStringValue("5x"), "5x"},
        {cfg::makeStringValue(" 5"), " 5"},
        {cfg::makeStringValue("2.5"), "2.5"},
        {cfg::makeStringValue("99999999999999999999"), "99999999999999999999"},
        {cfg::Value{cfg::Value::Float, "5.0"}, "5.0"},
        {cfg::Value{cfg::Value::Bool, "true"}, "true"},
    };
    for (const auto& [value, text] : unusable) {
        // The lower layers still hold 6 and 5, yet 32 applies: an unusable value in the highest
        // layer does not fall back to the layers beneath it.
        game.commandLineConfig->writeValue(key, value);
        EXPECT_EQ(hostedCap(), 32u) << text;
        EXPECT_EQ(lines.take(), "warning|Ignoring '" + key + "' = '" + text +
                                    "': a whole number of at least 1 is needed; 32 connections per "
                                    "address apply\n")
            << text;
    }
}

// An entry that holds no single value (null, an array, an object in "config.json") is no absent
// entry: it is logged like any other unusable value, and 32 applies.
TEST_F(NetworkBridgeTest, APerAddressCapThatIsNoSingleValueIsLogged) {
    const std::string key = "qor.game.network.maxClientsPerAddress";
    testsupport::LogCapture lines{{"NetworkServerBridge"}, testsupport::LogCapture::LoggersLevel};
    // The first text is the key to write, the second what the warning shows. Writing to key[0]
    // turns the entry into an array, and writing to key.count turns it into an object.
    const std::pair<std::string, std::string> entries[] = {
        {key, "null"},
        {key + "[0]", "[...]"},
        {key + ".count", "{...}"},
    };
    for (const auto& [written, shown] : entries) {
        // Setting the entry to null first clears the array or object of the previous round; for
        // the first row null is itself the case under test.
        game.setMain(key, cfg::Value{});
        if (written != key) game.setMain(written, cfg::makeIntegerValue(4));
        const int id = hostServer().first;
        EXPECT_EQ(dynamic_cast<qor::net::UDPServer&>(*servers.getServer(id)).getMaxClientsPerAddress(), 32u)
            << shown;
        EXPECT_EQ(lines.take(), "warning|Ignoring '" + key + "' = '" + shown +
                                    "': a whole number of at least 1 is needed; 32 connections per "
                                    "address apply\n")
            << shown;
    }
}

TEST_F(NetworkBridgeTest, ClosingTheLastServerGivesItsIDBack) {
    const int first = hostServer().first;
    const int second = hostServer().first;
    // IDs are handed out in sequence, so closing the second server frees the highest one, and the
    // next server gets that same ID.
    EXPECT_EQ(second, first + 1);
    run("server.close(" + std::to_string(second) + ")");
    EXPECT_FALSE(servers.hasServer(second));
    EXPECT_EQ(hostServer().first, second);
}

TEST_F(NetworkBridgeTest, OnlyMode0IsSupportedYetMode1StillDelivers) {
    auto [s, port] = hostServer();
    connectClient("c", port, s);
    run("s = " + std::to_string(s));
    // Mode 1 is reported as unsupported on both ends, yet messages sent with it below still
    // arrive, so the answer is advice and not a precondition for sending.
    EXPECT_EQ(eval("return tostring(client.isMessageModeSupported(c, 0)) .. "
                   "tostring(client.isMessageModeSupported(c, 1))"),
              "truefalse");
    EXPECT_EQ(eval("return tostring(server.isMessageModeSupported(s, 0, 0)) .. "
                   "tostring(server.isMessageModeSupported(s, 0, 1))"),
              "truefalse");
    run("client.send(c, 'up', 1)");
    EXPECT_EQ(tickUntil("return server.poll(s)").get<std::string>("message"), "up");
    run("server.send(s, 0, 'down', 1)");
    EXPECT_EQ(tickUntil("return client.poll(c)").get<std::string>("message"), "down");
}

TEST_F(NetworkBridgeTest, SendingToAClientThatNeverConnectedDoesNothing) {
    auto [s, port] = hostServer();
    // No client ever had ID 7 here. The call must neither raise a Lua error nor leave an event on
    // the server.
    run("server.send(" + std::to_string(s) + ", 7, 'lost', 0)");
    EXPECT_TRUE(eval<bool>("return server.poll(" + std::to_string(s) + ") == nil"));
}

// Every function named by an unknown handle answers its failure value without error.
TEST_F(NetworkBridgeTest, UnknownHandlesAnswerFailureValues) {
    auto [s, port] = hostServer();
    // One live connection and one live server, both with handle 0, so that a call with a wrong
    // handle has something it could damage.
    connectClient("c", port, s);
    // The calls without a result come first and need only pass without error. Each poll is
    // compared with nil inside the table, so it contributes true instead of a hole, and the twelve
    // answers keep their places.
    const char* checks = R"(
        local id = ...
        client.disconnect(id)
        client.send(id, 'x', 0)
        server.close(id)
        server.disconnectClient(id, 0)
        server.send(id, 0, 'x', 0)
        local answers = {
            client.isConnecting(id), client.isConnected(id), client.isMessageModeSupported(id, 0),
            client.poll(id) == nil, client.getLatency(id),
            server.isClientConnected(id, 0), server.isMessageModeSupported(id, 0, 0),
            server.poll(id) == nil, server.getClientLatency(id, 0), server.getClientName(id, 0),
            server.getClientIdentity(id, 0), server.reserveClientID(id)}
        local text = {}
        for i = 1, 12 do text[i] = tostring(answers[i]) end
        return table.concat(text, ',')
    )";
    // -1 is what a failed connect or host returns, so scripts may well pass it on; 1 is the first
    // handle past those in use.
    for (int id : {-1, 1}) {
        // Latencies are 0, a failed reservation is -1, and the two gaps between the last commas
        // are the empty name and identity.
        EXPECT_EQ(luatest::eval<std::string>(L(), checks, id),
                  "false,false,false,true,0,false,false,true,0,,,-1")
            << id;
    }
    // The disconnect and close calls made with unknown handles have not touched the connection or
    // the server that do exist.
    EXPECT_TRUE(clients.hasConnection(0));
    EXPECT_TRUE(servers.hasServer(0));
    EXPECT_TRUE(eval<bool>("return client.isConnected(c)"));
}

}  // namespace
