/*
 * Keeps servers in a slot table and runs them in handle order, using the shared slot helpers.
 */
#include "host/NetworkServerManager.h"

#include <utility>

#include "host/NetworkSlots.h"

namespace qor {

NetworkServerManager::~NetworkServerManager() { destroyAllSlots(slots); }

int NetworkServerManager::hostServer(std::unique_ptr<net::AbstractServer> server) {
    return putInLowestEmptySlot(slots, std::move(server));
}

bool NetworkServerManager::hasServer(int handle) const { return isOccupiedSlot(slots, handle); }

// With servers 0, 1 and 2, closing 1 leaves a gap; closing 2 then drops both slots, and the next
// server gets handle 1.
void NetworkServerManager::closeServer(int handle) {
    if (!hasServer(handle)) return;
    // reset empties the slot before it destroys the server.
    slots[static_cast<std::size_t>(handle)].reset();
    while (!slots.empty() && !slots.back()) slots.pop_back();
}

void NetworkServerManager::process() {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) slots[i]->process();
}

void NetworkServerManager::reset() { destroyAllSlots(slots); }

}  // namespace qor
