#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ecs/FieldDefinition.h"

namespace ecs {

// A named, ordered list of fields. A field's position is its field index.
class ComponentDefinition {
public:
    void setName(std::string value) { name = std::move(value); }
    const std::string& getName() const { return name; }

    uint32_t addField(FieldDefinition field);
    uint32_t getFieldCount() const { return static_cast<uint32_t>(fields.size()); }
    const FieldDefinition& getField(uint32_t index) const { return fields.at(index); }
    void assignFieldID(uint32_t index, uint32_t id);

    bool operator==(const ComponentDefinition& other) const = default;

private:
    std::string name;
    std::vector<FieldDefinition> fields;
};

}  // namespace ecs
