#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>
#include <SFML/System/Time.hpp>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "net/udp/Event.h"
#include "net/udp/Packet.h"
#include "support/LogCapture.h"

namespace qor::net {
class UDPServer;
}

namespace qor::net::test {

// Generous bound for things that happen within milliseconds; only a broken build waits it out.
inline const sf::Time PatientWait = sf::seconds(10);

// Polls the condition until it holds or the wait is over; answers whether it held.
bool waitUntil(const std::function<bool()>& condition, sf::Time wait = PatientWait);

// A message that carries the number (four bytes, least significant first).
std::vector<char> numbered(std::uint32_t number);
// The number a message carries.
std::uint32_t numberOf(const std::vector<char>& message);
// The numbers are 0, 1, 2, ... up to count - 1: every message arrived, in order.
void expectAllInOrder(const std::vector<std::uint32_t>& numbers, std::uint32_t count);

// One datagram that is no connect request: random bytes, a bad header, a message cut
// short by the end of the datagram, or a well-formed packet of another type from a stranger.
std::vector<char> garbage(std::mt19937& random);

// A bare UDP socket on 127.0.0.1 that speaks packets by hand: a stand-in for the far end.
class RawPeer {
public:
    struct Datagram {
        Packet packet;
        unsigned short senderPort = 0;
    };

    // Bound to a free port on the address (another loopback address stands for another host).
    explicit RawPeer(const sf::IpAddress& address = sf::IpAddress::LocalHost);
    unsigned short getPort() const { return socket.getLocalPort(); }
    void send(const Packet& packet, unsigned short port);
    void sendBytes(const std::vector<char>& bytes, unsigned short port);
    // The next datagram, or none within the wait.
    std::optional<Datagram> receive(sf::Time wait = PatientWait);
    // The next packet of type T, skipping others (pings, repeated connects), or none.
    template <typename T>
    std::optional<T> receiveNext(sf::Time wait = PatientWait);
    // Every datagram that has already arrived.
    std::vector<Packet> drain();
    // Whether a packet of type T has already arrived (consumes what has arrived).
    template <typename T>
    bool hasReceived();

private:
    sf::UdpSocket socket;
};

template <typename T>
std::optional<T> RawPeer::receiveNext(sf::Time wait) {
    std::optional<T> found;
    waitUntil(
        [&] {
            auto datagram = receive(sf::milliseconds(20));
            if (datagram && std::holds_alternative<T>(datagram->packet))
                found = std::get<T>(datagram->packet);
            return found.has_value();
        },
        wait);
    return found;
}

template <typename T>
bool RawPeer::hasReceived() {
    const std::vector<Packet> arrived = drain();
    return std::any_of(arrived.begin(), arrived.end(),
                       [](const Packet& packet) { return std::holds_alternative<T>(packet); });
}

// Returns once the server has answered a ping from the accepted peer, resending the ping
// if it went missing; by then the server has read everything that arrived before it.
bool syncWithServer(unsigned short serverPort, RawPeer& probe);

// Connects the peer to the server and takes the connect event; answers the ID the peer was
// given (-1, with a failure reported, when it was not accepted).
int connectPeer(UDPServer& server, RawPeer& peer, const std::string& identity = "peer");

// The next event of a transport that has one within the wait.
template <typename Transport>
std::optional<Event> nextEvent(Transport& transport, sf::Time wait = PatientWait) {
    Event event;
    if (waitUntil([&] { return transport.pollEvent(event); }, wait)) return event;
    return std::nullopt;
}

using testsupport::LogCapture;

}  // namespace qor::net::test
