#include "net/udp/AddressThrottle.h"

namespace qor::net {

AddressThrottle::Answer AddressThrottle::ask(const sf::IpAddress& address) {
    const sf::Time now = source.now();
    Answer answer;
    answer.heldBack = startWindowIfOver(now);
    forgetExpired(now);
    const std::uint32_t key = address.toInteger();
    if (remembered.contains(key)) return answer;
    if (grantedInWindow >= Budget) {
        ++heldBackInWindow;
        return answer;
    }
    ++grantedInWindow;
    remembered.insert(key);
    grantOrder.push_back(Granted{key, now});
    answer.due = true;
    return answer;
}

// Answers how many were held back in the interval that ended.
std::size_t AddressThrottle::startWindowIfOver(sf::Time now) {
    if (windowOpen && now - windowStart < interval) return 0;
    const std::size_t heldBack = heldBackInWindow;
    windowOpen = true;
    windowStart = now;
    grantedInWindow = 0;
    heldBackInWindow = 0;
    return heldBack;
}

// Grants are made in time order, so the expired ones are at the front.
void AddressThrottle::forgetExpired(sf::Time now) {
    while (!grantOrder.empty() && now - grantOrder.front().at >= interval) {
        remembered.erase(grantOrder.front().address);
        grantOrder.pop_front();
    }
}

}  // namespace qor::net
