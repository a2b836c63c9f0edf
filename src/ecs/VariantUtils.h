#pragma once

#include <cstdint>
#include <string>

#include "ecs/DataTypes.h"

namespace ecs {
class EntityList;
}

namespace ecs::varutils {

// A value of the given type read from text; numbers never fail to parse (see the text readers).
data::Variant fromString(data::Type type, const std::string& text);
std::string toString(const data::Variant& value);
// The value itself when it already has the type, otherwise toString and then fromString.
data::Variant convert(data::Variant value, data::Type type);

// Write a value into row 0 (the prototype) or into the constants of a list, without conversion.
void applyDefaultFieldValue(EntityList& list, uint32_t fieldID, const data::Variant& value);
void applyDefaultConstantValue(EntityList& list, uint32_t fieldID, const data::Variant& value);

// Reads a leading decimal number as the C library does (0 when there is none) and saturates
// at the signed 32-bit range, as a 32-bit long would. Shared with field translation; the 64-bit
// and floating-point text rules are the configuration store's (cfg/DataTypes.h, cfg/Value.h).
int32_t readInt32(const std::string& text);

}  // namespace ecs::varutils
