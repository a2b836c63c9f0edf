/*
 * Follows entities through the manager: spawn, despawn, garbage collection, ID swaps and a full
 * reset. Entity IDs come from one counter shared by the types, while row indexes belong to one
 * list, where row 0 is the prototype and spawned entities start at row 1. Despawning ends the ID
 * at once but leaves a dead row behind, and runGC later closes the gaps. The tests therefore check
 * both directions, from ID to row in the manager and from row to ID in the list.
 */
#include <gtest/gtest.h>

#include "EcsHelpers.h"

using namespace ecs;
using namespace ecs::test;
using data::Type;
using data::Variant;

namespace {
class EntityLifecycle : public ::testing::Test, protected TwoTypes {
protected:
    // The TwoTypes base is built before this member, so the manager and typeA are ready. Each test
    // gets a new fixture, which is why its first spawn has ID 1.
    EntityList& listA = manager.getEntityList(typeA);
};
}  // namespace

TEST_F(EntityLifecycle, IDsCountFromOneAcrossTypes) {
    EXPECT_EQ(manager.spawn(typeA), 1);
    EXPECT_EQ(manager.spawn(typeB), 2);
    EXPECT_EQ(manager.spawn(typeA), 3);
    EXPECT_EQ(manager.getEntityType(2), typeB);
    // Entity 3 is only the second of type A, so it sits in row 2 of that list.
    EXPECT_EQ(manager.getEntityListIndex(3), 2u);
    EXPECT_EQ(readField<int32_t>(listA, 2, n), 6);
    EXPECT_EQ(listA.getEntityID(2), 3);
    EXPECT_FALSE(manager.entityExists(0));
}

TEST_F(EntityLifecycle, DespawnKeepsTheRowUntilCollection) {
    const int64_t a = manager.spawn(typeA);
    manager.spawn(typeA);
    manager.spawn(typeA);
    manager.despawn(a);
    EXPECT_FALSE(manager.entityExists(a));
    EXPECT_EQ(errorText([&] { manager.getEntityType(a); }),
              "Attempt to access type of non-existent entity (ID = 1)");
    EXPECT_EQ(errorText([&] { manager.getEntityListIndex(-4); }),
              "Attempt to access index of non-existent entity (ID = -4)");
    EXPECT_EQ(errorText([&] { manager.despawn(a); }), "Attempt to despawn non-existent entity (ID = 1)");
    EXPECT_EQ(errorText([&] { manager.checkEntityAccessImpl(a); }), "Invalid entity requested (ID = 1)");
    EXPECT_NO_THROW(manager.checkEntityAccessImpl(2));
    // The capacity counts the prototype, the dead row 1 and the live rows 2 and 3.
    EXPECT_EQ(listA.getCapacity(), 4u);
    EXPECT_EQ(listA.first(), 2u);
    // A spawn appends behind dead rows.
    manager.despawn(2);
    manager.despawn(3);
    EXPECT_EQ(manager.getEntityListIndex(manager.spawn(typeA)), 4u);
}

TEST_F(EntityLifecycle, GarbageCollectionCompactsInOrder) {
    std::vector<int64_t> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(manager.spawn(typeA));
    // Rows 2 and 4 will survive, so they get a text, a ref list and a number that can be
    // recognised after the move.
    stringField(listA, 2, s) = "second";
    refListField(listA, 4, r) = {7, 8};
    writeField<int32_t>(listA, 4, n, 44);
    manager.despawn(ids[0]);
    manager.despawn(ids[2]);
    // Rows 1 and 3 are dead, so row 2 moves to row 1 and row 4 to row 2. With the prototype that
    // leaves a capacity of 3.
    manager.runGC(typeA);
    EXPECT_EQ(listA.getCapacity(), 3u);
    EXPECT_EQ(listA.getDeadEntityCount(), 0u);
    EXPECT_EQ(listA.getLiveEntityCount(), 2u);
    EXPECT_EQ(manager.getEntityListIndex(ids[1]), 1u);
    EXPECT_EQ(manager.getEntityListIndex(ids[3]), 2u);
    EXPECT_EQ(listA.getEntityID(1), ids[1]);
    EXPECT_EQ(listA.getEntityID(2), ids[3]);
    EXPECT_EQ(stringField(listA, 1, s), "second");
    EXPECT_EQ(refListField(listA, 2, r), (EntityList::RefList{7, 8}));
    EXPECT_EQ(readField<int32_t>(listA, 2, n), 44);

    manager.despawn(ids[1]);
    manager.despawn(ids[3]);
    manager.runGC(typeA);
    EXPECT_EQ(listA.getCapacity(), 1u);
    // Even when no entity survives, collection keeps row 0 with its default, which later spawns
    // need.
    EXPECT_EQ(readField<int32_t>(listA, 0, n), 6);
}

TEST_F(EntityLifecycle, SwapBothLive) {
    const int64_t a = manager.spawn(typeA);
    const int64_t b = manager.spawn(typeB);
    // The rows stay where they are and only the IDs trade places: a now names the type B row and b
    // the type A row.
    manager.swapEntityIDs(a, b);
    EXPECT_EQ(manager.getEntityType(a), typeB);
    EXPECT_EQ(manager.getEntityType(b), typeA);
    EXPECT_EQ(manager.getEntityListIndex(b), 1u);
    EXPECT_EQ(listA.getEntityID(1), b);
    EXPECT_EQ(manager.getEntityList(typeB).getEntityID(1), a);
}

TEST_F(EntityLifecycle, SwapOneLiveMovesTheEntityToTheOtherID) {
    const int64_t a = manager.spawn(typeA);
    const int64_t b = manager.spawn(typeA);
    manager.despawn(b);
    // ID b is dead but was issued once, so it may take over a's row 1. Its own dead row 2 is not
    // used again.
    manager.swapEntityIDs(a, b);
    EXPECT_FALSE(manager.entityExists(a));
    EXPECT_EQ(manager.getEntityListIndex(b), 1u);
    EXPECT_EQ(listA.getEntityID(1), b);
    // The same with the live entity second.
    manager.swapEntityIDs(a, b);
    EXPECT_TRUE(manager.entityExists(a));
    EXPECT_FALSE(manager.entityExists(b));
    EXPECT_EQ(listA.getEntityID(1), a);
}

TEST_F(EntityLifecycle, SwapEdgeCases) {
    const int64_t a = manager.spawn(typeA);
    // Equal IDs are accepted without effect, even 0 with 0 or a dead ID. A 0 paired with another
    // ID is an error.
    manager.swapEntityIDs(0, 0);
    manager.swapEntityIDs(a, a);
    EXPECT_EQ(errorText([&] { manager.swapEntityIDs(a, 0); }), "Attempt to swap null entity (IDs = 1, 0)");
    EXPECT_EQ(errorText([&] { manager.swapEntityIDs(0, a); }), "Attempt to swap null entity (IDs = 0, 1)");
    manager.despawn(a);
    manager.swapEntityIDs(a, a);
    // Neither live: nothing happens.
    manager.spawn(typeA);
    manager.despawn(2);
    manager.swapEntityIDs(1, 2);
    EXPECT_FALSE(manager.entityExists(1));
    EXPECT_FALSE(manager.entityExists(2));
}

TEST_F(EntityLifecycle, SwapToAnUnissuedIDIsRefused) {
    const int64_t a = manager.spawn(typeA);
    // Only ID 1 has been issued. If 5 were taken now, the counter would reach it later and hand it
    // out a second time.
    EXPECT_EQ(errorText([&] { manager.swapEntityIDs(a, 5); }),
              "Attempt to swap to an entity ID that was never issued (IDs = 1, 5)");
    EXPECT_EQ(errorText([&] { manager.swapEntityIDs(7, a); }),
              "Attempt to swap to an entity ID that was never issued (IDs = 7, 1)");
    EXPECT_EQ(manager.getEntityListIndex(a), 1u);
    // The next spawn still hands out a fresh ID.
    EXPECT_EQ(manager.spawn(typeA), 2);
}

TEST_F(EntityLifecycle, ResetAllRestartsIDs) {
    manager.spawn(typeA);
    manager.spawn(typeB);
    // A reset drops the entities and restarts the counter but keeps the registered types, so typeB
    // can be spawned without registering it again.
    manager.resetAll();
    EXPECT_FALSE(manager.entityExists(1));
    EXPECT_EQ(listA.getCapacity(), 1u);
    EXPECT_EQ(manager.spawn(typeB), 1);
    EXPECT_TRUE(manager.hasEntityDefinition(typeA));
}
