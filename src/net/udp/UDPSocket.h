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

    // Reads one datagram that has already arrived. NotReady when none is waiting.
    Status receiveWaiting(char* data, std::size_t size, std::size_t& received, sf::IpAddress& sender,
                          unsigned short& senderPort);
};

}  // namespace qor::net
