/*
 * Turns variant values into text and back, changes a value's type by way of that text, and writes
 * default values straight into an entity list's storage. A variant's index is its type's number
 * plus one, with index 0 for an empty value; convert and the error path of toString depend on that
 * offset. The two apply functions resolve a field ID to a position and hand it to writeValue,
 * which picks the destination by the alternative the variant holds, so a caller converts first
 * where the field's type differs.
 */
#include "ecs/VariantUtils.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "cfg/DataTypes.h"
#include "cfg/Value.h"
#include "ecs/EntityList.h"
#include "foundation/Error.h"
#include "foundation/Utilities.h"

namespace ecs::varutils {

using data::Type;
using data::Variant;

int32_t readInt32(const std::string& text) {
    // strtoll saturates at the 64-bit range, which the clamp below maps onto the 32-bit range.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Clamping has to come before the cast: "3000000000" gives 2147483647 here, where a bare cast
    // would give -1294967296.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

namespace {

// Besides the word "true" in any letter case, a non-zero leading integer counts as true: "2" is
// true, while "yes", "0.5" and empty text are false.
bool readBool(const std::string& text) { return equalsIgnoreCase(text, "true") || readInt32(text) != 0; }

}  // namespace

Variant fromString(Type type, const std::string& text) {
    switch (type) {
        case Type::Bool:
            return Variant(readBool(text));
        case Type::Int8:
            // readInt32 clamps to 32 bits only; the cast then keeps the low 8 bits, so "300"
            // becomes 44.
            return Variant(static_cast<int8_t>(readInt32(text)));
        case Type::Int16:
            return Variant(static_cast<int16_t>(readInt32(text)));
        case Type::Int32:
            return Variant(readInt32(text));
        case Type::Int64:
            return Variant(cfg::detail::IntKey::fromText(text));
        case Type::Float:
            return Variant(cfg::detail::FloatKey::fromText(text));
        case Type::String:
            return Variant(text);
        default:
            break;
    }
    throw Error(std::string("Can't create ") + data::getTypeInfo(type).name + " from string");
}

std::string toString(const Variant& value) {
    switch (value.index()) {
        case 0:
            return std::string();
        case 1:
            return std::get<bool>(value) ? "true" : "false";
        case 2:
            return cfg::formatInteger(std::get<int8_t>(value));
        case 3:
            return cfg::formatInteger(std::get<int16_t>(value));
        case 4:
            return cfg::formatInteger(std::get<int32_t>(value));
        case 5:
            return cfg::formatInteger(std::get<int64_t>(value));
        case 6:
            return cfg::formatFloat(std::get<double>(value));
        case 7:
            return std::get<std::string>(value);
        default:
            break;
    }
    // Only a variant left without any alternative gets here; its index reads as -1.
    const auto type = static_cast<Type>(static_cast<int32_t>(value.index()) - 1);
    throw Error(std::string("Can't convert ") + data::getTypeInfo(type).name + " to string");
}

Variant convert(Variant value, Type type) {
    // An empty value has index 0, so converting it to Int32 goes through empty text and yields 0.
    if (static_cast<int64_t>(value.index()) == static_cast<int64_t>(type) + 1) return value;
    return fromString(type, toString(value));
}

namespace {

// Writes one value at a position of object 0 of a storage. Positions that lie outside the
// object (no position, or a value wider than the field) are left alone.
void writeValue(ecs::DataStorage& storage, int32_t position, const Variant& value) {
    // This test has to precede std::visit below, which throws std::bad_variant_access for such a
    // value.
    if (value.valueless_by_exception()) throw Error("Can't assign variant to field type Unknown");
    if (position < 0 || value.index() == 0 || storage.getCapacity() == 0) return;
    const auto pos = static_cast<uint32_t>(position);
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (pos < storage.getStringsPerObject()) storage.getString(0, pos) = *text;
        return;
    }
    uint8_t* object = storage.getDataPointer();
    if (const auto* flag = std::get_if<bool>(&value)) {
        // For a bool the position counts bits, not bytes: position 11 is bit 3 of byte 1, so the
        // mask is 0x08 and the other seven bits of that byte keep their values.
        if (pos / 8 >= storage.getObjectByteCount()) return;
        const auto mask = static_cast<uint8_t>(1u << (pos % 8));
        object[pos / 8] = static_cast<uint8_t>(*flag ? (object[pos / 8] | mask) : (object[pos / 8] & ~mask));
        return;
    }
    std::visit(
        [&](const auto& number) {
            using T = std::decay_t<decltype(number)>;
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
                // For numbers the position counts bytes and the whole value must fit: 8 bytes at
                // position 12 need an object of at least 20 bytes.
                if (uint64_t{pos} + sizeof(T) <= storage.getObjectByteCount())
                    std::memcpy(object + pos, &number, sizeof(T));
            }
        },
        value);
}

}  // namespace

void applyDefaultFieldValue(EntityList& list, uint32_t fieldID, const Variant& value) {
    auto& storage = list.getFieldStorage();
    writeValue(storage, storage.resolveField(fieldID), value);
}

void applyDefaultConstantValue(EntityList& list, uint32_t fieldID, const Variant& value) {
    auto& storage = list.getConstantStorage();
    writeValue(storage, storage.resolveField(fieldID), value);
}

}  // namespace ecs::varutils
