/*
 * Checks that connecting by host name leaves the caller free while the name is looked up, and that
 * a connection can be dropped at any point of the lookup. A resolver that blocks until the test
 * releases it stands in for the system's, so each test decides when the lookup ends. The tests
 * through Lua reach it by way of the bridge, the others by a client built directly. A held lookup
 * must be released before anything waits for it to finish, and the resolver must outlive it.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/udp/ResolvingUDPClient.h"
#include "scripting/bridges/network/NetworkBridgeFixture.h"
#include "support/LogCapture.h"

namespace {

// A resolver that answers only when the test releases it, counting its calls.
class HeldResolver {
public:
    // The returned function captures this object, so the object must outlive every copy of the
    // function.
    qor::net::HostResolver function() {
        return [this](const std::string& host) {
            std::unique_lock lock(mutex);
            ++calls;
            lastHost = host;
            // The answer stays set once given, so a lookup that starts after release() returns
            // without waiting.
            released.wait(lock, [this] { return answer.has_value(); });
            returned = true;
            return *answer;
        };
    }
    void release(sf::IpAddress address) {
        {
            std::lock_guard lock(mutex);
            answer = address;
        }
        released.notify_all();
    }
    int callCount() {
        std::lock_guard lock(mutex);
        return calls;
    }

    // Atomic because the test reads it without taking the mutex.
    std::atomic<bool> returned{false};
    std::string lastHost;

private:
    std::mutex mutex;
    std::condition_variable released;
    std::optional<sf::IpAddress> answer;
    int calls = 0;
};

// The resolver must outlive the bridge that holds its function and every lookup that calls it.
struct ResolverHolder {
    // Releasing comes first: finishDropped() would otherwise spend its five seconds on a lookup
    // that is still held.
    ~ResolverHolder() {
        resolver.release(sf::IpAddress::None);
        qor::net::HostLookup::finishDropped(std::chrono::seconds(5));
    }
    HeldResolver resolver;
};

// ResolverHolder is the first base, so it is built before the bridge takes the resolver's function
// and destroyed after the bridge is gone.
class HostResolutionTest : protected ResolverHolder, public bridgetest::NetworkBridgeTest {
protected:
    HostResolutionTest() : NetworkBridgeTest(resolver.function()) {}
    // Runs before the bases are torn down, so no lookup is still held when the bridge and its
    // managers go.
    ~HostResolutionTest() override { resolver.release(sf::IpAddress::None); }
};

TEST_F(HostResolutionTest, NameIsResolvedAwayFromTheCallerAndAnUnknownNameEndsWithAnErrorDisconnect) {
    testsupport::LogCapture lines{{"UDPClientConnection"}, testsupport::LogCapture::LoggersLevel};
    EXPECT_EQ(eval<int>("c = client.connectUDP('nowhere.invalid', 7777, 'x') return c"), 0);
    EXPECT_TRUE(eval<bool>("return client.isConnecting(c) and client.poll(c) == nil"));
    tick();
    EXPECT_TRUE(eval<bool>("return client.isConnecting(c)"));

    resolver.release(sf::IpAddress::None);
    lua::Ref event = tickUntil("return client.poll(c)");
    // Reads as type 2, disconnectType 4, an empty message and three keys.
    EXPECT_EQ(
        luatest::eval<std::string>(
            L(), "local e = ... return e.type .. e.disconnectType .. '[' .. e.message .. ']' .. keys(e)",
            event),
        "24[]3");
    EXPECT_TRUE(eval<bool>("return not client.isConnecting(c) and not client.isConnected(c)"));
    EXPECT_NE(lines.take().find("warning|Client connection opened on invalid IP address"), std::string::npos);
    EXPECT_EQ(resolver.lastHost, "nowhere.invalid");
}

TEST_F(HostResolutionTest, ResolvedNameConnects) {
    auto [s, port] = hostServer();
    // Released before the lookup begins, so the name resolves at once.
    resolver.release(sf::IpAddress::LocalHost);
    run("c = client.connectUDP('game.test', " + std::to_string(port) + ", 'named')");
    EXPECT_EQ(tickUntil("return client.poll(c)").get<int>("type"), 1);
    EXPECT_EQ(eval("return server.getClientIdentity(" + std::to_string(s) + ", 0)"), "named");
}

TEST_F(HostResolutionTest, NumericTextNeverAsksTheResolver) {
    for (const char* host : {"127.0.0.1", "0.0.0.0", "255.255.255.255"})
        EXPECT_GE(eval<int>(std::string("return client.connectUDP('") + host + "', 7777, '')"), 0) << host;
    EXPECT_EQ(resolver.callCount(), 0);
}

TEST(ResolvingUDPClientTest, DestructionDuringALookupReturnsAtOnceAndTheLookupEndsByItself) {
    HeldResolver resolver;
    auto client = std::make_unique<qor::net::ResolvingUDPClient>("slow.test", 7777, "", resolver.function());
    while (resolver.callCount() == 0) std::this_thread::yield();
    std::atomic<bool> destroyed{false};
    // Destroying on a second thread turns a destructor that waits for the lookup into a failed
    // expectation instead of a hang.
    std::thread destroyer([&] {
        client.reset();
        destroyed = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!destroyed && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Noted before the release, since afterwards even a waiting destructor would finish.
    const bool destroyedWhileHeld = destroyed;
    resolver.release(sf::IpAddress::None);
    destroyer.join();
    EXPECT_TRUE(destroyedWhileHeld);
    EXPECT_TRUE(qor::net::HostLookup::finishDropped(std::chrono::seconds(5)));
    EXPECT_TRUE(resolver.returned);
}

TEST(ResolvingUDPClientTest, DisconnectWhileResolvingQueuesOneEventAndNeverConnects) {
    ResolverHolder holder;  // outlives the lookup, which may still be returning when the client goes
    HeldResolver& resolver = holder.resolver;
    qor::net::ResolvingUDPClient client("slow.test", 7777, "", resolver.function());
    client.disconnect(qor::net::Event::DisconnectType::Local);
    client.disconnect(qor::net::Event::DisconnectType::Local);
    // The lookup now yields a usable address, yet the client must stay closed.
    resolver.release(sf::IpAddress::LocalHost);
    qor::net::Event event;
    ASSERT_TRUE(client.pollEvent(event));
    EXPECT_EQ(event.disconnectType, qor::net::Event::DisconnectType::Local);
    EXPECT_FALSE(client.pollEvent(event));
    EXPECT_TRUE(client.isClosed());
    EXPECT_EQ(client.getStatus(), qor::net::Status::Disconnected);
}

}  // namespace
