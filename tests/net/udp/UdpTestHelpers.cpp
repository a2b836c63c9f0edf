/*
 * Plays the far end of a UDP connection for the tests: hand-made datagrams go out through a plain
 * socket, and answers are decoded back into packets. Waiting is built on waitUntil(), which
 * receive() uses to poll its socket and receiveNext() uses to repeat receive(). A test normally
 * calls connectPeer() first and then syncWithServer() after sending, so that its checks run once
 * the server has read what was sent.
 */
#include "UdpTestHelpers.h"

#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <stdexcept>

#include "net/udp/UDPServer.h"

namespace qor::net::test {

// The condition is tried before the clock is looked at, so a wait of zero still gets one attempt;
// drain() depends on that. It may have side effects, since it is not called again once it has
// held.
bool waitUntil(const std::function<bool()>& condition, sf::Time wait) {
    sf::Clock clock;
    while (!condition()) {
        if (clock.getElapsedTime() > wait) return false;
        sf::sleep(sf::milliseconds(1));
    }
    return true;
}

namespace {

const std::vector<char> Magic = {'\x99', '\x90', '\x09', '\x00'};

// The type is narrowed to one byte after the four leading ones, so the payload starts at offset 5
// and types from 0 to 255 fit.
std::vector<char> withHeader(int type, std::vector<char> payload) {
    std::vector<char> datagram = Magic;
    datagram.push_back(static_cast<char>(type));
    datagram.insert(datagram.end(), payload.begin(), payload.end());
    return datagram;
}

}  // namespace

// For example, 258 becomes the bytes 2, 1, 0, 0.
std::vector<char> numbered(std::uint32_t number) {
    return {static_cast<char>(number), static_cast<char>(number >> 8), static_cast<char>(number >> 16),
            static_cast<char>(number >> 24)};
}

// Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
// higher bits. Missing bytes count as zero and bytes after the fourth are ignored.
std::uint32_t numberOf(const std::vector<char>& message) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4 && i < message.size(); ++i)
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(message[i])) << (8 * i);
    return number;
}

void expectAllInOrder(const std::vector<std::uint32_t>& numbers, std::uint32_t count) {
    EXPECT_EQ(numbers.size(), count);
    std::vector<std::uint32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0u);
    EXPECT_TRUE(numbers == expected) << "messages arrived out of order";
}

std::vector<char> garbage(std::mt19937& random) {
    auto randomBytes = [&](std::size_t count) {
        std::vector<char> bytes(count);
        for (char& byte : bytes) byte = static_cast<char>(random());
        return bytes;
    };
    // All randomness comes from the caller's generator, so a test that seeds it alike gets the
    // same datagrams again from the same build.
    switch (random() % 8) {
        case 0:
            return randomBytes(random() % 48);
        case 1:
            return withHeader(0, randomBytes(random() % 8));
        case 2:
            // Types 8 to 255: the largest is 8 + 247, which still fits the header's single byte.
            return withHeader(8 + static_cast<int>(random() % 248), randomBytes(random() % 8));
        case 3: {
            // The declared length is 20 to 219 but at most 19 bytes follow, so the text is short
            // by at least one byte whatever is drawn.
            std::vector<char> cutShort = {static_cast<char>(20 + random() % 200), 0};
            auto partial = randomBytes(random() % 20);
            cutShort.insert(cutShort.end(), partial.begin(), partial.end());
            return withHeader(5, cutShort);
        }
        case 4:
            return encodePacket(PacketDisconnect{});
        case 5:
            return encodePacket(PacketPing{static_cast<std::uint32_t>(random())});
        case 6:
            return encodePacket(PacketPingResponse{static_cast<std::uint32_t>(random())});
        default:
            return encodePacket(PacketMessage{randomBytes(random() % 64)});
    }
}

RawPeer::RawPeer(const sf::IpAddress& address) {
    // A blocking socket would hold receive() inside the system call, and its wait could never run
    // out.
    socket.setBlocking(false);
    if (socket.bind(sf::Socket::AnyPort, address) != sf::Socket::Done)
        throw std::runtime_error("cannot bind a test socket");
}

void RawPeer::send(const Packet& packet, unsigned short port) { sendBytes(encodePacket(packet), port); }

void RawPeer::sendBytes(const std::vector<char>& bytes, unsigned short port) {
    // The target is the local host even when this socket is bound to another loopback address; the
    // binding only changes which sender the server sees.
    socket.send(bytes.data(), bytes.size(), sf::IpAddress::LocalHost, port);
}

std::optional<RawPeer::Datagram> RawPeer::receive(sf::Time wait) {
    // Larger than any UDP payload, so no datagram is truncated on arrival.
    std::vector<char> buffer(65536);
    std::size_t received = 0;
    sf::IpAddress sender;
    unsigned short senderPort = 0;
    const bool arrived = waitUntil(
        [&] {
            return socket.receive(buffer.data(), buffer.size(), received, sender, senderPort) ==
                   sf::Socket::Done;
        },
        wait);
    if (!arrived) return std::nullopt;
    // Only the bytes received are decoded; the rest of the buffer is zero filling.
    return Datagram{decodePacket(buffer.data(), received), senderPort};
}

std::vector<Packet> RawPeer::drain() {
    std::vector<Packet> arrived;
    while (auto datagram = receive(sf::Time::Zero)) arrived.push_back(std::move(datagram->packet));
    return arrived;
}

// The connect event is taken off the server's queue here, so the next event a test polls is one of
// its own. The checks are EXPECT because gtest's ASSERT needs a function returning void.
int connectPeer(UDPServer& server, RawPeer& peer, const std::string& identity) {
    peer.send(PacketConnect{identity}, server.getLocalPort());
    EXPECT_TRUE(peer.receiveNext<PacketConnect>());
    auto event = nextEvent(server);
    EXPECT_TRUE(event && event->type == Event::Type::Connect);
    return event ? event->clientID : -1;
}

bool syncWithServer(unsigned short serverPort, RawPeer& probe) {
    // Every ping has an ID of its own, so that a late answer to an earlier one never counts.
    static std::atomic<std::uint32_t> nextPingID{1000};
    // 50 attempts with 200 ms of silence each make about 10 seconds before giving up. Packets of
    // other types that reach the probe meanwhile are thrown away by receiveNext(), so take those a
    // test needs before syncing.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::uint32_t pingID = nextPingID++;
        probe.send(PacketPing{pingID}, serverPort);
        while (auto response = probe.receiveNext<PacketPingResponse>(sf::milliseconds(200)))
            if (response->pingID == pingID) return true;
    }
    return false;
}

}  // namespace qor::net::test
