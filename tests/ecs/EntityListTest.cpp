/*
 * Works on entity lists directly, below spawn and despawn: row iteration, the layout of a row,
 * default values, moving and copying rows, and the checks on field access. A list keeps its
 * prototype in row 0, and a new row takes its defaults from there. Constant fields live in a
 * separate storage shared by the whole list. A test must raise the capacity before it creates an
 * entity in a row, since createEntity is given the row number. Registration builds the layout, so
 * layout errors appear there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "EcsHelpers.h"
#include "ecs/VariantUtils.h"
#include "foundation/Error.h"

using namespace ecs;
using namespace ecs::test;
using data::Mutability;
using data::Type;
using data::Variant;

TEST(EntityList, FreshListHasOnlyThePrototype) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "T", {{"x", Type::Int32}});
    const EntityList& list = manager.getEntityList(type);
    EXPECT_EQ(list.end(), 1u);
    // With only the prototype there is no live row, so first() equals end() and a loop from one to
    // the other runs zero times.
    EXPECT_EQ(list.first(), list.end());
    EXPECT_EQ(list.getLiveEntityCount(), 0u);
    EXPECT_EQ(list.getDeadEntityCount(), 0u);
    // The prototype counts as existing by row, although it is not part of the live count.
    EXPECT_TRUE(list.entityExists(0));
    EXPECT_FALSE(list.entityExists(1));
    EXPECT_EQ(list.getEntityID(1), 0);
    EXPECT_EQ(list.getConstantStorage().getCapacity(), 1u);

    // A default-constructed list belongs to no manager and lacks even the prototype, so its end is
    // 0 instead of 1.
    const EntityList empty;
    EXPECT_EQ(empty.getManager(), nullptr);
    EXPECT_EQ(empty.end(), 0u);
    EXPECT_EQ(empty.first(), empty.end());
}

TEST(EntityList, IterationSkipsDeadRows) {
    EntityManager manager;
    EntityList& list = manager.getEntityList(registerType(manager, "T", {{"x", Type::Int32}}));
    // Four rows are the prototype and rows 1 to 3. The IDs 101 to 103 differ from the row numbers
    // so that a mix-up of the two would show.
    list.setCapacity(4);
    for (uint32_t row = 1; row <= 3; ++row) list.createEntity(row, 100 + row);
    list.destroyEntity(2);
    EXPECT_EQ(list.first(), 1u);
    // Row 2 is dead, so the step from 1 lands on 3. From the last live row, or from a row past the
    // end such as 10, the answer is end().
    EXPECT_EQ(list.next(1), 3u);
    EXPECT_EQ(list.next(3), 4u);
    EXPECT_EQ(list.next(10), 4u);
    EXPECT_EQ(list.getEntityID(2), 0);
    EXPECT_EQ(list.getEntityID(3), 103);
    EXPECT_FALSE(list.entityExists(2));
    EXPECT_FALSE(list.entityExists(list.end()));
    EXPECT_EQ(list.getLiveEntityCount(), 2u);
    EXPECT_EQ(list.getDeadEntityCount(), 1u);
}

TEST(EntityList, RefListOnlyRow) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "T", {{"refs", Type::RefList}});
    EntityList& list = manager.getEntityList(type);
    // The row is 8 bytes wide although its only field takes no space among the row bytes; ref
    // lists are kept beside them.
    EXPECT_EQ(list.getFieldDataObjectByteCount(), 8u);
    EXPECT_EQ(list.getRefListsPerRow(), 1u);
    const uint32_t refs = fieldID(manager, "TData", "refs");
    // For a RefList this is the position among the row's ref lists, not a byte offset.
    EXPECT_EQ(list.getFieldStorage().resolveField(refs), 0);
    list.setCapacity(4);
    refListField(list, 3, refs).push_back(9);
    EXPECT_EQ(list.getRefList(3, EntityList::RefListOffset{0}), (EntityList::RefList{9}));
}

TEST(EntityList, RowLayoutFollowsComponentIDsThenFieldOrder) {
    EntityManager manager;
    // B is registered first to get the lower ID, and the entity below names its components the
    // other way round. The layout must follow the IDs, not the names or the order given.
    const uint32_t second = manager.registerComponentDefinition(makeComponent("B", {{"i", Type::Int32}}));
    const uint32_t first = manager.registerComponentDefinition(makeComponent(
        "A", {{"flag", Type::Bool}, {"small", Type::Int8}, {"mid", Type::Int16}, {"flag2", Type::Bool}}));
    ASSERT_LT(second, first);
    const uint32_t type = manager.registerEntityDefinition(makeEntity("E", {first, second}));
    const DataStorage& storage = manager.getEntityList(type).getFieldStorage();
    // Component B (lower ID) is laid out first: its Int32 takes byte 8.
    EXPECT_EQ(storage.resolveField(fieldID(manager, "B", "i")), 8);
    // Bool fields resolve to bits: 96 is byte 12, bit 0, right behind the Int32 in bytes 8 to 11.
    // Then small takes byte 13 and mid bytes 14 and 15. The second Bool goes back into byte 12 as
    // bit 1, which is 97, so the row ends at 16 bytes.
    EXPECT_EQ(storage.resolveField(fieldID(manager, "A", "flag")), 96);
    EXPECT_EQ(storage.resolveField(fieldID(manager, "A", "small")), 13);
    EXPECT_EQ(storage.resolveField(fieldID(manager, "A", "mid")), 14);
    EXPECT_EQ(storage.resolveField(fieldID(manager, "A", "flag2")), 97);
    EXPECT_EQ(storage.getObjectByteCount(), 16u);
}

TEST(EntityList, DefaultsGoToPrototypeAndConstants) {
    EntityManager manager;
    const uint32_t component = manager.registerComponentDefinition(
        makeComponent("C", {{"hp", Type::Int32, Mutability::Direct, Variant(int32_t{5})},
                            {"max", Type::Int32, Mutability::Constant, Variant(int32_t{7})},
                            {"name", Type::String, Mutability::Modifier, Variant(std::string("orc"))},
                            {"alive", Type::Bool, Mutability::Direct, Variant(true)},
                            {"speed", Type::Float}}));
    EntityDefinition entity = makeEntity("Orc", {component});
    // The key is the component ID and the field's position in it, here hp. The entity's 9
    // overrides the component's 5.
    entity.addDefaultValue({component, 0}, Variant(int32_t{9}));
    const uint32_t type = manager.registerEntityDefinition(entity);
    EntityList& list = manager.getEntityList(type);
    const uint32_t hp = fieldID(manager, "C", "hp");
    const uint32_t max = fieldID(manager, "C", "max");
    EXPECT_EQ(readField<int32_t>(list, 0, hp), 9);
    EXPECT_EQ(stringField(list, 0, fieldID(manager, "C", "name")), "orc");
    EXPECT_TRUE(readBool(list, 0, fieldID(manager, "C", "alive")));
    // A Float field is read as a double, and without a default it starts at zero.
    EXPECT_EQ(readField<double>(list, 0, fieldID(manager, "C", "speed")), 0.0);
    // A constant field has no place in the rows, so the field storage answers -1 and the offset
    // must come from the constant storage.
    EXPECT_EQ(list.getFieldStorage().resolveField(max), -1);
    const int32_t constantOffset = list.getConstantStorage().resolveField(max);
    ASSERT_GE(constantOffset, 0);
    int32_t constant = 0;
    std::memcpy(&constant, list.getConstantDataPointer() + constantOffset, sizeof(constant));
    EXPECT_EQ(constant, 7);
    // The single Int32 constant needs 4 bytes, yet the storage reports 8.
    EXPECT_EQ(list.getConstantDataByteCount(), 8u);

    list.setCapacity(2);
    // The new row starts with the prototype's values, including the text and the entity's own hp
    // of 9.
    list.createEntity(1, 1);
    EXPECT_EQ(readField<int32_t>(list, 1, hp), 9);
    EXPECT_EQ(stringField(list, 1, fieldID(manager, "C", "name")), "orc");
}

TEST(EntityList, BoolDefaultLeavesNeighbourBitsAlone) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "T",
                                       {{"a", Type::Bool, Mutability::Direct, Variant(true)},
                                        {"b", Type::Bool, Mutability::Direct, Variant(false)},
                                        {"c", Type::Bool, Mutability::Direct, Variant(true)}});
    EntityList& list = manager.getEntityList(type);
    // The three Bools share byte 8 of the prototype row, with a in bit 0. True, false, true gives
    // 101 in binary; setting b and clearing a gives 110, and c must keep its bit.
    EXPECT_EQ(list.getFieldDataPointer()[8], 0b101);
    varutils::applyDefaultFieldValue(list, fieldID(manager, "TData", "b"), Variant(true));
    varutils::applyDefaultFieldValue(list, fieldID(manager, "TData", "a"), Variant(false));
    EXPECT_EQ(list.getFieldDataPointer()[8], 0b110);
}

TEST(EntityList, RelocateCarriesBytesTextsAndRefLists) {
    EntityManager manager;
    const uint32_t type =
        registerType(manager, "T", {{"n", Type::Int16}, {"s", Type::String}, {"r", Type::RefList}});
    EntityList& list = manager.getEntityList(type);
    const uint32_t n = fieldID(manager, "TData", "n");
    const uint32_t s = fieldID(manager, "TData", "s");
    const uint32_t r = fieldID(manager, "TData", "r");
    list.setCapacity(6);
    // Row 5 can be filled while rows 1 to 4 are unused, so the move to row 2 has a free target.
    list.createEntity(5, 55);
    writeField<int16_t>(list, 5, n, -7);
    stringField(list, 5, s) = "moved";
    refListField(list, 5, r) = {1, 2, 3};
    // A move must carry all three kinds of data: the row's bytes, its strings and its ref lists.
    // The old row loses its ID and its ref list, so nothing is shared between the two.
    list.relocateEntity(5, 2);
    EXPECT_EQ(list.getEntityID(2), 55);
    EXPECT_EQ(list.getEntityID(5), 0);
    EXPECT_EQ(readField<int16_t>(list, 2, n), -7);
    EXPECT_EQ(stringField(list, 2, s), "moved");
    EXPECT_EQ(refListField(list, 2, r), (EntityList::RefList{1, 2, 3}));
    EXPECT_TRUE(refListField(list, 5, r).empty());
}

TEST(EntityList, DestroyAllKeepsPrototype) {
    EntityManager manager;
    const uint32_t type =
        registerType(manager, "T", {{"x", Type::Int32, Mutability::Direct, Variant(int32_t{3})}});
    EntityList& list = manager.getEntityList(type);
    const uint32_t x = fieldID(manager, "TData", "x");
    list.setCapacity(3);
    list.createEntity(1, 1);
    list.createEntity(2, 2);
    // One dead and one live row are present, so both counters have something to clear.
    list.destroyEntity(1);
    list.destroyAllEntities();
    EXPECT_EQ(list.getCapacity(), 1u);
    EXPECT_EQ(list.getLiveEntityCount(), 0u);
    EXPECT_EQ(list.getDeadEntityCount(), 0u);
    // The list has shrunk to the prototype, so it must grow again before row 1 can be created. The
    // default of 3 shows that the prototype survived.
    list.setCapacity(2);
    list.createEntity(1, 9);
    EXPECT_EQ(readField<int32_t>(list, 1, x), 3);
}

TEST(EntityList, CopyIsIndependent) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "T", {{"s", Type::String}, {"r", Type::RefList}});
    EntityList& list = manager.getEntityList(type);
    list.setCapacity(2);
    list.createEntity(1, 1);
    stringField(list, 1, fieldID(manager, "TData", "s")) = "a";
    // The changes after this line go to the original only. The copy must still hold "a" and an
    // empty ref list, so strings and ref lists are copied, not shared.
    EntityList copy = list;
    stringField(list, 1, fieldID(manager, "TData", "s")) = "b";
    refListField(list, 1, fieldID(manager, "TData", "r")).push_back(4);
    EXPECT_EQ(stringField(copy, 1, fieldID(manager, "TData", "s")), "a");
    EXPECT_TRUE(refListField(copy, 1, fieldID(manager, "TData", "r")).empty());
    EXPECT_EQ(copy.getLiveEntityCount(), 1u);
}

TEST(EntityList, LayoutErrors) {
    struct Case {
        data::Type type;
        Mutability mutability;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Type::RefList, Mutability::Constant, "Error in E: Field f with type RefList must be mutable."},
        {Type::RefList, Mutability::Modifier, "Error in E: Field f with type RefList must be mutable."},
        {Type::LegacyTable, Mutability::Direct, "Error in E: Field f with type Table must be constant."},
    };
    for (const auto& c : cases) {
        EntityManager manager;
        const uint32_t component =
            manager.registerComponentDefinition(makeComponent("C", {{"f", c.type, c.mutability}}));
        // Taken after the component is registered, so that only the failing entity registration is
        // measured. A refused definition must leave neither a type nor a new schema version
        // behind.
        const uint32_t version = manager.getSchemaVersion();
        EXPECT_EQ(runtimeErrorText([&] { manager.registerEntityDefinition(makeEntity("E", {component})); }),
                  c.expected);
        EXPECT_EQ(manager.getEntityTypeCount(), 0u);
        EXPECT_EQ(manager.getSchemaVersion(), version);
    }
    EntityManager manager;
    const uint32_t component = manager.registerComponentDefinition(
        makeComponent("C", {{"f", Type::Int8, static_cast<Mutability>(5)}}));
    try {
        manager.registerEntityDefinition(makeEntity("E", {component}));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.getErrorText(), "Unexpected mutability 5 in entity definition E");
    }
}

TEST(EntityList, ConstantLegacyTableGetsATable) {
    EntityManager manager;
    FieldDefinition table = makeField({"t", Type::LegacyTable, Mutability::Constant});
    // FieldSpec has no place for column types, so they are set on the field before it joins the
    // component.
    table.setTableColumnTypes({Type::Int32, Type::Bool});
    ComponentDefinition component = makeComponent("C", {{"x", Type::Int8, Mutability::Constant}});
    component.addField(table);
    const uint32_t componentID = manager.registerComponentDefinition(component);
    EntityList& list =
        manager.getEntityList(manager.registerEntityDefinition(makeEntity("E", {componentID})));
    // For a table this is the number of the table, not a byte offset: it is 0 although the
    // constant x comes before it.
    const int32_t tableNumber = list.getConstantStorage().resolveField(fieldID(manager, "C", "t"));
    EXPECT_EQ(tableNumber, 0);
    const DataStorage& storage = list.getConstantTable(EntityList::TableOffset{tableNumber});
    EXPECT_EQ(storage.getCapacity(), 0u);
    // Inside a table, fields are addressed by column number. The Int32 column starts at byte 0 and
    // the Bool follows at bit 32, which is byte 4. The table starts without rows.
    EXPECT_EQ(storage.resolveField(0), 0);
    EXPECT_EQ(storage.resolveField(1), 32);
}

TEST(EntityList, FieldResolveChecks) {
    EntityManager manager;
    const uint32_t a = manager.registerComponentDefinition(
        makeComponent("A", {{"n", Type::Int32}, {"k", Type::Int32, Mutability::Constant}}));
    const uint32_t b = manager.registerComponentDefinition(makeComponent("B", {{"other", Type::Int8}}));
    const EntityList& list = manager.getEntityList(manager.registerEntityDefinition(makeEntity("E", {a})));
    const uint32_t n = fieldID(manager, "A", "n");
    const uint32_t k = fieldID(manager, "A", "k");
    // This ID is known to the manager and the requested type matches, so only the missing
    // component B can cause the error expected for it.
    const uint32_t other = manager.lookupFieldID(b, "other");

    EXPECT_NO_THROW(list.checkFieldResolveImpl(n, Type::Int32, false));
    EXPECT_NO_THROW(list.checkFieldResolveImpl(k, Type::Int32, true));
    EXPECT_EQ(runtimeErrorText([&] { list.checkFieldResolveImpl(99, Type::Int32, false); }),
              "Field ID 99 is out of bounds.");
    EXPECT_EQ(runtimeErrorText([&] { list.checkFieldResolveImpl(n, Type::Int32, true); }),
              "Field type mutability mismatch: field n is not constant");
    // The text is compared exactly, including the two spaces before "constant".
    EXPECT_EQ(runtimeErrorText([&] { list.checkFieldResolveImpl(k, Type::Int32, false); }),
              "Field type mutability mismatch: field k is  constant");
    EXPECT_EQ(runtimeErrorText([&] { list.checkFieldResolveImpl(n, Type::Int16, false); }),
              "Field type mismatch: field n has type Int32, but Int16 was requested.");
    EXPECT_EQ(runtimeErrorText([&] { list.checkFieldResolveImpl(other, Type::Int8, false); }),
              "Component mismatch: field other belongs to a component that is not included in this entity.");

    // A list without a manager must be refused before the field ID is looked at, even though n is
    // valid elsewhere.
    const EntityList invalid;
    EXPECT_EQ(runtimeErrorText([&] { invalid.checkFieldResolveImpl(n, Type::Int32, false); }),
              "Attempt to access invalid entity list");
    EXPECT_EQ(runtimeErrorText([&] { invalid.checkRefListAccessImpl(0, 0); }),
              "Attempt to access invalid entity list");
    EXPECT_NO_THROW(list.checkFieldAccessImpl(100, 100, Type::Bool));
}
