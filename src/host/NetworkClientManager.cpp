#include "host/NetworkClientManager.h"

#include "host/NetworkSlots.h"

namespace qor {

NetworkClientManager::~NetworkClientManager() { destroyAllSlots(slots); }

int NetworkClientManager::connect(std::unique_ptr<net::AbstractClient> connection) {
    return putInLowestEmptySlot(slots, std::move(connection));
}

bool NetworkClientManager::hasConnection(int handle) const { return isOccupiedSlot(slots, handle); }

void NetworkClientManager::process() {
    // By index: a connection's work may add connections and move the table.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        slots[i]->process();
        // reset empties the slot before it destroys the connection.
        if (slots[i]->isClosed()) slots[i].reset();
    }
}

void NetworkClientManager::reset() { destroyAllSlots(slots); }

}  // namespace qor
