/*
 * Compares two field definitions member by member, stopping at the first difference; the order of
 * table column types matters.
 */
#include "ecs/FieldDefinition.h"

namespace ecs {

bool FieldDefinition::operator==(const FieldDefinition& other) const {
    return name == other.name && fieldType == other.fieldType && mutability == other.mutability &&
           importance == other.importance && defaultValue == other.defaultValue &&
           tableColumnTypes == other.tableColumnTypes;
}

}  // namespace ecs
