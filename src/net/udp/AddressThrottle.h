#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/System/Time.hpp>
#include <cstdint>
#include <unordered_map>

#include "foundation/TimeSource.h"

namespace qor::net {

// Says when something about an address is due again: at most once per interval for each
// address. It remembers only the addresses it answered true for within the last interval.
class AddressThrottle {
public:
    AddressThrottle(sf::Time interval, TimeSource& source) : interval(interval), source(source) {}

    // True, and the interval starts anew for the address, when the address had no true answer
    // within the interval.
    bool due(const sf::IpAddress& address);

private:
    sf::Time interval;
    TimeSource& source;
    std::unordered_map<std::uint32_t, sf::Time> lastDue;
};

}  // namespace qor::net
