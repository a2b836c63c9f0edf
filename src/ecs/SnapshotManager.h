#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ecs/EntityList.h"
#include "ecs/EntityManager.h"
#include "foundation/Logger.h"

class DataStream;

namespace ecs {

// Numbered in-memory copies of all entities of one entity manager. A snapshot can be restored
// only under the schema version it was taken with.
class SnapshotManager {
public:
    struct Snapshot {
        int64_t idCounter = 0;
        EntityManager::IDMap idMap;
        std::vector<std::unique_ptr<EntityList>> entityLists;
        uint32_t schemaVersion = 0;
    };

    SnapshotManager() = default;
    virtual ~SnapshotManager() = default;

    void setManager(EntityManager* value) { manager = value; }
    EntityManager* getManager() const { return manager; }

    int32_t createSnapshot();
    // Validates everything first: a failed restore leaves the manager as it was.
    void restoreSnapshot(int32_t id);
    bool isSnapshotValid(int32_t id) const;
    const Snapshot* getSnapshot(int32_t id) const;
    void removeSnapshot(int32_t id);
    void clearSnapshots() { slots.clear(); }
    void trimSnapshotList();
    int32_t allocateSnapshot(std::unique_ptr<Snapshot> snapshot);

    // Not available yet: both end with an Error after the ID counter.
    void serializeSnapshot(DataStream& stream, int32_t id);
    void deserializeSnapshot(DataStream& stream);

private:
    const Snapshot& findSnapshot(int32_t id, const char* action) const;
    EntityManager& linkedManager(const char* action) const;

    EntityManager* manager = nullptr;
    std::vector<std::unique_ptr<Snapshot>> slots;
    Logger logger{"SnapshotManager"};
};

}  // namespace ecs
