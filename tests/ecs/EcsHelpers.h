#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ecs/ComponentDefinition.h"
#include "ecs/EntityDefinition.h"
#include "ecs/EntityManager.h"

namespace ecs::test {

struct FieldSpec {
    std::string name;
    data::Type type;
    data::Mutability mutability = data::Mutability::Direct;
    data::Variant defaultValue = {};
};

FieldDefinition makeField(const FieldSpec& wanted);
ComponentDefinition makeComponent(const std::string& name, std::initializer_list<FieldSpec> fields);
EntityDefinition makeEntity(const std::string& name, std::initializer_list<uint32_t> componentIDs);

// Registers one component and one entity type made of it; answers the entity type ID.
uint32_t registerType(EntityManager& manager, const std::string& name,
                      std::initializer_list<FieldSpec> fields);

// Two registered types: "A" (Int32 n with default 6, String s, RefList r) and "B" (Float f).
struct TwoTypes {
    TwoTypes();

    EntityManager manager;
    uint32_t typeA;
    uint32_t typeB;
    uint32_t n;
    uint32_t s;
    uint32_t r;
};

// Typed access to a field of a row, as scripts do it through the row pointer.
template <typename T>
T readField(const EntityList& list, uint32_t row, uint32_t fieldID) {
    T value{};
    const auto offset = list.getFieldStorage().resolveField(fieldID);
    std::memcpy(&value,
                list.getFieldDataPointer() + std::size_t{row} * list.getFieldDataObjectByteCount() + offset,
                sizeof(T));
    return value;
}
template <typename T>
void writeField(EntityList& list, uint32_t row, uint32_t fieldID, T value) {
    const auto offset = list.getFieldStorage().resolveField(fieldID);
    std::memcpy(list.getFieldDataPointer() + std::size_t{row} * list.getFieldDataObjectByteCount() + offset,
                &value, sizeof(T));
}
bool readBool(const EntityList& list, uint32_t row, uint32_t fieldID);
void writeBool(EntityList& list, uint32_t row, uint32_t fieldID, bool value);
std::string& stringField(EntityList& list, uint32_t row, uint32_t fieldID);
EntityList::RefList& refListField(EntityList& list, uint32_t row, uint32_t fieldID);

// The text of the Error (errorText) or std::runtime_error (runtimeErrorText) that action
// raises, or "<no error>".
std::string errorText(const std::function<void()>& action);
std::string runtimeErrorText(const std::function<void()>& action);

// Field ID of a field of the named component, looked up by names.
uint32_t fieldID(const EntityManager& manager, const std::string& component, const std::string& field);

}  // namespace ecs::test
