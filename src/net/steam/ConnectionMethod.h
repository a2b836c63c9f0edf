#pragma once

#include <cstdint>

namespace qor::steam {

// For a client, the one kind of connection it makes to the lobby owner; for a server, a
// bit mask of the kinds it accepts (bit 0 peer-to-peer packets, bit 1 relay).
enum class ConnectionMethod : std::int32_t {
    P2P = 1,
    Relay = 2,
    Both = 3,
};

inline bool includesMethod(ConnectionMethod methods, ConnectionMethod method) {
    return (static_cast<std::int32_t>(methods) & static_cast<std::int32_t>(method)) != 0;
}

}  // namespace qor::steam
