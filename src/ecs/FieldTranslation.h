#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ecs/DataTypes.h"

namespace ecs {
class EntityList;
class FieldDefinition;
}  // namespace ecs

namespace ecs::translation {

struct EntityIndexPair {
    uint32_t oldIndex;
    uint32_t newIndex;
};

struct TranslationTask {
    EntityList& oldList;
    EntityList& newList;
    const std::vector<EntityIndexPair>& pairs;
    const FieldDefinition& oldField;
    const FieldDefinition& newField;
};

// The error text that copying a field of type from into a field of type to would raise,
// or nothing when the pair converts.
std::optional<std::string> conversionError(data::Type from, data::Type to);

namespace impl {

// Copies one field for every pair of rows, converting when the data types differ.
void translateField(const TranslationTask& task);
// Same data type: T is std::string (text slots) or bool (bits).
template <typename T>
void translateExactField(const TranslationTask& task);
// Different data types, through Intermediate: std::string, int64_t or int32_t.
template <typename Intermediate>
void translateConvertField(const TranslationTask& task);

}  // namespace impl
}  // namespace ecs::translation
