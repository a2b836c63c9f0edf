/*
 * Tests how the client and server managers hand out slot numbers as handles, process what is in
 * the slots and destroy it. Fake connections write their process and destroy calls into a shared
 * journal, so a test can compare the exact order of events. The managers own the fakes, while the
 * fixtures keep plain pointers for changing a fake's behaviour from outside. Freed slots are
 * reused from the lowest, and handles still in use don't move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "game/NetworkClientManager.h"
#include "game/NetworkServerManager.h"

namespace qor {
namespace {

// What the fakes did, in order: "process 1", "destroy 2", ...
using Journal = std::vector<std::string>;

// Holds the journal by reference and writes to it in its destructor, so the journal must outlive
// the manager that owns the fake.
class FakeClient : public net::AbstractClient {
public:
    FakeClient(int id, Journal& journal) : id(id), journal(journal) {}
    ~FakeClient() override { journal.push_back("destroy " + std::to_string(id)); }

    void process() override {
        // Written before the throw, so a failing call still shows in the journal.
        journal.push_back("process " + std::to_string(id));
        if (failing) throw std::runtime_error("process failed");
    }
    bool pollEvent(net::Event&) override { return false; }
    bool isClosed() const override { return closed; }
    void sendMessage(std::vector<char>, net::MessageMode) override {}
    void disconnect(net::Event::DisconnectType) override {}
    net::Status getStatus() const override { return net::Status::Connected; }
    sf::Time getLatency() const override { return sf::Time::Zero; }
    bool isMessageModeSupported(net::MessageMode) const override { return true; }

    // Set by a test to have the manager drop this client during its next pass.
    bool closed = false;
    bool failing = false;

private:
    int id;
    Journal& journal;
};

class FakeServer : public net::AbstractServer {
public:
    FakeServer(int id, Journal& journal) : id(id), journal(journal) {}
    ~FakeServer() override { journal.push_back("destroy " + std::to_string(id)); }

    void process() override {
        journal.push_back("process " + std::to_string(id));
        if (onProcess) onProcess();
    }
    bool pollEvent(net::Event&) override { return false; }
    void sendMessage(int, std::vector<char>, net::MessageMode) override {}
    std::vector<int> getConnectedClients() const override { return {}; }
    bool isClientConnected(int) const override { return false; }
    sf::Time getClientLatency(int) const override { return sf::Time::Zero; }
    void disconnectClient(int) override {}
    int reserveClientID() override { return 0; }
    bool isMessageModeSupported(int, net::MessageMode) const override { return true; }

    // Runs inside process, after the journal entry, so a test can change the manager in the middle
    // of a pass.
    std::function<void()> onProcess;

private:
    int id;
    Journal& journal;
};

// Members are destroyed in reverse order, so the journal stands before the manager whose fakes
// still write to it.
struct ClientFixture {
    Journal journal;
    NetworkClientManager manager;
    // Not owning: a pointer here is dead once the manager has destroyed its client.
    std::vector<FakeClient*> clients;

    int connect() {
        // The id counts the clients made so far. It equals the handle until a slot is reused:
        // after three connections and one freed slot 0, the next client has id 3 and handle 0.
        auto client = std::make_unique<FakeClient>(static_cast<int>(clients.size()), journal);
        clients.push_back(client.get());
        return manager.connect(std::move(client));
    }
};

// Same order of members and same numbering as in ClientFixture.
struct ServerFixture {
    Journal journal;
    NetworkServerManager manager;
    std::vector<FakeServer*> servers;

    int host() {
        auto server = std::make_unique<FakeServer>(static_cast<int>(servers.size()), journal);
        servers.push_back(server.get());
        return manager.hostServer(std::move(server));
    }
};

TEST(NetworkClientManagerTest, ClosedConnectionsLeaveTheirSlotsAndNoOtherHandleMoves) {
    ClientFixture f;
    ASSERT_EQ(f.connect(), 0);
    ASSERT_EQ(f.connect(), 1);
    ASSERT_EQ(f.connect(), 2);
    for (int handle : {-1, 3}) EXPECT_FALSE(f.manager.hasConnection(handle)) << handle;

    f.clients[0]->closed = true;
    f.manager.process();
    // The closed client is processed once more and destroyed before the next one gets its turn,
    // not at the end of the pass.
    EXPECT_EQ(f.journal, (Journal{"process 0", "destroy 0", "process 1", "process 2"}));
    EXPECT_FALSE(f.manager.hasConnection(0));
    EXPECT_EQ(f.manager.getConnection(1), f.clients[1]);
    EXPECT_EQ(f.manager.getConnection(2), f.clients[2]);
    EXPECT_EQ(f.connect(), 0);
}

TEST(NetworkClientManagerTest, TwoClosedInOnePassAreReusedLowestFirst) {
    ClientFixture f;
    f.connect();
    f.connect();
    f.connect();
    f.clients[0]->closed = true;
    f.clients[1]->closed = true;
    f.manager.process();
    EXPECT_FALSE(f.manager.hasConnection(0));
    EXPECT_FALSE(f.manager.hasConnection(1));
    EXPECT_EQ(f.connect(), 0);
    EXPECT_EQ(f.connect(), 1);
    // Slot 2 is still taken, so the third new client goes to the end.
    EXPECT_EQ(f.connect(), 3);
}

TEST(NetworkClientManagerTest, AnExceptionEndsThePassAtThatConnection) {
    ClientFixture f;
    f.connect();
    f.connect();
    f.connect();
    f.clients[1]->failing = true;
    // Also marked closed, to show that the exception comes before the removal: the client keeps
    // its slot, and client 2 is not processed.
    f.clients[1]->closed = true;
    EXPECT_THROW(f.manager.process(), std::runtime_error);
    EXPECT_EQ(f.journal, (Journal{"process 0", "process 1"}));
    EXPECT_TRUE(f.manager.hasConnection(1));
}

TEST(NetworkClientManagerTest, ResetAndDestructionDestroyInSlotOrder) {
    ClientFixture f;
    f.connect();
    f.connect();
    f.connect();
    // Empties slot 1 beforehand, so that reset has to step over a gap.
    f.clients[1]->closed = true;
    f.manager.process();
    f.journal.clear();
    f.manager.reset();
    EXPECT_EQ(f.journal, (Journal{"destroy 0", "destroy 2"}));
    EXPECT_FALSE(f.manager.hasConnection(0));
    EXPECT_EQ(f.connect(), 0);

    // Stands outside the block, because the clients write to it when the manager is destroyed.
    Journal journal;
    {
        NetworkClientManager manager;
        manager.connect(std::make_unique<FakeClient>(7, journal));
        manager.connect(std::make_unique<FakeClient>(8, journal));
    }
    EXPECT_EQ(journal, (Journal{"destroy 7", "destroy 8"}));
    // A null client is refused with an error rather than given a slot.
    EXPECT_THROW(f.manager.connect(nullptr), Error);
}

TEST(NetworkServerManagerTest, ClosingEmptiesTheSlotAndDropsEmptySlotsAtTheEnd) {
    struct Case {
        const char* name;
        std::vector<int> closed;
        std::vector<bool> valid;  // handles 0, 1, 2 afterwards
        int nextHandle;
    };
    // Closing the last of three slots makes 2 the next handle, closing the middle one makes it 1.
    // Closing a slot twice or passing a handle out of range changes nothing, so the next server
    // gets 3.
    const std::vector<Case> cases = {
        {"middle", {1}, {true, false, true}, 1},
        {"middle then last", {1, 2}, {true, false, false}, 1},
        {"last", {2}, {true, true, false}, 2},
        {"middle twice", {1, 1}, {true, false, true}, 1},
        {"invalid handles", {-1, 3}, {true, true, true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerFixture f;
        f.host();
        f.host();
        f.host();
        for (int handle : c.closed) f.manager.closeServer(handle);
        for (int handle = 0; handle < 3; ++handle)
            EXPECT_EQ(f.manager.hasServer(handle), c.valid[static_cast<std::size_t>(handle)]) << handle;
        EXPECT_EQ(f.host(), c.nextHandle);
    }
}

TEST(NetworkServerManagerTest, ClosingDestroysTheServerAfterItsSlotIsEmpty) {
    ServerFixture f;
    f.host();
    bool slotEmptyAtDestruction = false;
    // Asks the manager about its own handle while being destroyed. The handle is 1 because one
    // server is hosted before it.
    struct Probe : FakeServer {
        Probe(Journal& journal, NetworkServerManager& manager, bool& seen)
            : FakeServer(9, journal), manager(manager), seen(seen) {}
        // Runs before the base destructor writes "destroy 9", and the answer must already be that
        // the slot is empty.
        ~Probe() override { seen = !manager.hasServer(1); }
        NetworkServerManager& manager;
        bool& seen;
    };
    ASSERT_EQ(f.manager.hostServer(std::make_unique<Probe>(f.journal, f.manager, slotEmptyAtDestruction)), 1);
    f.manager.closeServer(1);
    EXPECT_TRUE(slotEmptyAtDestruction);
    EXPECT_EQ(f.journal, (Journal{"destroy 9"}));
}

// Server 0 hosts another server during its own turn. The new one lands in slot 1 and must be
// processed in the same pass, which a slot count read once at the start would miss.
TEST(NetworkServerManagerTest, ProcessReadsTheSlotCountAfterEveryServer) {
    ServerFixture f;
    f.host();
    f.servers[0]->onProcess = [&] {
        f.servers[0]->onProcess = nullptr;
        f.host();
    };
    f.manager.process();
    EXPECT_EQ(f.journal, (Journal{"process 0", "process 1"}));
}

TEST(NetworkServerManagerTest, ResetDestroysInSlotOrderAndHandlesStartAgain) {
    ServerFixture f;
    f.host();
    f.host();
    f.host();
    f.manager.closeServer(1);
    f.manager.process();
    f.manager.reset();
    // The first entry comes from closeServer, which destroys at once. The pass and the reset both
    // skip the empty slot 1.
    EXPECT_EQ(f.journal, (Journal{"destroy 1", "process 0", "process 2", "destroy 0", "destroy 2"}));
    EXPECT_FALSE(f.manager.hasServer(0));
    // After a reset the numbering starts at 0 again, although this is the fourth server made.
    EXPECT_EQ(f.host(), 0);
}

}  // namespace
}  // namespace qor
