/*
 * Builds definitions from short specs, registers them with a manager, and reads or writes single
 * fields of an entity list's rows. The accessors ask the field storage to resolve a field ID, but
 * the meaning of the answer depends on the type: a bit offset for Bool, and an index into the
 * row's strings or ref lists for those types. The error helpers turn an expected exception into
 * text that a test can compare.
 */
#include "EcsHelpers.h"

#include <stdexcept>

#include "foundation/Error.h"

namespace ecs::test {

FieldDefinition makeField(const FieldSpec& wanted) {
    FieldDefinition field;
    field.setName(wanted.name);
    field.setDataType(wanted.type);
    field.setMutability(wanted.mutability);
    field.setDefaultValue(wanted.defaultValue);
    return field;
}

ComponentDefinition makeComponent(const std::string& name, std::initializer_list<FieldSpec> fields) {
    ComponentDefinition component;
    component.setName(name);
    for (const auto& wanted : fields) component.addField(makeField(wanted));
    return component;
}

EntityDefinition makeEntity(const std::string& name, std::initializer_list<uint32_t> componentIDs) {
    EntityDefinition entity;
    entity.setName(name);
    for (const auto id : componentIDs) entity.addComponent(id);
    return entity;
}

uint32_t registerType(EntityManager& manager, const std::string& name,
                      std::initializer_list<FieldSpec> fields) {
    // The component gets the suffix "Data", so fields of type "T" are looked up under "TData".
    const uint32_t component = manager.registerComponentDefinition(makeComponent(name + "Data", fields));
    return manager.registerEntityDefinition(makeEntity(name, {component}));
}

// Members initialise in declaration order: the manager first, then the types, then the field IDs,
// whose lookup needs "AData" to be registered.
TwoTypes::TwoTypes()
    : typeA(registerType(manager, "A",
                         {{"n", data::Type::Int32, data::Mutability::Direct, data::Variant(int32_t{6})},
                          {"s", data::Type::String},
                          {"r", data::Type::RefList}})),
      typeB(registerType(manager, "B", {{"f", data::Type::Float}})),
      n(fieldID(manager, "AData", "n")),
      s(fieldID(manager, "AData", "s")),
      r(fieldID(manager, "AData", "r")) {}

// The resolved value counts bits from the start of the row: 97 means byte 12, bit 1. The field
// must be stored in the rows, because a constant field resolves to -1 here.
bool readBool(const EntityList& list, uint32_t row, uint32_t fieldID) {
    const auto bit = static_cast<uint32_t>(list.getFieldStorage().resolveField(fieldID));
    const uint8_t byte =
        list.getFieldDataPointer()[std::size_t{row} * list.getFieldDataObjectByteCount() + bit / 8];
    return ((byte >> (bit % 8)) & 1) != 0;
}

void writeBool(EntityList& list, uint32_t row, uint32_t fieldID, bool value) {
    const auto bit = static_cast<uint32_t>(list.getFieldStorage().resolveField(fieldID));
    uint8_t& byte =
        list.getFieldDataPointer()[std::size_t{row} * list.getFieldDataObjectByteCount() + bit / 8];
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    // Bool fields share bytes, so only the masked bit may change.
    byte = static_cast<uint8_t>(value ? (byte | mask) : (byte & ~mask));
}

std::string& stringField(EntityList& list, uint32_t row, uint32_t fieldID) {
    return list.getFieldStorage().getString(
        row, static_cast<uint32_t>(list.getFieldStorage().resolveField(fieldID)));
}

EntityList::RefList& refListField(EntityList& list, uint32_t row, uint32_t fieldID) {
    return list.getRefList(row, EntityList::RefListOffset{list.getFieldStorage().resolveField(fieldID)});
}

std::string errorText(const std::function<void()>& action) {
    try {
        // Only Error is caught; an exception of an unrelated type passes through and fails the
        // test.
        action();
    } catch (const Error& e) {
        return e.getErrorText();
    }
    return "<no error>";
}

std::string runtimeErrorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<no error>";
}

uint32_t fieldID(const EntityManager& manager, const std::string& component, const std::string& field) {
    return manager.lookupFieldID(manager.lookupComponentID(component), field);
}

}  // namespace ecs::test
