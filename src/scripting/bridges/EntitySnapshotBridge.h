#pragma once

#include <cstdint>

#include "ecs/SnapshotManager.h"
#include "foundation/Logger.h"
#include "lua/AbstractBridge.h"

namespace lua {

// bridge.ecs.snapshot: the scripts take in-memory snapshots of every entity of their game and
// restore them later, by snapshot ID. A failed create answers -1 and a failed restore false,
// each with the reason in the log.
class EntitySnapshotBridge : public AbstractBridge {
public:
    explicit EntitySnapshotBridge(ecs::SnapshotManager& snapshots);

    void onLoad(BridgeLoader& loader) override;

private:
    std::int32_t create();
    bool restore(std::int32_t id);
    bool isValid(std::int32_t id);
    void remove(std::int32_t id);
    void removeAll();

    ecs::SnapshotManager& snapshots;
    Logger logger{"EntitySnapshotBridge"};
};

}  // namespace lua
