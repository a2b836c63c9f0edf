#pragma once

#include <SFML/System/Time.hpp>
#include <vector>

#include "net/udp/Event.h"

namespace qor::net {

// One connection from this process to one server. The owner calls process() once per
// tick and drains the events with pollEvent(), which within a tick answers at most the events
// that were queued when the tick's process() ran; every call comes from the main thread.
class AbstractClient {
public:
    AbstractClient() = default;
    AbstractClient(const AbstractClient&) = delete;
    AbstractClient& operator=(const AbstractClient&) = delete;
    // Ends the connection (telling the peer when connected) and stops every thread.
    virtual ~AbstractClient() = default;

    virtual void process() = 0;
    virtual void flush() {}
    // Moves the oldest event into `event`; false (and `event` untouched) when none is queued.
    virtual bool pollEvent(Event& event) = 0;
    // Disconnected and no event left to poll.
    virtual bool isClosed() const = 0;
    virtual void sendMessage(std::vector<char> message, MessageMode mode) = 0;
    virtual void disconnect(Event::DisconnectType reason) = 0;
    virtual Status getStatus() const = 0;
    // The last measured round-trip time; zero until the first measurement.
    virtual sf::Time getLatency() const = 0;
    virtual bool isMessageModeSupported(MessageMode mode) const = 0;
};

}  // namespace qor::net
