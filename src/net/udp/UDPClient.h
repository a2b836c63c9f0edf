#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <string>
#include <vector>

#include "net/udp/AbstractClient.h"
#include "net/udp/UDPClientConnection.h"

namespace qor::net {

// A client connection to a UDP server, announcing itself with an identity string.
// All the work happens in the connection's socket thread.
class UDPClient : public AbstractClient {
public:
    // Throws Error when no local socket can be bound. The timers and the time-out run on
    // the time source.
    UDPClient(sf::IpAddress address, unsigned short port, std::string identity,
              TimeSource& source = TimeSource::system());
    ~UDPClient() override = default;

    // Begins a tick: pollEvent answers the events queued now, later ones in the next tick.
    void process() override;
    bool pollEvent(Event& event) override;
    bool isClosed() const override;
    // Sends one unreliable datagram whatever the mode.
    void sendMessage(std::vector<char> message, MessageMode mode) override;
    void disconnect(Event::DisconnectType reason) override;
    Status getStatus() const override;
    sf::Time getLatency() const override;
    bool isMessageModeSupported(MessageMode mode) const override;

private:
    UDPClientConnection connection;
};

}  // namespace qor::net
