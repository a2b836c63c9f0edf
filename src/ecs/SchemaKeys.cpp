/*
 * Turns schema configuration into component and entity type descriptions. Each key object builds
 * its config paths once in the constructor, and onGet() then reads the current values through
 * them. The keys nest: a component key drives one field key per array element, and an entity key
 * does the same for component names and defaults. Only field types and field defaults are
 * interpreted here; the names an entity type refers to stay plain text.
 */
#include "ecs/SchemaKeys.h"

#include <array>

#include "ecs/VariantUtils.h"
#include "foundation/Utilities.h"

namespace ecs {

namespace {

std::string readText(const cfg::Config& config, const std::string& path) {
    return config.getTransientValue<cfg::detail::StringKey>(path);
}

}  // namespace

data::FieldType stringToFieldType(const std::string& text) {
    static const std::array<data::Type, 9> storageTypes{
        data::Type::Bool,   data::Type::Int8,    data::Type::Int16,
        data::Type::Int32,  data::Type::Int64,   data::Type::Float,
        data::Type::String, data::Type::RefList, data::Type::LegacyTable,
    };
    // Storage names are tried before the special types, so a special type with the same name as a
    // storage type would never be found.
    for (data::Type type : storageTypes) {
        if (equalsIgnoreCase(text, data::getTypeInfo(type).name))
            return data::FieldType{type, data::Semantics::Plain};
    }
    const auto& special = data::FieldType::getSpecialFieldTypes();
    auto found = special.find(text);
    if (found != special.end()) return found->second;
    return data::FieldType{data::Type::Invalid, data::Semantics::Invalid};
}

namespace cfgdetail {

FieldDefinitionKey::FieldDefinitionKey(const std::string& path)
    : namePath(path + ".name"),
      typePath(path + ".type"),
      mutabilityPath(path + ".mutability"),
      defaultPath(path + ".default"),
      importancePath(path + ".importance") {}

FieldDefinition FieldDefinitionKey::onGet(const cfg::Config& config) const {
    FieldDefinition field;
    field.setName(readText(config, namePath));
    field.setFieldType(stringToFieldType(readText(config, typePath)));
    std::string defaultText = readText(config, defaultPath);
    // The type must be set before this line, because the text is parsed as the field's data type.
    // Empty text leaves the default value as constructed.
    if (!defaultText.empty()) field.setDefaultValue(varutils::fromString(field.getDataType(), defaultText));
    field.setMutability(data::stringToMutability(readText(config, mutabilityPath)));
    field.setImportance(static_cast<int32_t>(config.getTransientValue<cfg::detail::IntKey>(importancePath)));
    return field;
}

ComponentDefinitionKey::ComponentDefinitionKey(const std::string& path)
    : namePath(path + ".name"), fieldsPath(path + ".fields"), fieldsLengthPath(fieldsPath + "[length]") {}

ComponentDefinition ComponentDefinitionKey::onGet(const cfg::Config& config) const {
    ComponentDefinition component;
    component.setName(readText(config, namePath));
    // Brings the cached keys in line with the array before they are used. The cache is mutable
    // because onGet() is const.
    cfg::syncListKeys(config, fieldsPath, fieldsLengthPath, fieldKeys);
    std::vector<FieldDefinition> fields;
    fields.reserve(fieldKeys.size());
    for (const auto& key : fieldKeys) fields.push_back(key.onGet(config));
    for (const auto& field : fields) component.addField(field);
    return component;
}

EntityFieldDefaultValueKey::EntityFieldDefaultValueKey(const std::string& path)
    : componentPath(path + ".component"), fieldPath(path + ".field"), valuePath(path + ".value") {}

EntityFieldDefaultValue EntityFieldDefaultValueKey::onGet(const cfg::Config& config) const {
    EntityFieldDefaultValue entry;
    entry.component = readText(config, componentPath);
    entry.field = readText(config, fieldPath);
    // Kept as text because the type of the named field is not known at this point.
    entry.value = readText(config, valuePath);
    return entry;
}

EntityDefinitionKey::EntityDefinitionKey(const std::string& path)
    : namePath(path + ".name"),
      componentsPath(path + ".components"),
      componentsLengthPath(componentsPath + "[length]"),
      defaultsPath(path + ".defaults"),
      defaultsLengthPath(defaultsPath + "[length]") {}

EntityDefinitionData EntityDefinitionKey::onGet(const cfg::Config& config) const {
    EntityDefinitionData data;
    data.name = readText(config, namePath);
    cfg::syncListKeys(config, componentsPath, componentsLengthPath, componentKeys);
    // The list holds plain strings, so each key's own path is read directly. The order of the
    // array is kept.
    for (const auto& key : componentKeys) data.components.push_back(readText(config, key.getKey()));
    cfg::syncListKeys(config, defaultsPath, defaultsLengthPath, defaultKeys);
    for (const auto& key : defaultKeys) data.defaults.push_back(key.onGet(config));
    return data;
}

}  // namespace cfgdetail
}  // namespace ecs
