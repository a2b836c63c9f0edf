#include "net/udp/AddressThrottle.h"

namespace qor::net {

bool AddressThrottle::due(const sf::IpAddress& address) {
    const sf::Time now = source.now();
    std::erase_if(lastDue, [&](const auto& entry) { return now - entry.second >= interval; });
    return lastDue.try_emplace(address.toInteger(), now).second;
}

}  // namespace qor::net
