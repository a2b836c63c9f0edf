#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>
#include <cstddef>

class Logger;

namespace qor::net {

// A UDP socket that can also ask for a larger kernel receive buffer and read a datagram
// without waiting, leaving the socket itself blocking for sends.
class UDPSocket : public sf::UdpSocket {
public:
    // What the transport's sockets ask for, so that a burst is queued instead of dropped.
    static constexpr int PreferredReceiveBufferSize = 4 * 1024 * 1024;

    // Asks the system for a receive buffer of `bytes` and logs what it grants; a smaller
    // grant is a warning, the socket keeps working with it.
    void requestReceiveBuffer(int bytes, Logger& log);
    // The size the system reports for the receive buffer (Linux counts its bookkeeping too).
    int getReceiveBufferSize() const;

    struct Received {
        std::size_t size = 0;
        sf::IpAddress sender;
        unsigned short senderPort = 0;
    };

    // The most datagrams one call of receiveWaiting reads.
    static constexpr std::size_t MaxReadAhead = 16;

    // Reads, in one system call, up to `count` (at most MaxReadAhead) datagrams that have
    // already arrived, the i-th into `slots + i * slotSize`. Answers how many; 0 when none
    // is waiting or the read failed.
    std::size_t receiveWaiting(char* slots, std::size_t slotSize, std::size_t count, Received* received);
};

}  // namespace qor::net
