/*
 * Checks how EntityTranslator moves entities from one entity type to another while they keep their
 * IDs. Values are carried over where component name and field name both match, converted if the
 * field type changed, and new fields start from their defaults. The tests write or default values
 * in the old type, run translate for one entity or translateAll for a whole type, then look up the
 * entity's new row and read it there. Row 0 of a list holds defaults, so entities start at row 1
 * and an emptied list has capacity 1.
 */
#include <gtest/gtest.h>

#include "EcsHelpers.h"
#include "ecs/EntityTranslator.h"

using namespace ecs;
using namespace ecs::test;
using data::Mutability;
using data::Type;
using data::Variant;

namespace {

// The value of a field in a row, as a variant of the field's own type.
Variant readValue(EntityList& list, uint32_t row, const FieldDefinition& field) {
    // The C++ type must match how the field is stored, so Float is read as double. Because the
    // result carries the field's own type, comparing it with an expected Variant also covers the
    // type.
    const uint32_t id = field.getID();
    switch (field.getDataType()) {
        case Type::Bool:
            return Variant(readBool(list, row, id));
        case Type::Int8:
            return Variant(readField<int8_t>(list, row, id));
        case Type::Int16:
            return Variant(readField<int16_t>(list, row, id));
        case Type::Int32:
            return Variant(readField<int32_t>(list, row, id));
        case Type::Int64:
            return Variant(readField<int64_t>(list, row, id));
        case Type::Float:
            return Variant(readField<double>(list, row, id));
        case Type::String:
            return Variant(stringField(list, row, id));
        default:
            // Types without a case, such as RefList, give an empty Variant and have to be read
            // another way, as the tests do with refListField.
            return Variant();
    }
}

// Entity type "E" with component "C" (fields as given); a second version replaces both.
struct TwoVersions {
    EntityManager manager;
    uint32_t oldType = 0;
    uint32_t newType = 0;

    TwoVersions(std::initializer_list<FieldSpec> oldFields, std::initializer_list<FieldSpec> newFields) {
        // Neither version is unregistered, so old and new type exist side by side and entities can
        // be moved between them.
        oldType = manager.registerEntityDefinition(
            makeEntity("E", {manager.registerComponentDefinition(makeComponent("C", oldFields))}));
        // A marker field keeps the new component version distinct even when the fields match.
        ComponentDefinition changed = makeComponent("C", newFields);
        // The default of 77 also serves as an expected value, because the old version has no field
        // to copy it from.
        changed.addField(makeField({"added", Type::Int16, Mutability::Direct, Variant(int16_t{77})}));
        // The entity definition has the same name as before but includes another component ID,
        // which makes it a separate type.
        newType =
            manager.registerEntityDefinition(makeEntity("E", {manager.registerComponentDefinition(changed)}));
    }
    const FieldDefinition& newField(const std::string& name) const {
        // The name "C" leads to the newest registration, so this finds fields of the new version
        // only.
        return manager.getFieldDefinition(manager.lookupFieldID(manager.lookupComponentID("C"), name));
    }
    Variant newValue(int64_t id, const std::string& name) {
        // The row comes from wherever the entity currently lives, but it is read in the new type's
        // list. The entity must therefore have been translated first, or an unrelated row is read.
        return readValue(manager.getEntityList(newType), manager.getEntityListIndex(id), newField(name));
    }
};

}  // namespace

// Integers narrow by dropping high bits: 300 - 256 = 44 for Int8, and 5000000000 - 4294967296 =
// 705032704 for Int32. Floats drop their fraction toward zero, so -2.75 gives -2, and 0.75 gives
// false because it becomes 0 first. The -1 for 1e300 fits clamping to an integer maximum, whose
// low 16 bits are all ones.
TEST(EntityTranslator, ConversionMatrixPairs) {
    struct Case {
        Type from;
        Variant value;
        Type to;
        Variant expected;
    };
    // Strings are parsed as numbers even for Bool, so "true" has no digits and gives false, while
    // "12" gives true. Text beyond Int32 clamps to 2147483647 instead of wrapping, which would
    // give 1215752191, yet "300" still narrows to 44 for Int8. In the other direction, Bool
    // becomes "1" or "0", and a whole Float keeps one decimal, as in "3.0".
    const std::vector<Case> cases = {
        {Type::Int32, Variant(int32_t{300}), Type::Int8, Variant(int8_t{44})},
        {Type::Int8, Variant(int8_t{-1}), Type::Int32, Variant(int32_t{-1})},
        {Type::Float, Variant(-2.75), Type::Int32, Variant(int32_t{-2})},
        {Type::Float, Variant(0.75), Type::Bool, Variant(false)},
        {Type::Float, Variant(1e300), Type::Int16, Variant(int16_t{-1})},
        {Type::Int32, Variant(int32_t{7}), Type::String, Variant(std::string("7"))},
        {Type::Float, Variant(2.5), Type::String, Variant(std::string("2.5"))},
        {Type::Float, Variant(3.0), Type::String, Variant(std::string("3.0"))},
        {Type::String, Variant(std::string("300")), Type::Int8, Variant(int8_t{44})},
        {Type::String, Variant(std::string("true")), Type::Bool, Variant(false)},
        {Type::String, Variant(std::string("12")), Type::Bool, Variant(true)},
        {Type::String, Variant(std::string("-5")), Type::Int64, Variant(int64_t{-5})},
        {Type::String, Variant(std::string("99999999999")), Type::Int32, Variant(int32_t{2147483647})},
        {Type::String, Variant(std::string("1.5e1")), Type::Float, Variant(15.0)},
        {Type::Bool, Variant(true), Type::String, Variant(std::string("1"))},
        {Type::Bool, Variant(false), Type::String, Variant(std::string("0"))},
        {Type::Bool, Variant(true), Type::Float, Variant(1.0)},
        {Type::Int64, Variant(int64_t{5000000000}), Type::Int32, Variant(int32_t{705032704})},
        {Type::Int64, Variant(int64_t{-3}), Type::Float, Variant(-3.0)},
        {Type::Float, Variant(-7.9), Type::Int64, Variant(int64_t{-7})},
        {Type::Int16, Variant(int16_t{2}), Type::Bool, Variant(true)},
        {Type::Int64, Variant(int64_t{-9}), Type::Int64, Variant(int64_t{-9})},
        {Type::Float, Variant(0.1234567891), Type::Float, Variant(0.1234567891)},
        {Type::String, Variant(std::string("same")), Type::String, Variant(std::string("same"))},
        {Type::Bool, Variant(true), Type::Bool, Variant(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(data::getTypeInfo(c.from).name) + " to " + data::getTypeInfo(c.to).name);
        // The case value is set as the default of the old "x", so a plain spawn already carries
        // it. The new version swaps the two fields, so matching by position would mix them up. The
        // new "pad" has no default of true, which means a true found there was copied.
        TwoVersions versions({{"x", c.from, Mutability::Direct, c.value},
                              {"pad", Type::Bool, Mutability::Direct, Variant(true)}},
                             {{"pad", Type::Bool}, {"x", c.to}});
        const int64_t id = versions.manager.spawn(versions.oldType);
        EntityTranslator(versions.manager, versions.oldType, versions.newType).translateAll();
        EXPECT_EQ(versions.newValue(id, "x"), c.expected);
        EXPECT_EQ(versions.newValue(id, "pad"), Variant(true));
    }
}

TEST(EntityTranslator, TranslateAllKeepsIDsOrderAndDefaults) {
    TwoVersions versions({{"hp", Type::Int32},
                          {"name", Type::String},
                          {"refs", Type::RefList},
                          {"k", Type::Int32, Mutability::Constant, Variant(int32_t{1})}},
                         {{"name", Type::String},
                          {"hp", Type::Int32},
                          {"refs", Type::RefList},
                          {"k", Type::Int32, Mutability::Constant, Variant(int32_t{2})}});
    EntityManager& manager = versions.manager;
    EntityList& oldList = manager.getEntityList(versions.oldType);
    // The old and new "C" were registered one after the other in a fresh manager, so the old
    // component ID is one below the ID that the name now yields.
    const uint32_t hp = manager.lookupFieldID(manager.lookupComponentID("C") - 1, "hp");
    std::vector<int64_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(manager.spawn(versions.oldType));
    // Each row gets values derived from its number, so a mix-up of rows would show. The reference
    // in row 3 holds entity ID 3, which stays meaningful because translation keeps IDs.
    for (uint32_t row = 1; row <= 3; ++row) {
        writeField<int32_t>(oldList, row, hp, static_cast<int32_t>(10 * row));
        stringField(oldList, row, manager.lookupFieldID(manager.lookupComponentID("C") - 1, "name")) =
            "e" + std::to_string(row);
        refListField(oldList, row,
                     manager.lookupFieldID(manager.lookupComponentID("C") - 1, "refs")) = {int64_t{row}};
    }
    // The dead row in the middle must be skipped without breaking the order of the survivors.
    manager.despawn(ids[1]);
    // This entity, ID 4, takes the first row of the new list, so the translated ones must be
    // appended behind it: entity 1 next, then entity 3.
    const uint32_t preexisting = manager.getEntityListIndex(manager.spawn(versions.newType));

    EntityTranslator(manager, versions.oldType, versions.newType).translateAll();
    // Translating a whole type also compacts the old list, dropping both the moved and the dead
    // rows.
    EXPECT_EQ(oldList.getCapacity(), 1u);
    EXPECT_EQ(oldList.getLiveEntityCount(), 0u);
    EntityList& newList = manager.getEntityList(versions.newType);
    EXPECT_EQ(manager.getEntityType(ids[0]), versions.newType);
    EXPECT_EQ(manager.getEntityListIndex(ids[0]), preexisting + 1);
    EXPECT_EQ(manager.getEntityListIndex(ids[2]), preexisting + 2);
    EXPECT_EQ(versions.newValue(ids[0], "hp"), Variant(int32_t{10}));
    EXPECT_EQ(versions.newValue(ids[2], "hp"), Variant(int32_t{30}));
    EXPECT_EQ(versions.newValue(ids[2], "name"), Variant(std::string("e3")));
    EXPECT_EQ(versions.newValue(ids[2], "added"), Variant(int16_t{77}));
    EXPECT_EQ(refListField(newList, manager.getEntityListIndex(ids[2]), versions.newField("refs").getID()),
              (EntityList::RefList{3}));
    // Two temporary IDs were used up; the constants come from the new definition.
    EXPECT_EQ(manager.spawn(versions.newType), 7);
    int32_t constant = 0;
    // Constants are stored once per list rather than in rows, so the value is read from the list's
    // constant data. Copying the bytes avoids relying on their alignment.
    std::memcpy(&constant,
                newList.getConstantDataPointer() +
                    newList.getConstantStorage().resolveField(versions.newField("k").getID()),
                sizeof(constant));
    EXPECT_EQ(constant, 2);
}

// Field "w" exists on both sides, but in components named "Old" and "New". The component names
// differ, so 9 is not carried over and the new field keeps its default of 5, while "Kept" retains
// its 8.
TEST(EntityTranslator, ComponentsMatchByName) {
    EntityManager manager;
    const uint32_t kept = manager.registerComponentDefinition(makeComponent("Kept", {{"v", Type::Int32}}));
    const uint32_t renamed = manager.registerComponentDefinition(makeComponent("Old", {{"w", Type::Int32}}));
    const uint32_t fresh = manager.registerComponentDefinition(
        makeComponent("New", {{"w", Type::Int32, Mutability::Direct, Variant(int32_t{5})}}));
    const uint32_t oldType = manager.registerEntityDefinition(makeEntity("E", {kept, renamed}));
    const uint32_t newType = manager.registerEntityDefinition(makeEntity("E2", {kept, fresh}));
    const int64_t id = manager.spawn(oldType);
    EntityList& oldList = manager.getEntityList(oldType);
    writeField<int32_t>(oldList, 1, manager.lookupFieldID(kept, "v"), 8);
    writeField<int32_t>(oldList, 1, manager.lookupFieldID(renamed, "w"), 9);
    EntityTranslator(manager, oldType, newType).translate(id);
    EntityList& newList = manager.getEntityList(newType);
    const uint32_t row = manager.getEntityListIndex(id);
    EXPECT_EQ(readField<int32_t>(newList, row, manager.lookupFieldID(kept, "v")), 8);
    EXPECT_EQ(readField<int32_t>(newList, row, manager.lookupFieldID(fresh, "w")), 5);
    EXPECT_EQ(oldList.getLiveEntityCount(), 0u);
    // Unlike translateAll, moving a single entity does not compact the old list; its row stays
    // behind as a dead one.
    EXPECT_EQ(oldList.getDeadEntityCount(), 1u);
}

// Convertibility has to be settled before anything is moved, so that a refusal leaves both types
// untouched.
TEST(EntityTranslator, UnconvertibleFieldRefusesBeforeSpawning) {
    TwoVersions versions({{"refs", Type::RefList}, {"n", Type::Int8}},
                         {{"refs", Type::Int32}, {"n", Type::Int8}});
    EntityManager& manager = versions.manager;
    const int64_t a = manager.spawn(versions.oldType);
    const int64_t b = manager.spawn(versions.oldType);
    EXPECT_EQ(
        errorText([&] { EntityTranslator(manager, versions.oldType, versions.newType).translateAll(); }),
        "Can't translate RefList to Int32");
    EXPECT_EQ(errorText([&] { EntityTranslator(manager, versions.oldType, versions.newType).translate(a); }),
              "Can't translate RefList to Int32");
    EXPECT_EQ(manager.getEntityType(a), versions.oldType);
    EXPECT_EQ(manager.getEntityListIndex(b), 2u);
    EXPECT_EQ(manager.getEntityList(versions.newType).getCapacity(), 1u);
    // Only two entities were spawned, so ID 3 shows that neither refused call used up a temporary
    // ID.
    EXPECT_EQ(manager.spawn(versions.oldType), 3);

    // The wording depends on the direction: values going into a RefList "can't be assigned", while
    // a RefList going elsewhere "can't be translated". For a Bool target the text names Int32.
    EXPECT_EQ(translation::conversionError(Type::String, Type::RefList), "Can't assign String to RefList");
    EXPECT_EQ(translation::conversionError(Type::Int64, Type::RefList), "Can't assign Int64 to RefList");
    EXPECT_EQ(translation::conversionError(Type::RefList, Type::Bool), "Can't translate RefList to Int32");
    // Equal types are not enough to be convertible: LegacyTable is refused even into itself,
    // whereas RefList to RefList gives no error.
    EXPECT_EQ(translation::conversionError(Type::LegacyTable, Type::LegacyTable),
              "Can't translate field type LegacyTable");
    EXPECT_FALSE(translation::conversionError(Type::RefList, Type::RefList));
    EXPECT_FALSE(translation::conversionError(Type::String, Type::Bool));
}

// The conversion from RefList to String is not possible, but with no living entity there is
// nothing to convert, so no error is raised. The dead row is still removed, bringing the capacity
// from 2 to 1.
TEST(EntityTranslator, UnconvertibleFieldOfEmptyTypeOnlyCompacts) {
    TwoVersions versions({{"refs", Type::RefList}}, {{"refs", Type::String}});
    const int64_t id = versions.manager.spawn(versions.oldType);
    versions.manager.despawn(id);
    EntityTranslator(versions.manager, versions.oldType, versions.newType).translateAll();
    EXPECT_EQ(versions.manager.getEntityList(versions.oldType).getCapacity(), 1u);
}

// Field "c" is constant in both versions and changes type. Constants belong to the list, not to
// the entity, so there is no row value to carry over, and "k" must still be moved normally.
TEST(EntityTranslator, ConstantsAreSkipped) {
    TwoVersions versions({{"k", Type::RefList, Mutability::Direct}, {"c", Type::Int32, Mutability::Constant}},
                         {{"k", Type::RefList}, {"c", Type::String, Mutability::Constant}});
    const int64_t id = versions.manager.spawn(versions.oldType);
    EXPECT_NO_THROW(EntityTranslator(versions.manager, versions.oldType, versions.newType).translateAll());
    EXPECT_EQ(versions.manager.getEntityType(id), versions.newType);
}

TEST(EntityTranslator, SelfTranslation) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "T", {{"v", Type::Int32}});
    const uint32_t v = fieldID(manager, "TData", "v");
    const int64_t a = manager.spawn(type);
    const int64_t b = manager.spawn(type);
    writeField<int32_t>(manager.getEntityList(type), 1, v, 42);
    // A whole type into itself is left alone.
    EntityTranslator(manager, type, type).translateAll();
    // Capacity 3 is the defaults row plus the two entities, so nothing was moved or appended.
    EXPECT_EQ(manager.getEntityList(type).getCapacity(), 3u);
    EXPECT_EQ(manager.getEntityListIndex(b), 2u);
    // One entity moves to a fresh row, keeping its values.
    EntityTranslator(manager, type, type).translate(a);
    // The entity is appended behind row 2 under the same ID, and its former row 1 becomes dead.
    EXPECT_EQ(manager.getEntityListIndex(a), 3u);
    EXPECT_EQ(readField<int32_t>(manager.getEntityList(type), 3, v), 42);
    EXPECT_FALSE(manager.getEntityList(type).entityExists(1));
}

TEST(EntityTranslator, Errors) {
    EntityManager manager;
    const uint32_t a = registerType(manager, "A", {{"v", Type::Int32}});
    const uint32_t b = registerType(manager, "B", {{"v", Type::Int32}});
    // The target type is checked on construction, before any entity is named.
    EXPECT_EQ(errorText([&] { EntityTranslator(manager, a, 5); }),
              "Attempt to translate entity to non-existent type (TypeID = 5)");
    EXPECT_EQ(errorText([&] { EntityTranslator(manager, a, EntityManager::invalidID); }),
              "Attempt to translate entity to non-existent type (TypeID = 4294967295)");
    const int64_t inB = manager.spawn(b);
    // One translator serves both failing calls. Existence is reported separately from type: ID 99
    // is unknown, while ID 1 exists but lives in B, not in the source type A.
    EntityTranslator translator(manager, a, b);
    EXPECT_EQ(errorText([&] { translator.translate(int64_t{99}); }),
              "Attempt to translate non-existent entity (EntityID = 99)");
    EXPECT_EQ(errorText([&] { translator.translate(inB); }),
              "Attempt to translate entity of mismatching type (EntityID = 1)");
    // Getting ID 2 right after the entity in B shows that the failed translations consumed no IDs.
    EXPECT_EQ(manager.spawn(a), 2);
}
