#pragma once

#include <memory>

#include "game/SlotTable.h"
#include "net/udp/AbstractServer.h"

namespace qor {

// Owns the servers that a game's scripts host. Each server's handle is the index of its
// slot; a server stays in its slot until it is closed or the manager is reset. Closing
// empties the slot, and empty slots at the end of the table are dropped, so the lowest
// empty slot is reused first.
class NetworkServerManager {
public:
    NetworkServerManager() = default;
    NetworkServerManager(const NetworkServerManager&) = delete;
    NetworkServerManager& operator=(const NetworkServerManager&) = delete;
    // Destroys every server in slot order.
    virtual ~NetworkServerManager();

    // Takes the server and answers its handle. Throws Error when there is none.
    int hostServer(std::unique_ptr<net::AbstractServer> server);
    bool hasServer(int handle) const;
    // The server of a valid handle; the caller checks hasServer first.
    net::AbstractServer* getServer(int handle) const;
    // Empties the slot, destroys its server and drops the empty slots at the end of the
    // table. An invalid handle does nothing.
    void closeServer(int handle);
    // Processes each server in slot order, taking the table's size anew after each one.
    // An exception of a server ends the pass there.
    void process();
    // Destroys every server in slot order; handles start again at 0.
    void reset();

private:
    SlotTable<net::AbstractServer> slots;
};

}  // namespace qor
