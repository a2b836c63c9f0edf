#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/TimeSource.h"
#include "net/udp/AbstractClient.h"
#include "net/udp/HostLookup.h"
#include "net/udp/UDPClient.h"

namespace qor::net {

// The system's name resolution.
HostResolver systemResolver();

// The address written in IPv4 dotted form (as the address class reads it, so without any
// name lookup); empty for any other text.
std::optional<sf::IpAddress> parseNumericAddress(const std::string& text);

// A UDP client to a server given by host name. The name is resolved on a thread of its
// own, so the game never waits for the resolver; the connection is made by the first
// process() or pollEvent() after the answer. Until then the status is connecting. A name
// that resolves to nothing ends as a client on the invalid address does: a warning and
// a disconnect of type error. The destructor never waits for a resolution still running.
class ResolvingUDPClient : public AbstractClient {
public:
    ResolvingUDPClient(std::string host, unsigned short port, std::string identity,
                       HostResolver resolver = systemResolver(), TimeSource& source = TimeSource::system());
    ~ResolvingUDPClient() override;

    void process() override;
    bool pollEvent(Event& event) override;
    bool isClosed() const override;
    // Dropped while the name is being resolved.
    void sendMessage(std::vector<char> message, MessageMode mode) override;
    void disconnect(Event::DisconnectType reason) override;
    Status getStatus() const override;
    sf::Time getLatency() const override;
    bool isMessageModeSupported(MessageMode mode) const override;

private:
    // Makes the connection once the resolver has answered.
    void connectWhenResolved();
    void endPending(Event::DisconnectType reason);

    unsigned short port;
    std::string identity;
    TimeSource& timeSource;
    HostLookup lookup;
    // Before the connection exists: the status and the events of an early end.
    Status pendingStatus = Status::Connecting;
    std::deque<Event> pendingEvents;
    std::unique_ptr<UDPClient> client;
    Logger log{"UDPClientConnection"};
};

}  // namespace qor::net
