/*
 * Passes snapshot requests from scripts to the snapshot manager, with integer IDs standing for the
 * snapshots. Creating and restoring catch standard exceptions, log them and answer a failure
 * value, while the remaining calls are forwarded without such a guard.
 */
#include "scripting/bridges/EntitySnapshotBridge.h"

#include <exception>

namespace lua {

EntitySnapshotBridge::EntitySnapshotBridge(ecs::SnapshotManager& snapshots) : snapshots(snapshots) {}

void EntitySnapshotBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&EntitySnapshotBridge::create>("ecs.snapshot.create", *this);
    loader.bind<&EntitySnapshotBridge::restore>("ecs.snapshot.restore", *this);
    loader.bind<&EntitySnapshotBridge::isValid>("ecs.snapshot.isValid", *this);
    loader.bind<&EntitySnapshotBridge::remove>("ecs.snapshot.remove", *this);
    loader.bind<&EntitySnapshotBridge::removeAll>("ecs.snapshot.removeAll", *this);
}

std::int32_t EntitySnapshotBridge::create() {
    try {
        return snapshots.createSnapshot();
    } catch (const std::exception& exception) {
        logger.error("Unexpected error occurred while creating snapshot: {}", exception.what());
        // Marks failure, so a script has to compare the answer with -1 before keeping it as an ID.
        return -1;
    }
}

bool EntitySnapshotBridge::restore(std::int32_t id) {
    try {
        snapshots.restoreSnapshot(id);
        // Reached only when restoring did not throw. On false, nothing is rolled back here.
        return true;
    } catch (const std::exception& exception) {
        logger.error("Unexpected error occurred while applying snapshot: {}", exception.what());
        return false;
    }
}

bool EntitySnapshotBridge::isValid(std::int32_t id) { return snapshots.isSnapshotValid(id); }

void EntitySnapshotBridge::remove(std::int32_t id) { snapshots.removeSnapshot(id); }

void EntitySnapshotBridge::removeAll() { snapshots.clearSnapshots(); }

}  // namespace lua
