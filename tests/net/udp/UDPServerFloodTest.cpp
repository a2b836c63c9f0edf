#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <SFML/Network/IpAddress.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "UdpTestHelpers.h"
#include "net/udp/EventQueue.h"
#include "net/udp/UDPClient.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::connectPeer;
using test::expectAllInOrder;
using test::garbage;
using test::nextEvent;
using test::numbered;
using test::numberOf;
using test::RawPeer;
using test::syncWithServer;
using test::waitUntil;

constexpr int FloodSize = 10000;
constexpr int FlooderCount = 8;
// Small enough that a burst never overflows the server's receive buffer, so that every
// datagram of the flood is really read and judged.
constexpr int Burst = 50;

TEST(UDPServerFloodTest, GarbageFromManySocketsNeitherTakesSlotsNorDisturbsRealClients) {
    UDPServer server(0);
    UDPClient before(sf::IpAddress::LocalHost, server.getLocalPort(), "before");
    ASSERT_TRUE(waitUntil([&] { return before.getStatus() == Status::Connected; }));
    RawPeer probe;
    probe.send(PacketConnect{"probe"}, server.getLocalPort());
    ASSERT_TRUE(probe.receiveNext<PacketConnect>());
    const std::vector<int> realClients = server.getConnectedClients();
    ASSERT_EQ(realClients, (std::vector<int>{0, 1}));

    std::vector<std::unique_ptr<RawPeer>> flooders;
    for (int i = 0; i < FlooderCount; ++i) flooders.push_back(std::make_unique<RawPeer>());
    std::mt19937 random(20261216);
    for (int sent = 0; sent < FloodSize; ++sent) {
        flooders[static_cast<std::size_t>(sent % FlooderCount)]->sendBytes(garbage(random),
                                                                           server.getLocalPort());
        if (sent % Burst == Burst - 1) {
            ASSERT_TRUE(syncWithServer(server.getLocalPort(), probe));
        }
    }

    EXPECT_EQ(server.getConnectedClients(), realClients);
    EXPECT_EQ(before.getStatus(), Status::Connected);
    Event event;
    while (server.pollEvent(event))
        EXPECT_EQ(event.type, Event::Type::Connect) << "client " << event.clientID;

    before.sendMessage({'o', 'k'}, MessageMode::Unreliable);
    auto message = nextEvent(server);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, Event::Type::Message);
    EXPECT_EQ(message->clientID, 0);

    UDPClient after(sf::IpAddress::LocalHost, server.getLocalPort(), "after");
    auto connect = nextEvent(server);
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->type, Event::Type::Connect);
    EXPECT_EQ(connect->clientID, 2);
    server.sendMessage(2, {'h', 'i'}, MessageMode::Unreliable);
    Event received;
    ASSERT_TRUE(
        waitUntil([&] { return after.pollEvent(received) && received.type == Event::Type::Message; }));
    EXPECT_EQ(received.message, (std::vector<char>{'h', 'i'}));
    EXPECT_EQ(server.getConnectedClients(), (std::vector<int>{0, 1, 2}));
}

// A peer that keeps sending while nobody takes the server's events is dropped once it holds
// more than a connection may undelivered; what it sent before stays queued and the other
// clients go on.
TEST(UDPServerFloodTest, PeerFloodingAnUnpolledServerIsDisconnectedAndNothingQueuedIsLost) {
    // Each burst of datagrams stays well within the server's receive buffer.
    struct Case {
        std::size_t size;
        std::size_t sent;
        std::size_t delivered;
        std::size_t burst;
    };
    const Case cases[] = {
        {1, EventQueue::MaxUndeliveredMessages + 100, EventQueue::MaxUndeliveredMessages, 500},
        {60000, 200, EventQueue::MaxUndeliveredBytes / 60000, 10},
    };
    for (const Case& c : cases) {
        test::LogCapture log{{"Connection"}};
        UDPServer server(0);
        const unsigned short port = server.getLocalPort();
        RawPeer probe, flooder;
        ASSERT_EQ(connectPeer(server, probe, "probe"), 0);
        ASSERT_EQ(connectPeer(server, flooder, "flooder"), 1);
        probe.send(PacketMessage{{'a'}}, port);
        for (std::size_t sent = 0; sent < c.sent; ++sent) {
            flooder.send(PacketMessage{std::vector<char>(c.size, 'x')}, port);
            if (sent % c.burst == c.burst - 1) {
                ASSERT_TRUE(syncWithServer(port, probe)) << c.size << " " << sent;
            }
        }
        probe.send(PacketMessage{{'b'}}, port);
        ASSERT_TRUE(syncWithServer(port, probe));

        std::map<int, std::size_t> messages;
        std::vector<Event::DisconnectType> flooderEnds;
        Event event;
        while (server.pollEvent(event)) {
            if (event.type == Event::Type::Message) ++messages[event.clientID];
            if (event.type == Event::Type::Disconnect && event.clientID == 1)
                flooderEnds.push_back(event.disconnectType);
        }
        EXPECT_EQ(messages[1], c.delivered) << c.size;
        EXPECT_EQ(messages[0], 2u) << c.size;
        EXPECT_EQ(flooderEnds, std::vector<Event::DisconnectType>{Event::DisconnectType::Error}) << c.size;
        EXPECT_TRUE(waitUntil([&] { return server.getConnectedClients() == std::vector<int>{0}; }));
        EXPECT_TRUE(
            log.contains("Disconnecting client 1: it sent more than 65536 messages or 8388608 bytes "
                         "that were not yet taken"));
    }
}

// A peer that floods tiny messages and keeps connecting again from the same address and port
// gains no new room: it holds no more than one connection may, it is not taken on again while it
// is cut off, and every message of an honest peer, sent all along, comes out in order once the
// queue is taken. Afterwards the same address and port is taken on again.
TEST(UDPServerFloodTest, ReconnectingFromTheSameAddressAndPortGainsNoNewRoom) {
    // Fresh room on each reconnect would hold more than the whole server may.
    constexpr std::size_t Sent = EventQueue::MaxQueuedEvents + EventQueue::MaxUndeliveredMessages;
    constexpr std::size_t ReconnectEvery = 100;
    constexpr std::size_t HonestEvery = 1000;
    constexpr std::size_t Burst = 500;
    test::LogCapture log{{"Connection"}};
    UDPServer server(0);
    const unsigned short port = server.getLocalPort();
    RawPeer honest, flooder;
    ASSERT_EQ(connectPeer(server, honest, "honest"), 0);
    const PacketMessage tiny{std::vector<char>{}};
    ASSERT_EQ(encodePacket(tiny).size(), 7u);
    std::uint32_t honestSent = 0;
    for (std::size_t sent = 0; sent < Sent; ++sent) {
        if (sent % ReconnectEvery == 0) flooder.send(PacketConnect{"flooder"}, port);
        flooder.send(tiny, port);
        if (sent % HonestEvery == 0) honest.send(PacketMessage{numbered(honestSent++)}, port);
        if (sent % Burst == Burst - 1) {
            ASSERT_TRUE(syncWithServer(port, honest)) << sent;
        }
    }
    ASSERT_TRUE(syncWithServer(port, honest));

    std::vector<std::uint32_t> honestNumbers;
    std::size_t floodMessages = 0, floodConnects = 0;
    std::vector<Event::DisconnectType> flooderEnds;
    Event event;
    while (server.pollEvent(event)) {
        if (event.clientID == 0) {
            ASSERT_EQ(event.type, Event::Type::Message);
            honestNumbers.push_back(numberOf(event.message));
        } else if (event.type == Event::Type::Message) {
            ++floodMessages;
        } else if (event.type == Event::Type::Connect) {
            ++floodConnects;
        } else if (event.type == Event::Type::Disconnect) {
            flooderEnds.push_back(event.disconnectType);
        }
    }
    expectAllInOrder(honestNumbers, honestSent);
    EXPECT_EQ(floodMessages, EventQueue::MaxUndeliveredMessages);
    EXPECT_EQ(floodConnects, 1u);
    EXPECT_EQ(flooderEnds, std::vector<Event::DisconnectType>{Event::DisconnectType::Error});
    EXPECT_EQ(log.count(Logger::Level::warning,
                        "Disconnecting client 1: it sent more than 65536 messages or 8388608 bytes that "
                        "were not yet taken"),
              1u);
    EXPECT_TRUE(server.isClientConnected(0));

    flooder.drain();
    EXPECT_EQ(connectPeer(server, flooder, "flooder"), 2);
}

// Many ports together hold no more than the whole server may: past its bound their further
// messages are dropped (logged once a minute per address) and no further port is taken on, what
// was queued comes out in order, and an honest peer is never disconnected and is heard again once
// the queue has been taken.
TEST(UDPServerFloodTest, ManyPortsTogetherHoldNoMoreThanTheWholeServerMay) {
    constexpr std::size_t Size = 60000;
    // One past what each port may hold; together more than the whole server may.
    constexpr std::size_t PerPort = EventQueue::MaxUndeliveredBytes / Size + 1;
    constexpr std::size_t Ports = EventQueue::MaxQueuedBytes / EventQueue::MaxUndeliveredBytes + 1;
    constexpr std::size_t Burst = 10;
    test::LogCapture log{{"UDPServer"}};
    UDPServer server(0);
    const unsigned short port = server.getLocalPort();
    RawPeer honest;
    ASSERT_EQ(connectPeer(server, honest, "honest"), 0);
    honest.send(PacketMessage{{'a'}}, port);
    std::vector<std::unique_ptr<RawPeer>> flooders;
    const PacketMessage large{std::vector<char>(Size, 'x')};
    for (std::size_t p = 0; p < Ports; ++p) {
        flooders.push_back(std::make_unique<RawPeer>());
        flooders.back()->send(PacketConnect{"flooder"}, port);
        ASSERT_TRUE(flooders.back()->receiveNext<PacketConnect>()) << p;
        for (std::size_t sent = 0; sent < PerPort; ++sent) {
            flooders.back()->send(large, port);
            if (sent % Burst == Burst - 1) {
                ASSERT_TRUE(syncWithServer(port, honest)) << p << " " << sent;
            }
        }
    }
    ASSERT_TRUE(syncWithServer(port, honest));
    // The whole server's bytes are spent: a further port is not taken on.
    RawPeer late;
    late.send(PacketConnect{"late"}, port);
    ASSERT_TRUE(syncWithServer(port, honest));
    EXPECT_FALSE(late.hasReceived<PacketConnect>());

    std::size_t floodBytes = 0;
    std::vector<std::vector<char>> honestMessages;
    Event event;
    while (server.pollEvent(event)) {
        if (event.clientID == 0) {
            EXPECT_EQ(event.type, Event::Type::Message);
            honestMessages.push_back(event.message);
        } else if (event.type == Event::Type::Message) {
            floodBytes += event.message.size();
        }
    }
    EXPECT_LE(floodBytes, EventQueue::MaxQueuedBytes);
    EXPECT_GT(floodBytes, EventQueue::MaxQueuedBytes - Size);
    EXPECT_EQ(honestMessages, std::vector<std::vector<char>>{{'a'}});
    EXPECT_EQ(log.count(Logger::Level::warning,
                        "Dropping messages from 127.0.0.1: the server already holds 262144 events or "
                        "67108864 bytes that were not yet taken (logged once a minute per address)"),
              1u);

    honest.send(PacketMessage{{'c'}}, port);
    auto after = nextEvent(server);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->clientID, 0);
    EXPECT_EQ(after->message, std::vector<char>{'c'});
    EXPECT_TRUE(server.isClientConnected(0));
}

// Makes the server's handling of each client datagram slow while it lives: the sink sleeps at the
// trace line that the handling writes under the server's lock.
class SlowHandling {
public:
    static constexpr auto PerDatagram = std::chrono::milliseconds(5);

    SlowHandling() {
        logger->set_level(spdlog::level::trace);
        logger->sinks().push_back(sink);
    }
    // Datagrams whose handling has ended.
    int handled() const { return sink->handled; }

    ~SlowHandling() {
        auto& sinks = logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        logger->set_level(previousLevel);
    }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::atomic<int> handled{0};

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override {
            const std::string_view text(message.payload.data(), message.payload.size());
            if (!text.starts_with("Received packet")) return;
            std::this_thread::sleep_for(PerDatagram);
            ++handled;
        }
        void flush_() override {}
    };

    std::shared_ptr<spdlog::logger> logger = Logger("UDPServer").getSpdLogger();
    spdlog::level::level_enum previousLevel = logger->level();
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
};

// While the server thread works through many datagrams, a send of the main thread (the echo of a
// script) waits for the handling of about one datagram, not of all that were read at once.
TEST(UDPServerFloodTest, AMainThreadSendGetsInBetweenTheDatagramsOfABatch) {
    constexpr int Messages = 100;
    SlowHandling slow;
    UDPServer server(0);
    const unsigned short port = server.getLocalPort();
    RawPeer flooder, echoed;
    ASSERT_EQ(connectPeer(server, flooder, "flooder"), 0);
    ASSERT_EQ(connectPeer(server, echoed, "echoed"), 1);

    for (int i = 0; i < Messages; ++i) flooder.send(PacketMessage{{'m'}}, port);
    Event event;
    ASSERT_TRUE(waitUntil([&] { return server.pollEvent(event) && event.type == Event::Type::Message; }));
    server.sendMessage(1, {'e'}, MessageMode::Unreliable);
    // Counted, not timed, so that a loaded machine slows both sides alike: the send got in long
    // before the flood was handled (holding the lock for the batch, it waited for all of it).
    EXPECT_LT(slow.handled(), Messages / 2);
    EXPECT_TRUE(echoed.receiveNext<PacketMessage>());
}

}  // namespace
}  // namespace qor::net
