/*
 * Exercises taking, restoring and dropping snapshots of an entity manager with two registered
 * types. The tests change the live lists by spawning and despawning, and a restore puts back both
 * the lists and the ID counter. A snapshot is bound to the schema version it was taken under, so a
 * later schema change makes it unusable although it keeps its ID. Some snapshots are built by hand
 * to reach failures that createSnapshot would not produce.
 */
#include <gtest/gtest.h>

#include "EcsHelpers.h"
#include "ecs/SnapshotManager.h"
#include "foundation/DataStream.h"

using namespace ecs;
using namespace ecs::test;
using data::Type;
using data::Variant;

namespace {
class Snapshots : public ::testing::Test, protected TwoTypes {
protected:
    // Base classes are constructed before members and destroyed after them, so the manager exists
    // when it is linked here and outlives the snapshots.
    Snapshots() { snapshots.setManager(&manager); }

    SnapshotManager snapshots;
};
}  // namespace

TEST_F(Snapshots, IDsAreReusedLowestFirst) {
    EXPECT_EQ(snapshots.createSnapshot(), 0);
    EXPECT_EQ(snapshots.createSnapshot(), 1);
    EXPECT_EQ(snapshots.createSnapshot(), 2);
    snapshots.removeSnapshot(1);
    EXPECT_EQ(snapshots.getSnapshot(1), nullptr);
    // The freed slot 1 is filled before the list grows to a slot 3.
    EXPECT_EQ(snapshots.createSnapshot(), 1);
    snapshots.removeSnapshot(2);
    // Removing an ID that was not handed out is ignored.
    snapshots.removeSnapshot(7);
    // Trimming must not disturb the numbering: with 0 and 1 in use the next ID is 2, whether slot
    // 2 was cut off or merely left empty.
    snapshots.trimSnapshotList();
    EXPECT_EQ(snapshots.createSnapshot(), 2);
    snapshots.removeSnapshot(2);
    snapshots.removeSnapshot(1);
    snapshots.trimSnapshotList();
    EXPECT_TRUE(snapshots.isSnapshotValid(0));
    EXPECT_FALSE(snapshots.isSnapshotValid(1));
    EXPECT_FALSE(snapshots.isSnapshotValid(-1));
    snapshots.clearSnapshots();
    EXPECT_FALSE(snapshots.isSnapshotValid(0));
    EXPECT_EQ(snapshots.createSnapshot(), 0);
}

TEST_F(Snapshots, RestoreRevivesEntitiesAndTheIDCounter) {
    const int64_t a = manager.spawn(typeA);
    const int64_t b = manager.spawn(typeB);
    EntityList& listA = manager.getEntityList(typeA);
    // Row 0 holds the type's default values, so the first entity sits in row 1.
    writeField<int32_t>(listA, 1, n, 11);
    stringField(listA, 1, s) = "kept";
    refListField(listA, 1, r) = {b};
    const int32_t snapshot = snapshots.createSnapshot();

    manager.despawn(a);
    // After the collection the live list may no longer hold the row, so the restore has to work
    // from the snapshot's own copy.
    manager.runGC(typeA);
    const int64_t afterSnapshot = manager.spawn(typeA);
    manager.spawn(typeB);
    snapshots.restoreSnapshot(snapshot);

    EXPECT_TRUE(manager.entityExists(a));
    EXPECT_TRUE(manager.entityExists(b));
    EXPECT_FALSE(manager.entityExists(afterSnapshot));
    EntityList& restored = manager.getEntityList(typeA);
    EXPECT_EQ(restored.getManager(), &manager);
    // Looked up through the manager, which checks that the restore also brought the mapping from
    // ID to row up to date.
    const uint32_t row = manager.getEntityListIndex(a);
    EXPECT_EQ(readField<int32_t>(restored, row, n), 11);
    EXPECT_EQ(stringField(restored, row, s), "kept");
    EXPECT_EQ(refListField(restored, row, r), (EntityList::RefList{b}));
    // The counter went back as well, so this spawn receives the ID that afterSnapshot had. An ID
    // kept from after the snapshot can therefore come to name a different entity.
    EXPECT_EQ(manager.spawn(typeA), afterSnapshot);
    // The snapshot stays and can be restored again.
    snapshots.restoreSnapshot(snapshot);
    EXPECT_EQ(manager.getEntityList(typeB).getLiveEntityCount(), 1u);
}

TEST_F(Snapshots, TypesWithoutEntitiesAreEmptiedKeepingDefaults) {
    const int32_t snapshot = snapshots.createSnapshot();
    EXPECT_EQ(snapshots.getSnapshot(snapshot)->entityLists.size(), 2u);
    // The vector has a slot for each type, but a type without entities is stored as null; check
    // the pointer before using a list.
    EXPECT_FALSE(snapshots.getSnapshot(snapshot)->entityLists[typeA]);
    const int64_t id = manager.spawn(typeA);
    manager.spawn(typeA);
    snapshots.restoreSnapshot(snapshot);
    EXPECT_FALSE(manager.entityExists(id));
    EntityList& listA = manager.getEntityList(typeA);
    EXPECT_EQ(listA.getLiveEntityCount(), 0u);
    // A capacity of 1 is the default row alone: both spawned rows are gone, while row 0 still
    // yields its default 6.
    EXPECT_EQ(listA.getCapacity(), 1u);
    EXPECT_EQ(readField<int32_t>(listA, 0, n), 6);
    EXPECT_EQ(manager.spawn(typeA), 1);
}

TEST_F(Snapshots, SchemaChangeInvalidates) {
    const int32_t snapshot = snapshots.createSnapshot();
    EXPECT_TRUE(snapshots.isSnapshotValid(snapshot));
    // A new component is enough to change the schema version, even though no entity type uses it
    // yet.
    manager.registerComponentDefinition(makeComponent("New", {{"x", Type::Int8}}));
    EXPECT_FALSE(snapshots.isSnapshotValid(snapshot));
    // Invalid does not mean removed: the snapshot can still be fetched and holds its ID.
    EXPECT_NE(snapshots.getSnapshot(snapshot), nullptr);
    EXPECT_EQ(errorText([&] { snapshots.restoreSnapshot(snapshot); }),
              "Failed to restore snapshot: entity schema has changed");
    EXPECT_EQ(errorText([&] { snapshots.restoreSnapshot(5); }),
              "Failed to restore snapshot: invalid snapshot ID");
}

TEST_F(Snapshots, FailedRestoreChangesNothing) {
    const int64_t a = manager.spawn(typeA);
    manager.spawn(typeB);
    const int32_t snapshot = snapshots.createSnapshot();
    manager.despawn(a);
    const int64_t later = manager.spawn(typeA);
    // A snapshot holding data for a type that is no longer registered cannot be restored.
    auto broken = std::make_unique<SnapshotManager::Snapshot>();
    // The spawns so far received 1, 2 and 3. If the failed restore let this counter through, the
    // spawn further down would not return 4.
    broken->idCounter = 1;
    // Unregistering type B below raises the schema version by one.
    broken->schemaVersion = manager.getSchemaVersion() + 1;
    broken->entityLists.resize(2);
    broken->entityLists[typeB] = std::make_unique<EntityList>(manager.getEntityList(typeB));
    // Type A has slot 0 and comes before the faulty slot 1. A restore that replaced lists while
    // still checking them would already have changed A when it met the error.
    broken->entityLists[typeA] = std::make_unique<EntityList>(manager.getEntityList(typeA));
    const int32_t brokenID = snapshots.allocateSnapshot(std::move(broken));
    EXPECT_EQ(brokenID, 1);
    manager.unregisterEntityDefinition(typeB);
    // Validity compares schema versions and does not look into the lists, so this snapshot passes
    // here and is refused during the restore.
    ASSERT_TRUE(snapshots.isSnapshotValid(brokenID));

    EXPECT_EQ(errorText([&] { snapshots.restoreSnapshot(brokenID); }),
              "Inconsistent snapshot (invalid entity type 1 has snapshot data)");
    EXPECT_FALSE(manager.entityExists(a));
    EXPECT_TRUE(manager.entityExists(later));
    EXPECT_EQ(manager.spawn(typeA), later + 1);

    EXPECT_FALSE(snapshots.isSnapshotValid(snapshot));
    registerType(manager, "C", {{"x", Type::Int8}});
    registerType(manager, "D", {{"x", Type::Int8}});
    auto mismatch = std::make_unique<SnapshotManager::Snapshot>();
    // Read after both registrations, because an outdated version would be refused before the list
    // sizes are compared.
    mismatch->schemaVersion = manager.getSchemaVersion();
    mismatch->entityLists.resize(2);
    const int32_t mismatchID = snapshots.allocateSnapshot(std::move(mismatch));
    EXPECT_EQ(errorText([&] { snapshots.restoreSnapshot(mismatchID); }),
              "Snapshot entity list size mismatch (2 vs 3)");
    EXPECT_TRUE(manager.entityExists(later));
}

TEST_F(Snapshots, InactiveTypesAreRestoredToo) {
    // A switched-off type keeps its entities, addressable by ID; after a restore the ID map must
    // still name their rows.
    const int64_t b = manager.spawn(typeB);
    // Switched off before the snapshot is taken, since setting a type's activity changes the
    // schema version and would invalidate it.
    manager.setEntityTypeActive(typeB, false);
    const int32_t snapshot = snapshots.createSnapshot();
    EXPECT_TRUE(snapshots.getSnapshot(snapshot)->entityLists[typeB]);
    manager.despawn(b);
    const int64_t later = manager.spawn(typeB);
    snapshots.restoreSnapshot(snapshot);
    const EntityList& list = manager.getEntityList(typeB);
    EXPECT_EQ(list.getLiveEntityCount(), 1u);
    EXPECT_EQ(list.getEntityID(manager.getEntityListIndex(b)), b);
    EXPECT_FALSE(manager.entityExists(later));
    // Despawning by ID must reach the restored row; with an outdated mapping the live count would
    // not drop to 0.
    manager.despawn(b);
    EXPECT_EQ(list.getLiveEntityCount(), 0u);
}

TEST_F(Snapshots, StreamsAreNotImplemented) {
    const int32_t snapshot = snapshots.createSnapshot();
    DataStream stream;
    stream.openMemory(std::vector<char>());
    EXPECT_EQ(errorText([&] { snapshots.serializeSnapshot(stream, snapshot); }),
              "Failed to serialize snapshot: not yet implemented");
    // Eight bytes are written before the call gives up, so a failed serialization still leaves the
    // stream changed.
    EXPECT_EQ(stream.getDataSize(), 8u);
    EXPECT_EQ(errorText([&] { snapshots.serializeSnapshot(stream, 3); }),
              "Failed to serialize snapshot: invalid snapshot ID");
    stream.seek(0);
    EXPECT_EQ(errorText([&] { snapshots.deserializeSnapshot(stream); }),
              "Failed to deserialize snapshot: not yet implemented");
    // The failed read must not leave a half-made snapshot behind in the next free slot.
    EXPECT_EQ(snapshots.getSnapshot(1), nullptr);
    // Setting the activity counts as a schema change, which is reported ahead of the missing
    // implementation.
    manager.setEntityTypeActive(typeA, true);
    EXPECT_EQ(errorText([&] { snapshots.serializeSnapshot(stream, snapshot); }),
              "Failed to serialize snapshot: entity schema has changed");
}

TEST(SnapshotManager, NoManagerLinked) {
    SnapshotManager snapshots;
    DataStream stream;
    EXPECT_EQ(errorText([&] { snapshots.createSnapshot(); }),
              "Failed to create snapshot: no entity manager linked");
    EXPECT_EQ(errorText([&] { snapshots.restoreSnapshot(0); }),
              "Failed to restore snapshot: no entity manager linked");
    EXPECT_EQ(errorText([&] { snapshots.serializeSnapshot(stream, 0); }),
              "Failed to serialize snapshot: no entity manager linked");
    EXPECT_EQ(errorText([&] { snapshots.deserializeSnapshot(stream); }),
              "Failed to deserialize snapshot: no entity manager linked");
    // Storing a finished snapshot needs no manager, but validity does: without one there is no
    // schema version to compare with.
    EXPECT_EQ(snapshots.allocateSnapshot(std::make_unique<SnapshotManager::Snapshot>()), 0);
    EXPECT_FALSE(snapshots.isSnapshotValid(0));
    EXPECT_EQ(snapshots.getManager(), nullptr);
}
