/*
 * Puts off making a UDPClient until a host lookup on another thread has answered. Both process()
 * and pollEvent() check for the answer; once the client exists, status, events and messages pass
 * through it, and before that pendingStatus and pendingEvents stand in. A disconnect or failure
 * before then leaves the status Disconnected, from which no client is made.
 */
#include "net/udp/ResolvingUDPClient.h"

#include <arpa/inet.h>

#include <exception>
#include <utility>

namespace qor::net {

HostResolver systemResolver() {
    return [](const std::string& host) { return sf::IpAddress(host); };
}

std::optional<sf::IpAddress> parseNumericAddress(const std::string& text) {
    // inet_addr cannot tell the broadcast address from its error value.
    const bool numeric =
        text == "255.255.255.255" || text == "0.0.0.0" || inet_addr(text.c_str()) != INADDR_NONE;
    if (!numeric || text.find('\0') != std::string::npos) return std::nullopt;
    return sf::IpAddress(text);
}

ResolvingUDPClient::ResolvingUDPClient(std::string host, unsigned short port, std::string identity,
                                       HostResolver resolver, TimeSource& source)
    : port(port),
      identity(std::move(identity)),
      timeSource(source),
      lookup(std::move(host), std::move(resolver)) {}

ResolvingUDPClient::~ResolvingUDPClient() = default;

void ResolvingUDPClient::connectWhenResolved() {
    // At most one attempt is made: afterwards either client is set or the status is Disconnected.
    // A second one would pass on an identity already moved from.
    if (client || pendingStatus != Status::Connecting) return;
    std::optional<sf::IpAddress> address = lookup.result();
    if (!address) return;
    try {
        client = std::make_unique<UDPClient>(*address, port, std::move(identity), timeSource);
    } catch (const std::exception& error) {
        log.warn("{}", error.what());
        endPending(Event::DisconnectType::Error);
    }
}

void ResolvingUDPClient::endPending(Event::DisconnectType reason) {
    pendingStatus = Status::Disconnected;
    pendingEvents.push_back(Event::disconnect(reason));
}

void ResolvingUDPClient::process() {
    connectWhenResolved();
    if (client) client->process();
}

bool ResolvingUDPClient::pollEvent(Event& event) {
    connectWhenResolved();
    if (client) return client->pollEvent(event);
    return takeOldestEvent(pendingEvents, event);
}

bool ResolvingUDPClient::isClosed() const {
    if (client) return client->isClosed();
    // An early end counts as closed only after its disconnect event has been polled, so a caller
    // that stops at isClosed() still gets the reason.
    return pendingStatus == Status::Disconnected && pendingEvents.empty();
}

void ResolvingUDPClient::sendMessage(std::vector<char> message, MessageMode mode) {
    if (client) client->sendMessage(std::move(message), mode);
}

void ResolvingUDPClient::disconnect(Event::DisconnectType reason) {
    if (client) return client->disconnect(reason);
    if (pendingStatus == Status::Disconnected)
        return log.trace("Ignoring disconnect attempt, already disconnected");
    endPending(reason);
}

Status ResolvingUDPClient::getStatus() const { return client ? client->getStatus() : pendingStatus; }

sf::Time ResolvingUDPClient::getLatency() const { return client ? client->getLatency() : sf::Time::Zero; }

bool ResolvingUDPClient::isMessageModeSupported(MessageMode mode) const {
    return mode == MessageMode::Unreliable;
}

}  // namespace qor::net
