/*
 * Exercises the registry side of EntityManager: how component, field and entity type IDs are
 * handed out, kept, reused and released, and how activation, lookups and the schema version
 * respond. Component definitions are registered first, because an entity type is built from the
 * component IDs that registration returns. The tests then change one registration and check the
 * effect on names, slot counts, sorted type lists and entity lists. Numeric IDs in the
 * expectations follow from registration order in a fresh manager, starting at 0, so adding or
 * reordering a registration shifts them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EcsHelpers.h"
#include "foundation/Error.h"
#include "support/LogCapture.h"

using namespace ecs;
using namespace ecs::test;
using data::Type;
using data::Variant;

namespace {
constexpr uint32_t none = EntityManager::invalidID;

// Registers a component "<name>" with one Int32 field "v" and answers its ID.
uint32_t addComponent(EntityManager& manager, const std::string& name, int32_t importance = 0) {
    // The definition is rebuilt around a copied field so that only the importance can differ
    // between two calls with the same name. Equal importance therefore gives an equal definition,
    // and another value gives a distinct one.
    ComponentDefinition component = makeComponent(name, {{"v", Type::Int32}});
    FieldDefinition field = component.getField(0);
    field.setImportance(importance);
    ComponentDefinition changed;
    changed.setName(name);
    changed.addField(field);
    return manager.registerComponentDefinition(changed);
}
}  // namespace

// Registering an equal definition must be a no-op that answers the existing ID. The repeated "pos"
// leaves one component and the same schema version.
TEST(EntityManager, EqualComponentKeepsIDAndVersion) {
    EntityManager manager;
    const uint32_t id = addComponent(manager, "pos");
    const uint32_t version = manager.getSchemaVersion();
    EXPECT_EQ(addComponent(manager, "pos"), id);
    EXPECT_EQ(manager.getSchemaVersion(), version);
    EXPECT_EQ(manager.getComponentCount(), 1u);

    // Importance alone is enough to make the definition unequal, so this takes a new ID and raises
    // the version by exactly one. The older registration stays valid under its own ID with its own
    // field, while the name now leads to the newer one.
    const uint32_t changed = addComponent(manager, "pos", 1);
    EXPECT_NE(changed, id);
    EXPECT_EQ(manager.getSchemaVersion(), version + 1);
    EXPECT_EQ(manager.lookupComponentID("pos"), changed);
    EXPECT_TRUE(manager.hasComponentDefinition(id));
    EXPECT_NE(manager.lookupFieldID(changed, "v"), manager.lookupFieldID(id, "v"));

    // Removing the older registration leaves the name on the newer one.
    manager.unregisterComponentDefinition(id);
    EXPECT_EQ(manager.lookupComponentID("pos"), changed);
    manager.unregisterComponentDefinition(changed);
    EXPECT_EQ(manager.lookupComponentID("pos"), none);
}

// Entity types follow the same rule as components: an equal definition answers the old ID without
// raising the version.
TEST(EntityManager, EqualEntityTypeKeepsIDAndNameFollowsNewest) {
    EntityManager manager;
    const uint32_t c = addComponent(manager, "c");
    const uint32_t first = manager.registerEntityDefinition(makeEntity("orc", {c}));
    const uint32_t version = manager.getSchemaVersion();
    EXPECT_EQ(manager.registerEntityDefinition(makeEntity("orc", {c})), first);
    EXPECT_EQ(manager.getSchemaVersion(), version);

    EntityDefinition changed = makeEntity("orc", {c});
    // A default value takes part in the comparison. The name and component list are unchanged, yet
    // the default of 4 for field 0 of the component makes this a second type.
    changed.addDefaultValue({c, 0}, Variant(int32_t{4}));
    const uint32_t second = manager.registerEntityDefinition(changed);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.lookupEntityTypeID("orc"), second);
    // Removing the older type must not clear the name, since it already belongs to the newer
    // registration.
    manager.unregisterEntityDefinition(first);
    EXPECT_EQ(manager.lookupEntityTypeID("orc"), second);
    EXPECT_EQ(manager.getEntityTypeCount(), 1u);
    EXPECT_EQ(manager.lookupEntityTypeID("elf"), none);
}

TEST(EntityManager, IDsAreReusedLowestFirst) {
    EntityManager manager;
    const uint32_t c = addComponent(manager, "c");
    for (const char* name : {"a", "b", "d"}) manager.registerEntityDefinition(makeEntity(name, {c}));
    // The three types hold IDs 0, 1 and 2, and removing 1 leaves a gap. "e" fills it, so the ID
    // count stays 3. With no gap left, "f" gets 3 and the count grows to 4.
    manager.unregisterEntityDefinition(1);
    EXPECT_FALSE(manager.hasEntityDefinition(1));
    EXPECT_EQ(manager.registerEntityDefinition(makeEntity("e", {c})), 1u);
    EXPECT_EQ(manager.getEntityTypeIDCount(), 3u);
    EXPECT_EQ(manager.registerEntityDefinition(makeEntity("f", {c})), 3u);
    EXPECT_EQ(manager.getEntityTypeIDCount(), 4u);

    // Components and fields alike.
    const uint32_t c1 = addComponent(manager, "c1");
    const uint32_t c2 = addComponent(manager, "c2");
    const uint32_t field1 = manager.lookupFieldID(c1, "v");
    // Removing a component also frees its field IDs, and a freed field reports index -1. "c3" then
    // takes over both the component ID and the field ID of "c1", so an ID kept across an
    // unregistration may silently denote something else.
    manager.unregisterComponentDefinition(c1);
    EXPECT_FALSE(manager.hasFieldDefinition(field1));
    EXPECT_EQ(manager.getFieldIndex(field1), -1);
    EXPECT_EQ(addComponent(manager, "c3"), c1);
    EXPECT_EQ(manager.lookupFieldID(c1, "v"), field1);
    // The ID count is one past the highest slot in use, so the reused slot does not raise it: c,
    // c3 and c2 occupy IDs 0 to 2, with one field each.
    EXPECT_EQ(manager.getComponentIDCount(), c2 + 1);
    EXPECT_EQ(manager.getFieldIDCount(), 3u);
}

TEST(EntityManager, FieldMappingsPointBack) {
    EntityManager manager;
    const uint32_t c =
        manager.registerComponentDefinition(makeComponent("c", {{"a", Type::Bool}, {"b", Type::Float}}));
    const uint32_t b = manager.lookupFieldID(c, "b");
    EXPECT_EQ(manager.getFieldIndex(b), 1);
    EXPECT_EQ(manager.getFieldDefinition(b).getName(), "b");
    EXPECT_EQ(manager.getFieldDefinition(b).getID(), b);
    // Field names are case-sensitive, and an unknown component ID answers the invalid ID rather
    // than raising an error.
    EXPECT_EQ(manager.lookupFieldID(c, "B"), none);
    EXPECT_EQ(manager.lookupFieldID(c + 1, "b"), none);
    // Deactivation does not hide fields from lookup; only unregistering the component does.
    manager.setComponentActive(c, false);
    EXPECT_EQ(manager.lookupFieldID(c, "b"), b);
    manager.unregisterComponentDefinition(c);
    EXPECT_EQ(manager.lookupFieldID(c, "b"), none);

    // Both field slots were freed above, so the lowest, 0, is handed out again. The mapping is
    // accepted although no registered component matches it. Releasing the same slot twice is an
    // error.
    EXPECT_EQ(manager.registerFieldMapping({7, 3}), 0u);
    manager.unregisterFieldMapping(0);
    EXPECT_EQ(errorText([&] { manager.unregisterFieldMapping(0); }),
              "Attempt to unregister non-existent field (ID = 0)");
}

TEST(EntityManager, EntityTypeOrder) {
    EntityManager manager;
    const uint32_t c = addComponent(manager, "c");
    const uint32_t d = addComponent(manager, "d");
    for (const char* name : {"b", "a", "ab"}) manager.registerEntityDefinition(makeEntity(name, {c, d}));
    // IDs 0, 1 and 2 belong to "b", "a" and "ab". Sorted by name that is "a", "ab", "b", hence 1,
    // 2, 0; a prefix sorts before the longer name.
    const std::vector<uint32_t> expected{1, 2, 0};
    EXPECT_EQ(manager.getAllEntityTypesWithComponent(c), expected);
    EXPECT_EQ(manager.getEntityTypesWithComponent(d), expected);
    EXPECT_TRUE(manager.compareEntityTypeIDs(1, 2));
    EXPECT_TRUE(manager.compareEntityTypeIDs(2, 0));
    EXPECT_FALSE(manager.compareEntityTypeIDs(0, 1));

    // Same name: ascending ID. A byte above 0x7f sorts after ASCII letters.
    EntityDefinition again = makeEntity("a", {c});
    // The extra default keeps this "a" from being equal to the first one, which would only return
    // ID 1.
    again.addDefaultValue({c, 0}, Variant(int32_t{1}));
    const uint32_t secondA = manager.registerEntityDefinition(again);
    // The name starts with byte 0xc3. Compared as a signed char it would be negative and sort
    // first, so its place at the end shows that bytes are compared as unsigned.
    const uint32_t high = manager.registerEntityDefinition(makeEntity("\xc3\xa9", {c}));
    EXPECT_EQ(manager.getAllEntityTypesWithComponent(c), (std::vector<uint32_t>{1, secondA, 2, 0, high}));
    EXPECT_TRUE(manager.compareEntityTypeIDsWithoutCache(1, secondA));

    // Only the list without "All" leaves out inactive types. Reactivating type 2 has to put it
    // back at its sorted place, not at the end.
    manager.setEntityTypeActive(2, false);
    EXPECT_EQ(manager.getEntityTypesWithComponent(c), (std::vector<uint32_t>{1, secondA, 0, high}));
    manager.setEntityTypeActive(2, true);
    EXPECT_EQ(manager.getEntityTypesWithComponent(c), (std::vector<uint32_t>{1, secondA, 2, 0, high}));
    manager.unregisterEntityDefinition(1);
    EXPECT_EQ(manager.getAllEntityTypesWithComponent(c), (std::vector<uint32_t>{secondA, 2, 0, high}));
}

TEST(EntityManager, ActivationAlwaysRaisesTheSchemaVersion) {
    EntityManager manager;
    const uint32_t c = addComponent(manager, "c");
    const uint32_t t = manager.registerEntityDefinition(makeEntity("t", {c}));
    // The type and component are active from registration, so the first two calls change no state
    // and still raise the version. The expected value is incremented inside each check, so every
    // step must add exactly one.
    uint32_t version = manager.getSchemaVersion();
    manager.setEntityTypeActive(t, true);
    EXPECT_EQ(manager.getSchemaVersion(), ++version);
    manager.setComponentActive(c, true);
    EXPECT_EQ(manager.getSchemaVersion(), ++version);
    manager.setComponentActive(c, false);
    EXPECT_EQ(manager.getSchemaVersion(), ++version);
    EXPECT_FALSE(manager.isComponentActive(c));
}

TEST(EntityManager, InactiveComponentStaysWhileATypeIncludesIt) {
    EntityManager manager;
    const uint32_t c = addComponent(manager, "c");
    const uint32_t t = manager.registerEntityDefinition(makeEntity("t", {c}));
    manager.setComponentActive(c, false);
    manager.setEntityTypeActive(t, false);
    // Being inactive is not enough for removal: the type still includes the component, even though
    // that type is inactive too. Entity types therefore have to be cleaned up before components.
    manager.unregisterInactiveComponents();
    EXPECT_TRUE(manager.hasComponentDefinition(c));
    manager.unregisterInactiveEntityTypes();
    EXPECT_FALSE(manager.hasEntityDefinition(t));
    manager.unregisterInactiveComponents();
    EXPECT_FALSE(manager.hasComponentDefinition(c));
    EXPECT_EQ(manager.getComponentCount(), 0u);
    EXPECT_EQ(manager.getEntityTypeCount(), 0u);
}

TEST(EntityManager, UnregisteredComponentIDIsSkipped) {
    EntityManager manager;
    const uint32_t c = manager.registerComponentDefinition(
        makeComponent("c", {{"x", Type::Int32, data::Mutability::Direct, Variant(int32_t{4})}}));
    // ID 17 was never registered. The type is still created, from "c" alone.
    const uint32_t t = manager.registerEntityDefinition(makeEntity("t", {c, 17}));
    EXPECT_TRUE(manager.hasEntityDefinition(t));
    EXPECT_EQ(manager.getEntityList(t).getFieldDataObjectByteCount(), 16u);
    // No entity has been spawned, so this reads row 0, which holds the field defaults.
    EXPECT_EQ(readField<int32_t>(manager.getEntityList(t), 0, manager.lookupFieldID(c, "x")), 4);

    // The slot of a component that was unregistered is skipped as well.
    const uint32_t gone = addComponent(manager, "gone");
    manager.unregisterComponentDefinition(gone);
    const uint32_t u = manager.registerEntityDefinition(makeEntity("u", {gone}));
    // With its only component gone the type has no fields, and its list takes 8 bytes against 16
    // for the one with an Int32.
    EXPECT_EQ(manager.getEntityList(u).getFieldDataObjectByteCount(), 8u);
    EXPECT_EQ(manager.getAllEntityTypesWithComponent(c), (std::vector<uint32_t>{t}));
}

TEST(EntityManager, DespawnAllAndUnregisterLogsCount) {
    EntityManager manager;
    const uint32_t t = registerType(manager, "T", {{"x", Type::Int32}});
    const uint32_t u = registerType(manager, "U", {{"y", Type::Int8}});
    testsupport::LogCapture log({"EntityManager"}, testsupport::LogCapture::LoggersLevel);

    const int64_t a = manager.spawn(t);
    const int64_t b = manager.spawn(t);
    // Only living entities count in the log text: two of type T were spawned, but one is already
    // gone when the type is removed.
    manager.despawn(a);
    manager.spawn(u);
    manager.unregisterEntityDefinition(t);
    EXPECT_FALSE(manager.entityExists(b));
    manager.unregisterEntityDefinition(u);
    const std::vector<std::string> despawned = {"Despawned 1 entities upon removal of entity type 'T'",
                                                "Despawned 1 entities upon removal of entity type 'U'"};
    EXPECT_EQ(log.texts(), despawned);
    // A type without entities is removed silently, so the captured texts stay the same.
    const uint32_t empty = registerType(manager, "E", {});
    manager.unregisterEntityDefinition(empty);
    EXPECT_EQ(log.texts(), despawned);

    const uint32_t v = registerType(manager, "V", {{"z", Type::Int8}});
    const int64_t c = manager.spawn(v);
    manager.spawn(v);
    EXPECT_EQ(manager.despawnAll(v), 2u);
    EXPECT_FALSE(manager.entityExists(c));
    // The remaining capacity of 1 is the defaults row, which despawning leaves in place.
    EXPECT_EQ(manager.getEntityList(v).getCapacity(), 1u);
}

TEST(EntityManager, AccessChecksAndErrors) {
    EntityManager manager;
    const uint32_t t = registerType(manager, "T", {{"x", Type::Int32}});
    // Access checks ask whether a registration exists, not whether it is active, so the
    // deactivated type still passes.
    manager.setEntityTypeActive(t, false);
    EXPECT_NO_THROW(manager.checkEntityListAccessImpl(t));
    EXPECT_NO_THROW(manager.checkComponentAccessImpl(0));
    EXPECT_NO_THROW(manager.checkFieldAccessImpl(0));
    EXPECT_EQ(errorText([&] { manager.checkEntityListAccessImpl(1); }),
              "Invalid entity list requested (ID = 1)");
    EXPECT_EQ(errorText([&] { manager.checkComponentAccessImpl(1); }),
              "Invalid component definition requested (ID = 1)");
    EXPECT_EQ(errorText([&] { manager.checkFieldAccessImpl(1); }),
              "Invalid field definition requested (ID = 1)");
    EXPECT_EQ(errorText([&] { manager.unregisterComponentDefinition(4294967295u); }),
              "Attempt to unregister non-existent component type (ID = 4294967295)");
    // Once removed, ID 0 fails in the same way as an ID that was never handed out.
    manager.unregisterEntityDefinition(t);
    EXPECT_EQ(errorText([&] { manager.checkEntityListAccessImpl(t); }),
              "Invalid entity list requested (ID = 0)");
    EXPECT_EQ(errorText([&] { manager.unregisterEntityDefinition(t); }),
              "Attempt to unregister non-existent entity type (ID = 0)");
}

TEST(EntityManager, CopyAndMoveRebindLists) {
    // Entity lists point back to their manager, so copying or moving a manager must redirect that
    // pointer in its lists. Otherwise the lists of the new manager would keep using the old one.
    EntityManager manager;
    const uint32_t t = registerType(manager, "T", {{"x", Type::Int32}});
    const int64_t id = manager.spawn(t);
    EntityManager copy(manager);
    EXPECT_EQ(copy.getEntityList(t).getManager(), &copy);
    EXPECT_TRUE(copy.entityExists(id));
    EntityManager target;
    target = std::move(copy);
    EXPECT_EQ(target.getEntityList(t).getManager(), &target);
    EXPECT_EQ(target.getEntityType(id), t);
    EXPECT_NO_THROW(target.getEntityList(t).checkFieldResolveImpl(0, Type::Int32, false));
}
