/*
 * Takes copies of a manager's entity lists, ID map and ID counter, and puts them back on request.
 * Each snapshot sits in a slot whose index is its ID, and its lists are indexed by entity type.
 * Operations that need the manager go through linkedManager(), and those that need an existing
 * snapshot through findSnapshot(), which also compares schema versions. setManager() must
 * therefore be called before a snapshot is created or restored.
 */
#include "ecs/SnapshotManager.h"

#include "foundation/DataStream.h"
#include "foundation/Error.h"

namespace ecs {

// The action is a bare verb such as "restore" that is placed into the error text.
EntityManager& SnapshotManager::linkedManager(const char* action) const {
    if (manager == nullptr)
        throw Error(std::string("Failed to ") + action + " snapshot: no entity manager linked");
    return *manager;
}

const SnapshotManager::Snapshot& SnapshotManager::findSnapshot(int32_t id, const char* action) const {
    const EntityManager& linked = linkedManager(action);
    // getSnapshot() returns null both for an ID out of range and for an emptied slot, so the two
    // cases give the same error.
    const Snapshot* snapshot = getSnapshot(id);
    if (snapshot == nullptr)
        throw Error(std::string("Failed to ") + action + " snapshot: invalid snapshot ID");
    if (snapshot->schemaVersion != linked.schemaVersion) {
        throw Error(std::string("Failed to ") + action + " snapshot: entity schema has changed");
    }
    return *snapshot;
}

int32_t SnapshotManager::createSnapshot() {
    const EntityManager& linked = linkedManager("create");
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->idCounter = linked.idCounter;
    snapshot->schemaVersion = linked.schemaVersion;
    snapshot->idMap = linked.idMap;
    // One entry per entity type slot. An entry stays null when the slot is unoccupied or its list
    // has no live entities, and restoreSnapshot() reads null as "was empty".
    snapshot->entityLists.resize(linked.entityTypes.size());
    for (std::size_t i = 0; i < linked.entityTypes.size(); ++i) {
        const auto& [data, occupied] = linked.entityTypes[i];
        // Inactive types are copied too: their entities stay addressable by ID, and the ID map
        // put back by a restore must match their rows.
        if (occupied && data.entityList.getLiveEntityCount() > 0) {
            snapshot->entityLists[i] = std::make_unique<EntityList>(data.entityList);
        }
    }
    return allocateSnapshot(std::move(snapshot));
}

void SnapshotManager::restoreSnapshot(int32_t id) {
    EntityManager& linked = linkedManager("restore");
    const Snapshot& snapshot = findSnapshot(id, "restore");
    const std::size_t typeCount = linked.entityTypes.size();
    if (snapshot.entityLists.size() != typeCount) {
        throw Error("Snapshot entity list size mismatch (" + std::to_string(snapshot.entityLists.size()) +
                    " vs " + std::to_string(typeCount) + ")");
    }
    for (std::size_t i = 0; i < typeCount; ++i) {
        const bool occupied = linked.entityTypes[i].second;
        // Entities saved for a type that no longer exists would have no list to return to, while
        // the restored ID map would still refer to them.
        if (snapshot.entityLists[i] && !occupied) {
            throw Error("Inconsistent snapshot (invalid entity type " + std::to_string(i) +
                        " has snapshot data)");
        }
    }

    // Copy first, then swap in: nothing below can fail half-way.
    EntityManager::IDMap idMap = snapshot.idMap;
    std::vector<EntityList> lists;
    lists.reserve(typeCount);
    for (std::size_t i = 0; i < typeCount; ++i) {
        // Empty lists fill the gaps so that lists[i] still belongs to type i. Copying, not moving,
        // lets the same snapshot be restored again.
        lists.push_back(snapshot.entityLists[i] ? *snapshot.entityLists[i] : EntityList());
    }
    // The counter and the map go back together so that both describe the moment of the snapshot.
    linked.idCounter = snapshot.idCounter;
    linked.idMap.swap(idMap);
    for (std::size_t i = 0; i < typeCount; ++i) {
        auto& [data, occupied] = linked.entityTypes[i];
        if (!occupied) continue;
        if (snapshot.entityLists[i]) {
            data.entityList = std::move(lists[i]);
            // Set explicitly after the move, so the list points to the manager being restored
            // whatever link the copy carried.
            data.entityList.manager = &linked;
        } else if (data.entityList.getLiveEntityCount() > 0) {
            // The type had no live entities when the snapshot was taken, so those it has now must
            // go.
            data.entityList.destroyAllEntities();
        }
    }
}

// Answers without throwing. True does not promise a successful restore, which also checks the
// entity type slots.
bool SnapshotManager::isSnapshotValid(int32_t id) const {
    const Snapshot* snapshot = getSnapshot(id);
    return snapshot != nullptr && manager != nullptr && snapshot->schemaVersion == manager->schemaVersion;
}

const SnapshotManager::Snapshot* SnapshotManager::getSnapshot(int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(id)].get();
}

// Empties the slot but keeps its place, so the other IDs do not shift. An unknown ID is ignored.
void SnapshotManager::removeSnapshot(int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < slots.size()) slots[static_cast<std::size_t>(id)].reset();
}

// Drops empty slots only from the end, because removing one in the middle would renumber later
// snapshots. Slots {A, empty, B, empty} become {A, empty, B}.
void SnapshotManager::trimSnapshotList() {
    while (!slots.empty() && !slots.back()) slots.pop_back();
}

// Takes the lowest empty slot before growing the list, so IDs are reused: with 0 and 2 in use, the
// next snapshot gets 1. An ID kept after removal may later name a different snapshot.
int32_t SnapshotManager::allocateSnapshot(std::unique_ptr<Snapshot> snapshot) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            slots[i] = std::move(snapshot);
            return static_cast<int32_t>(i);
        }
    }
    slots.push_back(std::move(snapshot));
    return static_cast<int32_t>(slots.size() - 1);
}

void SnapshotManager::serializeSnapshot(DataStream& stream, int32_t id) {
    const Snapshot& snapshot = findSnapshot(id, "serialize");
    stream << static_cast<long long>(snapshot.idCounter);
    throw Error("Failed to serialize snapshot: not yet implemented");
}

void SnapshotManager::deserializeSnapshot(DataStream& stream) {
    const EntityManager& linked = linkedManager("deserialize");
    Snapshot snapshot;
    snapshot.schemaVersion = linked.schemaVersion;
    long long idCounter = 0;
    stream >> idCounter;
    snapshot.idCounter = idCounter;
    throw Error("Failed to deserialize snapshot: not yet implemented");
}

}  // namespace ecs
