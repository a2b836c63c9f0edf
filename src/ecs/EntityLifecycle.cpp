// Entities of the entity manager: IDs, the ID map, spawning, despawning and compaction.
#include "ecs/EntityManager.h"
#include "foundation/Error.h"

namespace ecs {

// Appends a row at the end of the list; rows of despawned entities are not reused until runGC. Row
// 0 is the template, so with a capacity of 1 the first entity gets row 1. The counter moves last,
// so an exception while the list grows leaves it unchanged.
int64_t EntityManager::spawn(uint32_t typeID) {
    EntityList& list = getEntityList(typeID);
    const int64_t id = idCounter + 1;
    const uint32_t row = list.getCapacity();
    list.setCapacity(row + 1);
    list.createEntity(row, id);
    idMap[id] = EntityMapping{typeID, row};
    idCounter = id;
    return id;
}

// The prefix must end with an open "(ID = ", which is completed here. The returned reference is
// valid only until the entry is erased.
const EntityManager::EntityMapping& EntityManager::findEntity(int64_t id, const char* errorPrefix) const {
    const auto it = idMap.find(id);
    if (it == idMap.end()) throw Error(errorPrefix + std::to_string(id) + ")");
    return it->second;
}

void EntityManager::despawn(int64_t id) {
    // Copied by value, because erasing the ID destroys the entry that findEntity refers to.
    const EntityMapping mapping = findEntity(id, "Attempt to despawn non-existent entity (ID = ");
    idMap.erase(id);
    getEntityList(mapping.entityTypeID).destroyEntity(mapping.entityListIndex);
}

// Closes the gaps left by despawned entities while keeping their IDs. With live rows 1, 3 and 4,
// row 1 stays, 3 moves to 2, 4 moves to 3, and the capacity becomes 4. Row indexes held from
// before the call may be stale afterwards.
void EntityManager::runGC(uint32_t typeID) {
    EntityList& list = getEntityList(typeID);
    if (list.getLiveEntityCount() == 0) {
        list.setCapacity(1);
    } else {
        uint32_t destination = 1;
        for (uint32_t row = list.first(); row != list.end(); row = list.next(row), ++destination) {
            // Relocating a row onto itself would clear its ref lists and zero its ID.
            if (row == destination) continue;
            // Must come before the move, which sets the ID in the source row to 0.
            idMap[list.getEntityID(row)].entityListIndex = destination;
            list.relocateEntity(row, destination);
        }
        list.setCapacity(destination);
    }
    list.resetDeadEntityCount();
    list.shrinkToFit();
}

void EntityManager::swapEntityIDs(int64_t a, int64_t b) {
    if (a == b) return;
    const std::string ids = std::to_string(a) + ", " + std::to_string(b) + ")";
    if (a == 0 || b == 0) throw Error("Attempt to swap null entity (IDs = " + ids);
    // An ID the counter has not reached yet would be handed out again by a later spawn.
    if (a > idCounter || b > idCounter)
        throw Error("Attempt to swap to an entity ID that was never issued (IDs = " + ids);
    const auto itA = idMap.find(a);
    const auto itB = idMap.find(b);
    // Both live: the data stays in place and only the IDs change. If 5 is in row 2 and 9 in row 4,
    // row 2 then holds 9 and 5 maps to row 4.
    if (itA != idMap.end() && itB != idMap.end()) {
        getEntityList(itA->second.entityTypeID).setEntityID(itA->second.entityListIndex, b);
        getEntityList(itB->second.entityTypeID).setEntityID(itB->second.entityListIndex, a);
        std::swap(itA->second, itB->second);
    } else if (itA != idMap.end() || itB != idMap.end()) {
        // One live: its entity takes over the other ID, and the old one stops existing. If neither
        // is live, nothing happens.
        const auto live = itA != idMap.end() ? itA : itB;
        const int64_t newID = live == itA ? b : a;
        const EntityMapping mapping = live->second;
        getEntityList(mapping.entityTypeID).setEntityID(mapping.entityListIndex, newID);
        idMap.erase(live);
        idMap[newID] = mapping;
    }
}

uint32_t EntityManager::getEntityType(int64_t id) const {
    return findEntity(id, "Attempt to access type of non-existent entity (ID = ").entityTypeID;
}

uint32_t EntityManager::getEntityListIndex(int64_t id) const {
    return findEntity(id, "Attempt to access index of non-existent entity (ID = ").entityListIndex;
}

void EntityManager::checkEntityAccessImpl(int64_t id) const {
    findEntity(id, "Invalid entity requested (ID = ");
}

// Entity types stay registered, but numbering restarts at 1, so an ID kept from before can come to
// mean a new entity.
void EntityManager::resetAll() {
    for (auto& [data, isOccupied] : entityTypes) {
        if (isOccupied) data.entityList.destroyAllEntities();
    }
    idMap.clear();
    idCounter = 0;
}

}  // namespace ecs
