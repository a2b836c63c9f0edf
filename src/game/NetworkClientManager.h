#pragma once

#include <memory>

#include "game/SlotTable.h"
#include "net/udp/AbstractClient.h"

namespace qor {

// Owns the client connections that a game's scripts open. Each connection's handle is the
// index of its slot, and no other handle ever changes: a slot is emptied once its
// connection reports closed (the script has polled every event, the disconnect included),
// and the lowest empty slot is reused first.
class NetworkClientManager {
public:
    NetworkClientManager() = default;
    NetworkClientManager(const NetworkClientManager&) = delete;
    NetworkClientManager& operator=(const NetworkClientManager&) = delete;
    // Destroys every connection in slot order.
    virtual ~NetworkClientManager();

    // Takes the connection and answers its handle. Throws Error when there is none.
    int connect(std::unique_ptr<net::AbstractClient> connection);
    bool hasConnection(int handle) const;
    // The connection of a valid handle; the caller checks hasConnection first.
    net::AbstractClient* getConnection(int handle) const;
    // Processes each connection in slot order and destroys those that report closed. An
    // exception of a connection ends the pass there, leaving that connection in its slot.
    void process();
    // Destroys every connection in slot order; handles start again at 0.
    void reset();

private:
    SlotTable<net::AbstractClient> slots;
};

}  // namespace qor
