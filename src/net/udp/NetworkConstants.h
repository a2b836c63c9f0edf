#pragma once

#include <SFML/System/Time.hpp>

namespace qor::net {

// Silence after which a connection ends; also the age after which a pending ping is forgotten.
inline const sf::Time DefaultTimeout = sf::seconds(30);
// How often a connected connection is pinged.
inline const sf::Time DefaultPingInterval = sf::milliseconds(500);
// How often a connecting client resends its connect packet.
inline const sf::Time DefaultConnectInterval = sf::milliseconds(500);

}  // namespace qor::net
