/*
 * Each call works on one slot table, whose indexes serve as the handles.
 */
#include "game/NetworkServerManager.h"

#include <utility>

namespace qor {

NetworkServerManager::~NetworkServerManager() { slots.clear(); }

int NetworkServerManager::hostServer(std::unique_ptr<net::AbstractServer> server) {
    return slots.insert(std::move(server));
}

bool NetworkServerManager::hasServer(int handle) const { return slots.has(handle); }

net::AbstractServer* NetworkServerManager::getServer(int handle) const {
    // The cast turns a negative handle into a huge index and at() checks no bounds, so has() must
    // have accepted the handle.
    return slots.at(static_cast<std::size_t>(handle));
}

void NetworkServerManager::closeServer(int handle) {
    if (!slots.has(handle)) return;
    slots.destroy(static_cast<std::size_t>(handle));
    // Slots in the middle stay, since removing one would shift later handles: of 0, 1 and 2,
    // closing 1 keeps three slots, then closing 2 leaves one.
    slots.dropEmptyEnd();
}

void NetworkServerManager::process() {
    // A server's processing may host or close servers: the size is read anew each time.
    for (std::size_t index = 0; index < slots.size(); ++index) {
        if (net::AbstractServer* server = slots.at(index)) server->process();
    }
}

void NetworkServerManager::reset() { slots.clear(); }

}  // namespace qor
