/*
 * Holds the description of one component field as a plain value object: the setters store what
 * they are given without checking it against the other members. Reference getters expose the
 * stored member itself, so what they return is valid only while the definition lives and changes
 * with the next set.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ecs/DataTypes.h"

namespace ecs {

// One field of a component. The ID is assigned at registration and takes no part in equality.
class FieldDefinition {
public:
    void setName(std::string value) { name = std::move(value); }
    const std::string& getName() const { return name; }
    void setID(uint32_t value) { id = value; }
    uint32_t getID() const { return id; }

    void setFieldType(data::FieldType value) { fieldType = value; }
    data::FieldType getFieldType() const { return fieldType; }
    // Changes only the storage half of fieldType and leaves the semantics as they were;
    // setFieldType() replaces both.
    void setDataType(data::Type value) { fieldType.dataType = value; }
    data::Type getDataType() const { return fieldType.dataType; }
    void setSemantics(data::Semantics value) { fieldType.semantics = value; }
    data::Semantics getSemantics() const { return fieldType.semantics; }

    void setMutability(data::Mutability value) { mutability = value; }
    data::Mutability getMutability() const { return mutability; }
    void setImportance(int32_t value) { importance = value; }
    int32_t getImportance() const { return importance; }
    void setDefaultValue(data::Variant value) { defaultValue = std::move(value); }
    const data::Variant& getDefaultValue() const { return defaultValue; }
    void setTableColumnTypes(std::vector<data::Type> value) { tableColumnTypes = std::move(value); }
    const std::vector<data::Type>& getTableColumnTypes() const { return tableColumnTypes; }

    bool operator==(const FieldDefinition& other) const;

private:
    std::string name;
    // Stays 0 until setID() is called, so 0 alone does not prove that an ID was assigned.
    uint32_t id = 0;
    data::FieldType fieldType;
    data::Mutability mutability = data::Mutability::Direct;
    int32_t importance = 0;
    data::Variant defaultValue;
    std::vector<data::Type> tableColumnTypes;
};

}  // namespace ecs
