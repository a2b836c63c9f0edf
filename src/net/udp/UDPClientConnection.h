#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/SocketSelector.hpp>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "net/udp/AbstractUDPConnection.h"
#include "net/udp/DatagramBatch.h"
#include "net/udp/DatagramDecoder.h"
#include "net/udp/EventQueue.h"
#include "net/udp/UDPSocket.h"

namespace qor::net {

// The longest identity a connect packet carries.
inline constexpr std::size_t IdentityMaxLength = 255;

// The client end of a UDP connection: its own socket, bound to a free local port, and
// one socket thread that sends the connect packet until the server accepts, reads the
// server's datagrams, pings while connected and ends the connection when the server
// falls silent. Datagrams from any other address or port are dropped. Each pass reads
// every datagram already waiting (up to a bounded batch) and handles them under one
// taking of the lock.
class UDPClientConnection : public AbstractUDPConnection {
public:
    // Throws Error when no local socket can be bound. The timers and the time-out run on
    // the time source.
    UDPClientConnection(sf::IpAddress address, unsigned short port, std::string identity,
                        TimeSource& source = TimeSource::system());
    ~UDPClientConnection() override;

    void sendPacket(const Packet& packet) override;
    EventQueue::Admission pushEvent(Event event) override;
    std::string describePeer() const override;

    bool pollEvent(Event& event);
    // See EventQueue::beginTick.
    void beginTick() { events.beginTick(); }
    bool isClosed() const;
    // The connection's lock, held until the returned object goes.
    std::unique_lock<std::recursive_mutex> acquireLock() const;

private:
    void run();
    void runPass();
    void receiveDatagrams();
    void handleDatagram(const DatagramBatch::Datagram& datagram);

    sf::IpAddress serverAddress;
    // The address in dotted form, made once for the send trace.
    std::string serverAddressText;
    unsigned short serverPort;
    std::string identity;
    EventQueue events;
    std::thread socketThread;
    mutable std::recursive_mutex mutex;
    UDPSocket socket;
    sf::SocketSelector selector;
    Timer pingTimer;
    Timer connectTimer;
    Logger log{"UDPClientConnection"};
    DatagramDecoder decoder;
    DatagramBatch batch;
};

}  // namespace qor::net
