// Bursts on loopback: more datagrams at once than a socket's default receive buffer
// holds. Labelled "burst" so that they can run alone.
#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "UdpTestHelpers.h"
#include "net/udp/UDPClient.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::expectAllInOrder;
using test::garbage;
using test::nextEvent;
using test::numbered;
using test::numberOf;
using test::RawPeer;
using test::syncWithServer;
using test::waitUntil;

// A server and one real client, connected, their connect events taken.
struct ConnectedPair {
    UDPServer server{0};
    UDPClient client{sf::IpAddress::LocalHost, server.getLocalPort(), "burst"};
    int clientID = -1;

    ConnectedPair() {
        auto connect = nextEvent(server);
        if (connect && connect->type == Event::Type::Connect) clientID = connect->clientID;
        nextEvent(client);
    }
};

// Takes every message event already queued, keeping its number and passing it on.
template <typename Transport, typename OnMessage>
void takeMessages(Transport& transport, std::vector<std::uint32_t>& numbers, OnMessage onMessage) {
    Event event;
    while (transport.pollEvent(event)) {
        if (event.type != Event::Type::Message) continue;
        numbers.push_back(numberOf(event.message));
        onMessage(event);
    }
}

// The numbers of the messages that arrive, once `count` have or the wait is over.
template <typename Transport>
std::vector<std::uint32_t> collectNumbers(Transport& transport, std::size_t count) {
    std::vector<std::uint32_t> numbers;
    waitUntil([&] {
        takeMessages(transport, numbers, [](const Event&) {});
        return numbers.size() >= count;
    });
    return numbers;
}

constexpr std::uint32_t BurstSize = 10000;

TEST(UDPBurstTest, TenThousandMessagesSentAtOnceAllArriveInOrderBothWays) {
    ConnectedPair pair;
    ASSERT_GE(pair.clientID, 0);

    for (std::uint32_t i = 0; i < BurstSize; ++i)
        pair.client.sendMessage(numbered(i), MessageMode::Unreliable);
    expectAllInOrder(collectNumbers(pair.server, BurstSize), BurstSize);

    for (std::uint32_t i = 0; i < BurstSize; ++i)
        pair.server.sendMessage(pair.clientID, numbered(i), MessageMode::Unreliable);
    expectAllInOrder(collectNumbers(pair.client, BurstSize), BurstSize);
    EXPECT_EQ(pair.client.getStatus(), Status::Connected);
}

constexpr int FloodThreads = 2;
constexpr int SocketsPerThread = 32;
constexpr int DatagramsPerThread = 50000;
// A burst is far more than a socket's default receive buffer holds, and all bursts in
// flight at once (one per thread) well within what the enlarged buffer holds.
constexpr int FloodBurstSize = 2500;
// The real client's messages are spread over the time the flood takes when the server
// keeps up; the flood lasts about that long then.
constexpr std::chrono::milliseconds FloodDuration{500};
constexpr std::uint32_t MaxClientMessages = 10000;

// How many of `total` sends, spread evenly over the flood's duration from `start`, are due.
long long dueCount(long long total, std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::min<long long>(total, total * elapsed / FloodDuration + 1);
}

// Sends its share of the flood from its own sockets, a burst at a time: each once the
// server has read the one before, which the probe's answered ping tells. The datagrams
// are made beforehand, so that the sending takes little of the machine.
void flood(unsigned short port, RawPeer& probe, unsigned seed) {
    std::vector<std::unique_ptr<RawPeer>> sockets;
    for (int i = 0; i < SocketsPerThread; ++i) sockets.push_back(std::make_unique<RawPeer>());
    std::mt19937 random(seed);
    std::vector<std::vector<char>> datagrams(1000);
    for (std::vector<char>& datagram : datagrams) datagram = garbage(random);
    for (int sent = 0; sent < DatagramsPerThread;) {
        for (const int burstEnd = sent + FloodBurstSize; sent < burstEnd; ++sent)
            sockets[static_cast<std::size_t>(sent % SocketsPerThread)]->sendBytes(
                datagrams[static_cast<std::size_t>(sent) % datagrams.size()], port);
        syncWithServer(port, probe);
    }
}

TEST(UDPBurstTest, ARealClientLosesNoMessageWhileManySocketsFloodTheServer) {
    ConnectedPair pair;
    ASSERT_GE(pair.clientID, 0);

    const unsigned short port = pair.server.getLocalPort();
    std::vector<std::unique_ptr<RawPeer>> probes;
    for (int i = 0; i < FloodThreads; ++i) {
        probes.push_back(std::make_unique<RawPeer>());
        probes.back()->send(PacketConnect{"probe"}, port);
        ASSERT_TRUE(probes.back()->receiveNext<PacketConnect>());
    }
    std::atomic<int> floodersDone{0};
    std::vector<std::thread> flooders;
    for (int i = 0; i < FloodThreads; ++i) {
        flooders.emplace_back([&, i] {
            flood(port, *probes[static_cast<std::size_t>(i)], 51u + static_cast<unsigned>(i));
            ++floodersDone;
        });
    }
    std::uint32_t sent = 0;
    std::vector<std::uint32_t> atServer;
    std::vector<std::uint32_t> echoed;
    auto echo = [&](const Event& event) {
        pair.server.sendMessage(event.clientID, event.message, MessageMode::Unreliable);
    };
    const auto start = std::chrono::steady_clock::now();
    while (floodersDone.load() < FloodThreads && sent < MaxClientMessages) {
        for (const long long due = dueCount(MaxClientMessages, start); sent < due; ++sent)
            pair.client.sendMessage(numbered(sent), MessageMode::Unreliable);
        takeMessages(pair.server, atServer, echo);
        takeMessages(pair.client, echoed, [](const Event&) {});
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (std::thread& flooder : flooders) flooder.join();

    waitUntil([&] {
        takeMessages(pair.server, atServer, echo);
        takeMessages(pair.client, echoed, [](const Event&) {});
        return echoed.size() >= sent;
    });
    expectAllInOrder(atServer, sent);
    expectAllInOrder(echoed, sent);
    EXPECT_TRUE(pair.server.isClientConnected(pair.clientID));
    EXPECT_EQ(pair.server.getConnectedClients().size(), 1u + FloodThreads);
}

}  // namespace
}  // namespace qor::net
