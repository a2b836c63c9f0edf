#pragma once

#include <memory>
#include <vector>

#include "net/udp/AbstractServer.h"

namespace qor {

// Owns the game's servers, each named by the index of its slot (its handle). A server
// stays until closeServer or reset; closing drops the empty slots at the end, so the
// next server may take a handle again. Main thread only.
class NetworkServerManager {
public:
    NetworkServerManager() = default;
    NetworkServerManager(const NetworkServerManager&) = delete;
    NetworkServerManager& operator=(const NetworkServerManager&) = delete;
    virtual ~NetworkServerManager();

    // Takes the server into the lowest empty slot, or a new one at the end.
    int hostServer(std::unique_ptr<net::AbstractServer> server);
    bool hasServer(int handle) const;
    // No check: callers ask hasServer first.
    net::AbstractServer* getServer(int handle) const { return slots[static_cast<std::size_t>(handle)].get(); }
    // Empties the slot before the server goes, so nothing it triggers while closing finds
    // it; an unknown handle does nothing.
    void closeServer(int handle);
    // Lets every server work once. The table may change during a call, so its size is
    // read again each time. An exception from a server ends the pass there.
    void process();
    void reset();

private:
    std::vector<std::unique_ptr<net::AbstractServer>> slots;
};

}  // namespace qor
