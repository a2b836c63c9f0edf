#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/SocketSelector.hpp>
#include <SFML/System/Time.hpp>
#include <cstddef>
#include <vector>

#include "net/udp/UDPSocket.h"

namespace qor::net {

// The datagrams a socket thread read in one pass, kept in one block of memory so that
// they are read without the owner's lock and handled under one taking of it.
class DatagramBatch {
public:
    struct Datagram {
        const char* data;
        std::size_t size;
        sf::IpAddress sender;
        unsigned short senderPort;
    };

    // Bounds of one batch, so that a flood still leaves time for the rest of a pass.
    static constexpr std::size_t MaxDatagrams = 256;
    static constexpr std::size_t MaxBytes = 256 * 1024;
    // Room for the largest datagram.
    static constexpr std::size_t DatagramCapacity = 65536;
    // Datagrams read by one system call.
    static constexpr std::size_t ReadAhead = 16;

    DatagramBatch();

    // Empties the batch and waits, for at most `wait`, until datagrams have arrived on the
    // socket (held by the selector); then reads them as receiveWaiting does.
    std::size_t receive(UDPSocket& socket, sf::SocketSelector& selector, sf::Time wait);

    // Empties the batch, then reads the datagrams already waiting on the socket until none
    // is left or a bound is reached. Answers how many it holds.
    std::size_t receiveWaiting(UDPSocket& socket);

    // Each valid until the next receiveWaiting.
    const std::vector<Datagram>& datagrams() const { return received; }

private:
    std::vector<char> storage;
    std::vector<Datagram> received;
    std::vector<UDPSocket::Received> readAhead;
};

}  // namespace qor::net
