/*
 * Appends fields so that each position serves as the field's index; IDs for unknown indices are
 * ignored.
 */
#include "ecs/ComponentDefinition.h"

namespace ecs {

uint32_t ComponentDefinition::addField(FieldDefinition field) {
    fields.push_back(std::move(field));
    return static_cast<uint32_t>(fields.size() - 1);
}

void ComponentDefinition::assignFieldID(uint32_t index, uint32_t id) {
    if (index < fields.size()) fields[index].setID(id);
}

}  // namespace ecs
