/*
 * Drives the snapshot functions of bridge.ecs from Lua and checks them on both sides, by their
 * return values and by the entities in the fixture's store. The tests start from the UNITS schema,
 * take snapshots with create(), change entities or the schema, and then try restore(). The text of
 * zombies() before and after shows whether the world came back or stayed as it was. Refused calls
 * must return false or -1 and leave their reason in the log, which take() hands over and empties.
 */
#include <string>
#include <vector>

#include "game/support/LogLines.h"
#include "scripting/bridges/EntityBridgesFixture.h"

namespace {

const char* UNITS = R"({
    "components": [{"name": "Health", "fields": [{"name": "hp", "type": "Int32"}]}],
    "entities": [{"name": "Zombie", "components": ["Health"]}, {"name": "Rock", "components": []}]
})";
// Gives Health a second field, so the layout differs while the hp values of live entities can
// still be carried over.
const char* UNITS_CHANGED = R"({
    "components": [{"name": "Health", "fields": [{"name": "hp", "type": "Int32"}, {"name": "mp", "type": "Int32"}]}],
    "entities": [{"name": "Zombie", "components": ["Health"]}, {"name": "Rock", "components": []}]
})";

// Has the same names and the same number of components and fields as UNITS; only the type of hp
// differs. Counting alone could not tell the two layouts apart.
const char* UNITS_AS_TEXT = R"({
    "components": [{"name": "Health", "fields": [{"name": "hp", "type": "String"}]}],
    "entities": [{"name": "Zombie", "components": ["Health"]}, {"name": "Rock", "components": []}]
})";

class EntitySnapshotBridgeTest : public bridgetest::EntityBridgesTest {
protected:
    EntitySnapshotBridgeTest() { registerSchema("units", UNITS); }

    int create() const { return eval<int>("return bridge.ecs.snapshot.create()"); }
    // The ID is pasted into the Lua code as text, so a test can pass "1.6" or "'x'" and cover the
    // argument conversion too.
    bool restore(const std::string& id) const {
        return eval<bool>("return bridge.ecs.snapshot.restore(" + id + ")");
    }
    bool isValid(const std::string& id) const {
        return eval<bool>("return bridge.ecs.snapshot.isValid(" + id + ")");
    }
    // The live entities with their hit points, "id:hp" in ID order.
    std::string zombies() {
        std::string text;
        // Covers IDs 1 to 20, more than the tests here spawn. It reads Health of each live entity,
        // so the tests call it only where no Rock should be alive.
        for (std::int64_t id = 1; id <= 20; ++id)
            if (store.manager.entityExists(id))
                text += std::to_string(id) + ":" + std::to_string(readInt(id, "Health", "hp")) + " ";
        return text;
    }

    gametest::LogLines log{"EntitySnapshotBridge"};
};

TEST_F(EntitySnapshotBridgeTest, IDsAreReused) {
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(create(), 1);
    run("bridge.ecs.snapshot.remove(0)");
    EXPECT_FALSE(isValid("0"));
    EXPECT_TRUE(isValid("1"));
    // ID 0 is free again while 1 is still taken, so the next two snapshots get 0 and then 2.
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(create(), 2);
    // Removing an unknown or negative ID does nothing and logs nothing, as the empty log below
    // shows. After removeAll() the numbering starts at 0 again.
    run("bridge.ecs.snapshot.remove(7) bridge.ecs.snapshot.remove(-1) bridge.ecs.snapshot.removeAll()");
    EXPECT_FALSE(isValid("1"));
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(log.take(), "");
}

TEST_F(EntitySnapshotBridgeTest, RestoreRoundTrip) {
    std::int64_t a = spawn("Zombie");
    std::int64_t b = spawn("Zombie");
    writeInt(a, "Health", "hp", 10);
    writeInt(b, "Health", "hp", 20);
    EXPECT_EQ(create(), 0);
    const std::string taken = zombies();

    // Changes the world in three ways: an edited value, a despawned entity and two new ones with
    // IDs 3 and 4. The restore has to undo them all and give "1:10 2:20 " again.
    writeInt(a, "Health", "hp", 11);
    store.manager.despawn(b);
    writeInt(spawn("Zombie"), "Health", "hp", 30);
    spawn("Rock");
    EXPECT_TRUE(restore("0"));
    EXPECT_EQ(zombies(), taken);
    EXPECT_FALSE(store.manager.entityExists(3));
    EXPECT_FALSE(store.manager.entityExists(4));
    // The restore also takes back the next free ID: the new entity gets 3, not 5.
    EXPECT_EQ(spawn("Rock"), 3);

    // A snapshot is not used up by a restore, and the changes made since then have not altered it.
    EXPECT_TRUE(restore("0"));
    EXPECT_EQ(zombies(), taken);
    EXPECT_EQ(spawn("Zombie"), 3);
    EXPECT_EQ(log.take(), "");
}

TEST_F(EntitySnapshotBridgeTest, BadIDsAreRefusedWithoutChange) {
    EXPECT_EQ(create(), 0);
    EXPECT_EQ(create(), 1);
    run("bridge.ecs.snapshot.remove(1)");
    writeInt(spawn("Zombie"), "Health", "hp", 5);
    // Covers an ID below the range, one never handed out, the removed one, both limits of a 32-bit
    // integer, and 1.6, which rounds to the unknown 2.
    for (const char* id : {"-1", "2", "1", "2147483647", "-2147483648", "1.6"}) {
        EXPECT_FALSE(restore(id)) << id;
        EXPECT_EQ(
            log.take(),
            "error|Unexpected error occurred while applying snapshot: Failed to restore snapshot: invalid "
            "snapshot ID:\n\n")
            << id;
        EXPECT_FALSE(isValid(id)) << id;
    }
    // The Zombie was spawned after both snapshots, so it would be gone if a refused restore had
    // touched the manager.
    EXPECT_EQ(zombies(), "1:5 ");
    // A non-number reads as 0, a fraction rounds to the nearest ID.
    EXPECT_TRUE(isValid("'x'"));
    EXPECT_TRUE(isValid("0.4"));
    // Rounds to 1, which was removed above.
    EXPECT_FALSE(isValid("0.6"));
}

TEST_F(EntitySnapshotBridgeTest, SchemaChangeInvalidatesSnapshots) {
    writeInt(spawn("Zombie"), "Health", "hp", 5);
    EXPECT_EQ(create(), 0);
    writeInt(spawn("Zombie"), "Health", "hp", 6);
    registerSchema("units", UNITS_CHANGED);
    // Moves the live entities to the new layout. The assertion below makes sure their values
    // survived, so that a later difference can only come from the restore.
    store.loader.performTranslations();
    const std::string before = zombies();
    ASSERT_EQ(before, "1:5 2:6 ");

    EXPECT_FALSE(isValid("0"));
    EXPECT_FALSE(restore("0"));
    EXPECT_EQ(
        log.take(),
        "error|Unexpected error occurred while applying snapshot: Failed to restore snapshot: entity schema "
        "has changed:\n\n");
    EXPECT_EQ(zombies(), before);
    // The outdated snapshot still occupies ID 0, so the new one gets 1; it is valid because it was
    // taken with the current layout.
    EXPECT_EQ(create(), 1);
    EXPECT_TRUE(isValid("1"));
}

// A game's clean-up replaces its entity manager and keeps the snapshots; the same number of
// schema steps afterwards must not make an old snapshot fit the new layout.
TEST_F(EntitySnapshotBridgeTest, SnapshotsNeverRestoreIntoAReplacedManager) {
    writeInt(spawn("Zombie"), "Health", "hp", 5);
    EXPECT_EQ(create(), 0);
    // The loader is reset along with the manager, so that the next schema is registered from the
    // start for the new, empty manager.
    store.manager = ecs::EntityManager();
    store.loader.reset();
    registerSchema("units", UNITS_AS_TEXT);
    spawn("Zombie");

    EXPECT_FALSE(isValid("0"));
    EXPECT_FALSE(restore("0"));
    EXPECT_NE(log.take().find("Failed to restore snapshot: entity schema has changed"), std::string::npos);
    EXPECT_EQ(create(), 1);
    EXPECT_TRUE(isValid("1"));
}

TEST_F(EntitySnapshotBridgeTest, NoLinkedManager) {
    EXPECT_EQ(create(), 0);
    store.snapshots.setManager(nullptr);
    // -1 reports the failure; it can't be mistaken for a snapshot, since IDs start at 0.
    EXPECT_EQ(create(), -1);
    EXPECT_EQ(log.take(),
              "error|Unexpected error occurred while creating snapshot: Failed to create snapshot: no entity "
              "manager "
              "linked:\n\n");
    EXPECT_FALSE(isValid("0"));
    EXPECT_FALSE(restore("0"));
    EXPECT_NE(log.take().find("Failed to restore snapshot: no entity manager linked"), std::string::npos);
}

}  // namespace
