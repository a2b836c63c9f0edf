/*
 * Keeps connections in a slot table whose indexes serve as handles, and drops closed ones while
 * processing.
 */
#include "game/NetworkClientManager.h"

#include <utility>

namespace qor {

NetworkClientManager::~NetworkClientManager() { slots.clear(); }

int NetworkClientManager::connect(std::unique_ptr<net::AbstractClient> connection) {
    return slots.insert(std::move(connection));
}

bool NetworkClientManager::hasConnection(int handle) const { return slots.has(handle); }

net::AbstractClient* NetworkClientManager::getConnection(int handle) const {
    return slots.at(static_cast<std::size_t>(handle));
}

void NetworkClientManager::process() {
    for (std::size_t index = 0; index < slots.size(); ++index) {
        net::AbstractClient* connection = slots.at(index);
        // Slots emptied earlier stay in the table as gaps.
        if (!connection) continue;
        connection->process();
        // Checked only after processing; emptying the slot moves no other connection, so the loop
        // index remains right.
        if (connection->isClosed()) slots.destroy(index);
    }
}

void NetworkClientManager::reset() { slots.clear(); }

}  // namespace qor
