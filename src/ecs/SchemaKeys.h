#pragma once

#include <string>
#include <vector>

#include "cfg/BasicList.h"
#include "cfg/Config.h"
#include "ecs/ComponentDefinition.h"
#include "ecs/DataTypes.h"
#include "ecs/FieldDefinition.h"

namespace ecs {

// A field's "type" text: one of the nine storage type names or a special type name,
// ignoring case; {Invalid, Invalid} for anything else.
data::FieldType stringToFieldType(const std::string& text);

namespace cfgdetail {

// Reads one field object of a component's "fields" array.
class FieldDefinitionKey {
public:
    explicit FieldDefinitionKey(const std::string& path);
    FieldDefinition onGet(const cfg::Config& config) const;

private:
    std::string namePath;
    std::string typePath;
    std::string mutabilityPath;
    std::string defaultPath;
    std::string importancePath;
};

// Reads one component object of the "components" array.
class ComponentDefinitionKey {
public:
    explicit ComponentDefinitionKey(const std::string& path);
    ComponentDefinition onGet(const cfg::Config& config) const;

private:
    std::string namePath;
    std::string fieldsPath;
    std::string fieldsLengthPath;
    mutable std::vector<FieldDefinitionKey> fieldKeys;
};

// One entry of an entity type's "defaults": component name, field name, value text.
struct EntityFieldDefaultValue {
    std::string component;
    std::string field;
    std::string value;

    bool operator==(const EntityFieldDefaultValue&) const = default;
};

class EntityFieldDefaultValueKey {
public:
    explicit EntityFieldDefaultValueKey(const std::string& path);
    EntityFieldDefaultValue onGet(const cfg::Config& config) const;

private:
    std::string componentPath;
    std::string fieldPath;
    std::string valuePath;
};

// An entity type as written in the file; nothing in it is resolved yet.
struct EntityDefinitionData {
    std::string name;
    std::vector<std::string> components;
    std::vector<EntityFieldDefaultValue> defaults;

    bool operator==(const EntityDefinitionData&) const = default;
};

// Reads one entity type object of the "entities" array.
class EntityDefinitionKey {
public:
    explicit EntityDefinitionKey(const std::string& path);
    EntityDefinitionData onGet(const cfg::Config& config) const;

private:
    using ComponentNameKey = cfg::PrimitiveType<cfg::detail::StringKey, true>;

    std::string namePath;
    std::string componentsPath;
    std::string componentsLengthPath;
    mutable std::vector<ComponentNameKey> componentKeys;
    std::string defaultsPath;
    std::string defaultsLengthPath;
    mutable std::vector<EntityFieldDefaultValueKey> defaultKeys;
};

}  // namespace cfgdetail

using ComponentListKey = cfg::BasicList<cfgdetail::ComponentDefinitionKey, true>;
using EntityListKey = cfg::BasicList<cfgdetail::EntityDefinitionKey, true>;

}  // namespace ecs
