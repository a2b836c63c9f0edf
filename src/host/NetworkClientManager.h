#pragma once

#include <memory>
#include <vector>

#include "net/udp/AbstractClient.h"

namespace qor {

// Owns the game's client connections, each named by the index of its slot (its handle).
// A connection leaves its slot only once it reports itself closed, that is after its
// owner has polled its last event, so a handle never names a new connection unnoticed;
// the other handles never change. Main thread only.
class NetworkClientManager {
public:
    NetworkClientManager() = default;
    NetworkClientManager(const NetworkClientManager&) = delete;
    NetworkClientManager& operator=(const NetworkClientManager&) = delete;
    virtual ~NetworkClientManager();

    // Takes the connection into the lowest empty slot, or a new one at the end.
    int connect(std::unique_ptr<net::AbstractClient> connection);
    bool hasConnection(int handle) const;
    // No check: callers ask hasConnection first.
    net::AbstractClient* getConnection(int handle) const {
        return slots[static_cast<std::size_t>(handle)].get();
    }
    // Lets every connection work once, then empties the slots of the closed ones. An
    // exception from a connection ends the pass there, the connection kept.
    void process();
    void reset();

private:
    std::vector<std::unique_ptr<net::AbstractClient>> slots;
};

}  // namespace qor
