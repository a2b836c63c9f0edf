/*
 * Checks the definition classes as plain values: what makes two fields, components or entity types
 * equal, what a new field holds, and how an entity type stores component IDs and default values.
 * No EntityManager takes part, so field IDs stay 0 until a test sets one. Equality matters down to
 * the Variant alternative, not just the number it holds.
 */
#include <gtest/gtest.h>

#include "EcsHelpers.h"

using namespace ecs;
using data::Type;
using data::Variant;
using test::makeField;

TEST(FieldDefinition, EqualityIgnoresOnlyTheID) {
    const FieldDefinition base =
        makeField({"hp", Type::Int32, data::Mutability::Direct, Variant(int32_t{5})});
    FieldDefinition other = base;
    other.setID(42);
    EXPECT_EQ(base, other);

    // Each change is applied to a fresh copy of base, so one altered property alone must break
    // equality.
    auto differs = [&](auto change) {
        FieldDefinition changed = base;
        change(changed);
        return changed != base;
    };
    EXPECT_TRUE(differs([](FieldDefinition& f) { f.setImportance(1); }));
    EXPECT_TRUE(differs([](FieldDefinition& f) { f.setSemantics(data::Semantics::EntityID); }));
    EXPECT_TRUE(differs([](FieldDefinition& f) { f.setMutability(data::Mutability::Modifier); }));
    // The number is still 5; only the alternative moves from int32_t to int64_t, and that counts
    // as a difference.
    EXPECT_TRUE(differs([](FieldDefinition& f) { f.setDefaultValue(Variant(int64_t{5})); }));
    EXPECT_TRUE(differs([](FieldDefinition& f) { f.setTableColumnTypes({Type::Int8}); }));

    // An empty default and the Int32 zero are different alternatives.
    FieldDefinition empty = makeField({"x", Type::Int32});
    FieldDefinition zero = makeField({"x", Type::Int32, data::Mutability::Direct, Variant(int32_t{0})});
    EXPECT_NE(empty, zero);
}

TEST(FieldDefinition, NewDefinitionDefaults) {
    const FieldDefinition field;
    EXPECT_EQ(field.getDataType(), Type::Int32);
    EXPECT_EQ(field.getSemantics(), data::Semantics::Plain);
    EXPECT_EQ(field.getMutability(), data::Mutability::Direct);
    // Index 0 is the empty alternative: a new field has no default at all.
    EXPECT_EQ(field.getDefaultValue().index(), 0u);
}

TEST(ComponentDefinition, FieldOrderMattersAndIDsDoNot) {
    const auto a = test::makeComponent("c", {{"x", Type::Int8}, {"y", Type::Bool}});
    const auto b = test::makeComponent("c", {{"y", Type::Bool}, {"x", Type::Int8}});
    EXPECT_NE(a, b);

    auto withID = a;
    withID.assignFieldID(1, 77);
    EXPECT_EQ(withID.getField(1).getID(), 77u);
    EXPECT_EQ(withID, a);

    auto unchanged = a;
    // The component has positions 0 and 1, so position 2 is ignored and both IDs stay 0.
    unchanged.assignFieldID(2, 5);
    EXPECT_EQ(unchanged.getField(0).getID(), 0u);
    EXPECT_EQ(unchanged.getField(1).getID(), 0u);
    EXPECT_EQ(ComponentDefinition().addField(FieldDefinition()), 0u);
}

TEST(EntityDefinition, ComponentsStaySorted) {
    EntityDefinition entity;
    for (const uint32_t id : {5u, 2u, 9u, 2u}) entity.addComponent(id);
    EXPECT_EQ(std::vector<uint32_t>(entity.componentsBegin(), entity.componentsEnd()),
              (std::vector<uint32_t>{2, 2, 5, 9}));
    // One call takes out one occurrence of a duplicate, and removing an absent ID, such as 7
    // below, changes nothing.
    entity.removeComponent(2);
    EXPECT_EQ(std::vector<uint32_t>(entity.componentsBegin(), entity.componentsEnd()),
              (std::vector<uint32_t>{2, 5, 9}));
    entity.removeComponent(7);
    EXPECT_TRUE(entity.hasComponent(9));
    EXPECT_FALSE(entity.hasComponent(7));
}

TEST(EntityDefinition, DefaultValues) {
    using Key = EntityDefinition::DefaultValueKey;
    EXPECT_LT(Key(1, 7), Key(2, 0));
    EXPECT_NE(Key(1, 7), Key(1, 8));

    EntityDefinition entity;
    entity.addDefaultValue({3, 1}, Variant(int32_t{1}));
    // The first value for a key wins. Replacing a default takes a remove and then an add, as the
    // equality test below does.
    entity.addDefaultValue({3, 1}, Variant(int32_t{2}));
    EXPECT_EQ(entity.getDefaultValue({3, 1}), Variant(int32_t{1}));
    EXPECT_EQ(entity.getDefaultValue({3, 2}).index(), 0u);
    entity.removeDefaultValue({3, 1});
    EXPECT_EQ(entity.defaultValuesBegin(), entity.defaultValuesEnd());
}

TEST(EntityDefinition, EqualityIgnoresInsertionOrderOfDefaults) {
    EntityDefinition a = test::makeEntity("e", {1, 2});
    EntityDefinition b = test::makeEntity("e", {2, 1});
    a.addDefaultValue({1, 0}, Variant(true));
    a.addDefaultValue({2, 0}, Variant(2.0));
    b.addDefaultValue({2, 0}, Variant(2.0));
    b.addDefaultValue({1, 0}, Variant(true));
    EXPECT_EQ(a, b);
    b.removeDefaultValue({2, 0});
    b.addDefaultValue({2, 0}, Variant(int32_t{2}));
    EXPECT_NE(a, b);
    EXPECT_NE(a, test::makeEntity("e", {1}));
}
