/*
 * Checks how the two network managers hand out handles, drop connections or servers, and run their
 * process passes. The fake transports do no networking: they count process calls and note their
 * own destruction in a Record. The fixtures hold the same Records, so a test can still read them
 * after a manager has destroyed the fake. The add helpers compare each new handle with the
 * expected one, which is how the tests see which slots are free.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "host/NetworkClientManager.h"
#include "host/NetworkServerManager.h"

namespace {

using qor::net::Event;
using qor::net::MessageMode;
using qor::net::Status;

// What the fake transports saw, shared so that it outlives them.
struct Record {
    int processed = 0;
    bool destroyed = false;
};

// Tests steer this fake through closed and throwOnProcess after the manager has taken it over. The
// remaining overrides return fixed answers, as the base class needs them to be defined.
class FakeClient : public qor::net::AbstractClient {
public:
    explicit FakeClient(std::shared_ptr<Record> record) : record(std::move(record)) {}
    ~FakeClient() override { record->destroyed = true; }

    void process() override {
        // Counted before the throw, so a call that fails is counted too.
        ++record->processed;
        if (throwOnProcess) throw std::runtime_error("process failed");
    }
    bool pollEvent(Event&) override { return false; }
    bool isClosed() const override { return closed; }
    void sendMessage(std::vector<char>, MessageMode) override {}
    void disconnect(Event::DisconnectType) override { closed = true; }
    Status getStatus() const override { return Status::Connected; }
    sf::Time getLatency() const override { return sf::Time::Zero; }
    bool isMessageModeSupported(MessageMode) const override { return true; }

    bool closed = false;
    bool throwOnProcess = false;
    std::shared_ptr<Record> record;
};

class FakeServer : public qor::net::AbstractServer {
public:
    explicit FakeServer(std::shared_ptr<Record> record) : record(std::move(record)) {}
    ~FakeServer() override { record->destroyed = true; }

    void process() override { ++record->processed; }
    bool pollEvent(Event&) override { return false; }
    void sendMessage(int, std::vector<char>, MessageMode) override {}
    std::vector<int> getConnectedClients() const override { return {}; }
    bool isClientConnected(int) const override { return false; }
    sf::Time getClientLatency(int) const override { return sf::Time::Zero; }
    void disconnectClient(int) override {}
    int reserveClientID() override { return 0; }
    bool isMessageModeSupported(int, MessageMode) const override { return true; }

    std::shared_ptr<Record> record;
};

class ClientManagerTest : public ::testing::Test {
protected:
    // The reference is taken before the pointer moves into the manager, and it is good only until
    // the manager drops that connection. The check is an EXPECT because gtest's ASSERT macros need
    // a function that returns void.
    FakeClient& add(int expectedHandle) {
        records.push_back(std::make_shared<Record>());
        auto client = std::make_unique<FakeClient>(records.back());
        FakeClient& raw = *client;
        EXPECT_EQ(manager.connect(std::move(client)), expectedHandle);
        return raw;
    }

    // Indexed by the order of adding, not by handle: once a slot is reused, the two differ.
    std::vector<std::shared_ptr<Record>> records;
    qor::NetworkClientManager manager;
};

TEST_F(ClientManagerTest, HandlesOutsideTheTableAreInvalid) {
    add(0);
    add(1);
    // With handles 0 and 1 in use, 2 is the first one past the end.
    for (int handle : {-1, 2, 1000}) EXPECT_FALSE(manager.hasConnection(handle)) << handle;
    EXPECT_TRUE(manager.hasConnection(1));
}

TEST_F(ClientManagerTest, ClosedConnectionLeavesItsSlotAndNoOtherHandleMoves) {
    FakeClient& first = add(0);
    FakeClient& second = add(1);
    FakeClient& third = add(2);
    first.closed = true;
    // The pass destroys the closed client, so first must not be used after this line; its Record
    // can be.
    manager.process();
    EXPECT_FALSE(manager.hasConnection(0));
    EXPECT_TRUE(records[0]->destroyed);
    // Comparing addresses shows that handles 1 and 2 still lead to the same objects and did not
    // move down.
    EXPECT_EQ(manager.getConnection(1), &second);
    EXPECT_EQ(manager.getConnection(2), &third);
    // The freed slot is used before a new handle 3 would be given out.
    add(0);
}

TEST_F(ClientManagerTest, TwoClosedInOnePassAreReusedInOrder) {
    add(0).closed = true;
    add(1).closed = true;
    add(2);
    manager.process();
    EXPECT_FALSE(manager.hasConnection(0));
    EXPECT_FALSE(manager.hasConnection(1));
    // Dropping the two connections before it does not make the pass skip the third.
    EXPECT_EQ(records[2]->processed, 1);
    // The lowest free slot goes first. Handle 2 is still taken, so the third client gets 3.
    add(0);
    add(1);
    add(3);
}

TEST_F(ClientManagerTest, ExceptionEndsThePassAtThatConnection) {
    add(0);
    FakeClient& failing = add(1);
    add(2);
    failing.throwOnProcess = true;
    // Closed as well, to show that the exception also keeps this connection from being dropped:
    // handle 1 is still valid afterwards.
    failing.closed = true;
    EXPECT_THROW(manager.process(), std::runtime_error);
    EXPECT_EQ(records[0]->processed, 1);
    // The exception leaves process at the second client, so the third gets no turn in this pass.
    EXPECT_EQ(records[2]->processed, 0);
    EXPECT_TRUE(manager.hasConnection(1));
}

TEST_F(ClientManagerTest, ResetDestroysEveryConnectionAndHandlesStartAgain) {
    add(0);
    add(1).closed = true;
    add(2);
    // Leaves a hole at slot 1, so that reset has to cope with an empty slot between two used ones.
    manager.process();
    manager.reset();
    for (const auto& record : records) EXPECT_TRUE(record->destroyed);
    EXPECT_FALSE(manager.hasConnection(0));
    add(0);
}

class ServerManagerTest : public ::testing::Test {
protected:
    void add(int expectedHandle) {
        // The fixture keeps one owner of the Record and the fake gets the other.
        records.push_back(std::make_shared<Record>());
        EXPECT_EQ(manager.hostServer(std::make_unique<FakeServer>(records.back())), expectedHandle);
    }
    void addThree() {
        add(0);
        add(1);
        add(2);
    }

    std::vector<std::shared_ptr<Record>> records;
    qor::NetworkServerManager manager;
};

TEST_F(ServerManagerTest, HandlesOutsideTheTableAreInvalid) {
    add(0);
    for (int handle : {-1, 1}) EXPECT_FALSE(manager.hasServer(handle)) << handle;
}

TEST_F(ServerManagerTest, ClosingAMiddleServerLeavesAHoleThatIsReused) {
    addThree();
    // A server goes at once when it is closed by handle; no process pass is needed.
    manager.closeServer(1);
    EXPECT_TRUE(records[1]->destroyed);
    EXPECT_FALSE(manager.hasServer(1));
    EXPECT_TRUE(manager.hasServer(2));
    add(1);
}

TEST_F(ServerManagerTest, ClosingTheLastServerDropsTrailingEmptySlots) {
    addThree();
    manager.closeServer(1);
    // Slot 1 was already empty when slot 2 went, so the next two servers get 1 and then 2.
    manager.closeServer(2);
    EXPECT_FALSE(manager.hasServer(2));
    add(1);
    add(2);
}

TEST_F(ServerManagerTest, ClosingTwiceOrAnUnknownHandleDoesNothing) {
    addThree();
    manager.closeServer(1);
    // 1 is an empty slot by now, while -1 and 3 lie outside the table on either side.
    for (int handle : {1, -1, 3}) manager.closeServer(handle);
    EXPECT_FALSE(records[0]->destroyed);
    EXPECT_FALSE(records[2]->destroyed);
    add(1);
}

TEST_F(ServerManagerTest, ResetWithAHoleDestroysAllAndStartsAtZero) {
    addThree();
    manager.closeServer(1);
    manager.reset();
    EXPECT_TRUE(records[0]->destroyed);
    EXPECT_TRUE(records[2]->destroyed);
    add(0);
}

TEST_F(ServerManagerTest, EveryServerIsProcessedEachPassUntilClosed) {
    addThree();
    manager.process();
    manager.closeServer(1);
    // The second pass meets the hole at slot 1 and still reaches server 2, so the counts end as 2,
    // 1 and 2.
    manager.process();
    EXPECT_EQ(records[0]->processed, 2);
    EXPECT_EQ(records[1]->processed, 1);
    EXPECT_EQ(records[2]->processed, 2);
}

// A server whose work hosts another server: the pass reaches the new one too.
class HostingServer : public FakeServer {
public:
    // The manager that owns this server is kept by reference, so it has to outlive the server.
    HostingServer(std::shared_ptr<Record> record, qor::NetworkServerManager& manager,
                  std::shared_ptr<Record> hostedRecord)
        : FakeServer(std::move(record)), manager(manager), hostedRecord(std::move(hostedRecord)) {}
    void process() override {
        FakeServer::process();
        // Hosts once only. The new server is added while the manager is in the middle of its own
        // pass.
        if (hostedRecord->processed == 0 && !hosted) {
            hosted = true;
            manager.hostServer(std::make_unique<FakeServer>(hostedRecord));
        }
    }
    qor::NetworkServerManager& manager;
    std::shared_ptr<Record> hostedRecord;
    bool hosted = false;
};

TEST_F(ServerManagerTest, PassReadsTheCountAgainAfterEveryCall) {
    auto hostedRecord = std::make_shared<Record>();
    records.push_back(std::make_shared<Record>());
    manager.hostServer(std::make_unique<HostingServer>(records.back(), manager, hostedRecord));
    // One pass is enough: server 0 adds the new server in slot 1, and the pass goes on to it. Had
    // the count been read once at the start, it would be 1 and the new server would stay at 0
    // calls.
    manager.process();
    EXPECT_EQ(hostedRecord->processed, 1);
}

}  // namespace
