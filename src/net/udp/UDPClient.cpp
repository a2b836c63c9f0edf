/*
 * Adapts the client interface to one connection object, which holds all the state; most methods
 * hand their call straight on. process() does no more than begin a tick on the connection.
 */
#include "net/udp/UDPClient.h"

#include <utility>

namespace qor::net {

UDPClient::UDPClient(sf::IpAddress address, unsigned short port, std::string identity, TimeSource& source)
    : connection(address, port, std::move(identity), source) {}

void UDPClient::process() { connection.beginTick(); }

bool UDPClient::pollEvent(Event& event) { return connection.pollEvent(event); }

bool UDPClient::isClosed() const { return connection.isClosed(); }

// The mode is ignored: a message sent with another mode than Unreliable goes out the same way and
// nothing is reported.
void UDPClient::sendMessage(std::vector<char> message, MessageMode) {
    connection.sendMessage(std::move(message));
}

void UDPClient::disconnect(Event::DisconnectType reason) {
    // Under the lock, so that a disconnect racing the socket thread's happens once.
    auto lock = connection.acquireLock();
    connection.disconnect(reason);
}

Status UDPClient::getStatus() const { return connection.getStatus(); }

sf::Time UDPClient::getLatency() const { return connection.getLatency(); }

bool UDPClient::isMessageModeSupported(MessageMode mode) const { return mode == MessageMode::Unreliable; }

}  // namespace qor::net
