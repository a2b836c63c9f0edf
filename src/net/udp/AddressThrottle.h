#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/System/Time.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "foundation/TimeSource.h"

namespace qor::net {

// Says when something about an address is due again: at most once per interval for each
// address, and at most Budget times per interval for every address together, however many
// addresses there are (source addresses can be forged). Each question costs the same whatever
// came before, and the throttle remembers only the addresses it answered true for within the
// last interval: never more than twice the budget.
class AddressThrottle {
public:
    static constexpr std::size_t Budget = 10;

    AddressThrottle(sf::Time interval, TimeSource& source) : interval(interval), source(source) {}

    struct Answer {
        // The address had no true answer within the interval, and the budget of the running
        // interval was not spent: the interval starts anew for the address.
        bool due = false;
        // Set once, by the first question after an interval in which answers were refused for the
        // budget alone: how many were.
        std::size_t heldBack = 0;
    };
    Answer ask(const sf::IpAddress& address);

    std::size_t rememberedAddresses() const { return remembered.size(); }

private:
    struct Granted {
        std::uint32_t address;
        sf::Time at;
    };

    std::size_t startWindowIfOver(sf::Time now);
    void forgetExpired(sf::Time now);

    sf::Time interval;
    TimeSource& source;
    // The running interval of the budget.
    sf::Time windowStart;
    bool windowOpen = false;
    std::size_t grantedInWindow = 0;
    std::size_t heldBackInWindow = 0;
    // The addresses granted within the last interval, oldest first, each once.
    std::deque<Granted> grantOrder;
    std::unordered_set<std::uint32_t> remembered;
};

}  // namespace qor::net
