/*
 * Feeds JSON text to the component and entity list keys and checks the definitions they hand back.
 * A small store wrapper holds each document, and its accessors build a fresh key and read it
 * against the store's config. Single-field checks go through a helper that wraps the field in a
 * one-component document. Reading is lenient: absent or wrongly shaped members fall back to
 * defaults, while a default value whose type has no text form raises an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EcsHelpers.h"
#include "cfg/JsonStore.h"
#include "ecs/SchemaKeys.h"

using ecs::data::FieldType;
using ecs::data::Mutability;
using ecs::data::Semantics;
using ecs::data::Type;

namespace {

// A schema document read as the schema loader reads it.
struct SchemaDocument : cfg::test::JsonStore {
    using JsonStore::JsonStore;
    std::vector<ecs::ComponentDefinition> components() const {
        return ecs::ComponentListKey("components").onGet(config);
    }
    std::vector<ecs::cfgdetail::EntityDefinitionData> entities() const {
        return ecs::EntityListKey("entities").onGet(config);
    }
};

// Splices the field's JSON into a document with one component holding one field. The size checks
// are non-fatal because ASSERT macros need a void function; at(0) then throws instead of reading
// past an empty list.
ecs::FieldDefinition onlyField(const std::string& fieldJson) {
    SchemaDocument document(R"({"components": [{"name": "C", "fields": [)" + fieldJson + "]}]}");
    auto components = document.components();
    EXPECT_EQ(components.size(), 1u);
    EXPECT_EQ(components.at(0).getFieldCount(), 1u);
    return components.at(0).getField(0);
}

}  // namespace

TEST(SchemaKeys, DocumentWithoutListsReadsAsEmptyLists) {
    // Besides missing members this covers lists of the wrong JSON kind (a number and an object)
    // and a root that is an array.
    for (const char* text : {"{}", R"({"other": 1})", R"({"components": 5, "entities": {"a": 1}})", "[]"}) {
        SchemaDocument document(text);
        EXPECT_TRUE(document.components().empty()) << text;
        EXPECT_TRUE(document.entities().empty()) << text;
    }
}

TEST(SchemaKeys, TypeNamesIgnoreCase) {
    struct Case {
        const char* text;
        FieldType expected;
    };
    // EntityID and Table are not storage types: they resolve to Float and String with a semantics
    // tag. Apart from case a name must match in full, so "Int" and "float4" are Invalid in both
    // parts.
    const Case cases[] = {
        {"Bool", {Type::Bool, Semantics::Plain}},
        {"int8", {Type::Int8, Semantics::Plain}},
        {"INT16", {Type::Int16, Semantics::Plain}},
        {"int32", {Type::Int32, Semantics::Plain}},
        {"INT32", {Type::Int32, Semantics::Plain}},
        {"Int32", {Type::Int32, Semantics::Plain}},
        {"Int64", {Type::Int64, Semantics::Plain}},
        {"float", {Type::Float, Semantics::Plain}},
        {"String", {Type::String, Semantics::Plain}},
        {"reflist", {Type::RefList, Semantics::Plain}},
        {"LegacyTable", {Type::LegacyTable, Semantics::Plain}},
        {"EntityID", {Type::Float, Semantics::EntityID}},
        {"entityid", {Type::Float, Semantics::EntityID}},
        {"TABLE", {Type::String, Semantics::Table}},
        {"float4", {Type::Invalid, Semantics::Invalid}},
        {"Int", {Type::Invalid, Semantics::Invalid}},
        {"", {Type::Invalid, Semantics::Invalid}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ecs::stringToFieldType(c.text), c.expected) << c.text;
    }
}

TEST(SchemaKeys, FieldMembersAndTheirDefaults) {
    auto full = onlyField(
        R"({"name": "hp", "type": "int32", "mutability": "constant", "default": 5, "importance": -3})");
    EXPECT_EQ(full.getName(), "hp");
    EXPECT_EQ(full.getFieldType(), (FieldType{Type::Int32, Semantics::Plain}));
    EXPECT_EQ(full.getMutability(), Mutability::Constant);
    // The variant compares its held type as well as the number, so the JSON 5 has to arrive as
    // int32_t, following the field's type.
    EXPECT_EQ(full.getDefaultValue(), ecs::data::Variant(int32_t{5}));
    EXPECT_EQ(full.getImportance(), -3);
    EXPECT_TRUE(full.getTableColumnTypes().empty());

    auto bare = onlyField("{}");
    EXPECT_EQ(bare.getName(), "");
    EXPECT_EQ(bare.getFieldType(), (FieldType{Type::Invalid, Semantics::Invalid}));
    EXPECT_EQ(bare.getMutability(), Mutability::Direct);
    EXPECT_EQ(bare.getDefaultValue(), ecs::data::Variant());
    EXPECT_EQ(bare.getImportance(), 0);

    EXPECT_EQ(onlyField(R"({"type": "Bool", "default": true})").getDefaultValue(), ecs::data::Variant(true));
    // An empty default text counts as no default and gives the same value as the bare field above.
    EXPECT_EQ(onlyField(R"({"type": "String", "default": ""})").getDefaultValue(), ecs::data::Variant());
    EXPECT_EQ(onlyField(R"({"type": "Float", "default": "2.5"})").getDefaultValue(), ecs::data::Variant(2.5));
    // An unknown mutability falls back to Direct without an error, so a misspelt word goes
    // unnoticed.
    EXPECT_EQ(onlyField(R"({"mutability": "const"})").getMutability(), Mutability::Direct);
    EXPECT_EQ(onlyField(R"({"mutability": "MODIFIER"})").getMutability(), Mutability::Modifier);
    EXPECT_EQ(onlyField(R"({"name": ["not", "text"], "importance": "7"})").getName(), "");
}

TEST(SchemaKeys, DefaultsWithoutTextFormAreRefused) {
    SchemaDocument refList(
        R"({"components": [{"name": "C", "fields": [{"type": "RefList", "default": "x"}]}]})");
    // The error comes from reading the list, not from loading the document, so only the read is
    // wrapped.
    EXPECT_EQ(ecs::test::errorText([&] { refList.components(); }), "Can't create RefList from string");
    SchemaDocument unknown(
        R"({"components": [{"name": "C", "fields": [{"type": "float4", "default": 1}]}]})");
    EXPECT_EQ(ecs::test::errorText([&] { unknown.components(); }), "Can't create Unknown from string");
}

TEST(SchemaKeys, ComponentsKeepFileOrderAndFollowLengthChanges) {
    SchemaDocument document(R"({"components": [
        {"name": "A", "fields": [{"name": "x", "type": "Int8"}, {"name": "y", "type": "Int16"}]},
        {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E", "fields": "none"}]})");
    ecs::ComponentListKey list("components");
    // Reads through the same key object each time, so a list cached from an earlier read would
    // show up as outdated names.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& component : list.onGet(document.config)) out.push_back(component.getName());
        return out;
    };
    auto five = list.onGet(document.config);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[0].getFieldCount(), 2u);
    EXPECT_EQ(five[0].getField(1).getName(), "y");
    EXPECT_EQ(five[4].getFieldCount(), 0u);

    // Cutting the length to 3 drops D and E from the list.
    document.json->writeValue("components[length]", cfg::Value{cfg::Value::Integer, "3"});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    // Writing index 4 of a list of three grows it to five. Index 3 was skipped, so it reads as a
    // component without a name; the old D does not come back.
    document.json->writeValue("components[4].name", cfg::Value{cfg::Value::String, "F"});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "", "F"}));
}

TEST(SchemaKeys, EntityTypesAsPlainTexts) {
    SchemaDocument document(R"({"entities": [
        {"name": "Player", "components": ["Pos", 7, null, "Health"],
         "defaults": [{"component": "Health", "field": "hp", "value": 10}, {"value": true}]},
        {"name": "Empty"}]})");
    auto entities = document.entities();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].name, "Player");
    // Entries that are not text keep their place: 7 becomes "7" and null an empty string.
    EXPECT_EQ(entities[0].components, (std::vector<std::string>{"Pos", "7", "", "Health"}));
    // Default values stay text at this stage, whatever their JSON kind, and missing members become
    // empty strings.
    EXPECT_EQ(entities[0].defaults, (std::vector<ecs::cfgdetail::EntityFieldDefaultValue>{
                                        {"Health", "hp", "10"}, {"", "", "true"}}));
    EXPECT_EQ(entities[1], (ecs::cfgdetail::EntityDefinitionData{"Empty", {}, {}}));
}
