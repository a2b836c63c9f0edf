#pragma once

#include <SFML/System/Time.hpp>
#include <cstdint>
#include <map>
#include <random>

#include "foundation/TimeSource.h"

namespace qor::net {

// Keeps the pings in flight, each under a random ID, and the last round-trip time.
class LatencyMeasurer {
public:
    explicit LatencyMeasurer(TimeSource& source = TimeSource::system());

    // Forgets pings older than the time-out and starts a new one; answers its ID.
    std::uint32_t startMeasure();
    // Ends the ping with that ID, taking its round-trip time; false when none is pending.
    bool stopMeasure(std::uint32_t pingID);
    sf::Time getLatency() const { return latency; }

private:
    TimeSource& timeSource;
    std::mt19937 generator;
    std::map<std::uint32_t, TimerClock> pendingPings;
    sf::Time latency = sf::Time::Zero;
};

}  // namespace qor::net
