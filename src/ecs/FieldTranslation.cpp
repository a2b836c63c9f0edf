/*
 * Copies the values of one field from rows of one entity list to rows of another, converting them
 * when the two data types differ. translateField() picks the route: fields of equal type are
 * copied as bytes, bits, strings or ref lists, and others are read into an intermediate value and
 * written out again. Both ends are described by a FieldSlot, resolved once per task, which hides
 * how each type is stored. conversionError() predicts a type failure without touching rows, so its
 * choices and texts must stay in step with translateField(), read() and write().
 */
#include "ecs/FieldTranslation.h"

#include <cstring>

#include "cfg/DataTypes.h"
#include "cfg/Value.h"
#include "ecs/EntityList.h"
#include "ecs/FieldDefinition.h"
#include "ecs/VariantUtils.h"
#include "foundation/Error.h"
#include "foundation/NumberConversion.h"

namespace ecs::translation {

using data::Type;

namespace {

const char* typeName(Type type) { return data::getTypeInfo(type).name; }

// Names the intermediate in error texts. conversionError() spells the same names by hand, so
// change both together.
template <typename I>
const char* intermediateName() {
    if constexpr (std::is_same_v<I, std::string>) return "String";
    if constexpr (std::is_same_v<I, int64_t>) return "Int64";
    return "Int32";
}

// Ref lists and legacy tables have no case in read() or write(), so they cannot pass through an
// intermediate. Two RefList fields can still be copied directly.
bool convertible(Type type) { return type != Type::RefList && type != Type::LegacyTable; }

// One field of one list: where it lies and how to reach a row's value.
struct FieldSlot {
    EntityList& list;
    Type type;
    // The unit depends on the type: a bit position for Bool, a byte position for the numeric
    // types, and a handle passed on to the list for String and RefList.
    uint32_t offset;

    uint8_t* at(uint32_t row) const {
        // The row is widened before the multiplication so that the product is not cut to 32 bits.
        // With 16 bytes per row, row 3 and offset 4 give byte 52.
        return list.getFieldDataPointer() + std::size_t{row} * list.getFieldDataObjectByteCount() + offset;
    }
    // Offset 13 means byte 13 / 8 = 1 of the row and bit 13 % 8 = 5 within it, counted from the
    // lowest bit.
    bool readBit(uint32_t row) const {
        const uint8_t byte =
            list.getFieldDataPointer()[std::size_t{row} * list.getFieldDataObjectByteCount() + offset / 8];
        return ((byte >> (offset % 8)) & 1u) != 0;
    }
    void writeBit(uint32_t row, bool value) const {
        uint8_t& byte =
            list.getFieldDataPointer()[std::size_t{row} * list.getFieldDataObjectByteCount() + offset / 8];
        // Only the masked bit may change, because the other bits of the byte can belong to
        // neighbouring Bool fields.
        const auto mask = static_cast<uint8_t>(1u << (offset % 8));
        byte = static_cast<uint8_t>(value ? (byte | mask) : (byte & ~mask));
    }
    std::string& text(uint32_t row) const { return list.getFieldStorage().getString(row, offset); }
    EntityList::RefList& refs(uint32_t row) const {
        return list.getRefList(row, EntityList::RefListOffset{static_cast<int32_t>(offset)});
    }
    template <typename T>
    T load(uint32_t row) const {
        T value;
        // A byte copy works at any alignment, so field offsets need not suit T. T must have
        // exactly the stored width of the field.
        std::memcpy(&value, at(row), sizeof(T));
        return value;
    }
    template <typename T>
    void store(uint32_t row, T value) const {
        std::memcpy(at(row), &value, sizeof(T));
    }
};

// Fetches a row's value as the intermediate type I. Only the std::string form has a String case;
// the integer forms throw for it, which is why translateField() sends every pair involving String
// through text.
template <typename I>
I read(const FieldSlot& field, uint32_t row) {
    if constexpr (std::is_same_v<I, std::string>) {
        switch (field.type) {
            case Type::Bool:
                return field.readBit(row) ? "1" : "0";
            case Type::Int8:
                return std::to_string(field.load<int8_t>(row));
            case Type::Int16:
                return std::to_string(field.load<int16_t>(row));
            case Type::Int32:
                return std::to_string(field.load<int32_t>(row));
            case Type::Int64:
                return std::to_string(field.load<int64_t>(row));
            case Type::Float:
                return cfg::formatFloat(field.load<double>(row));
            case Type::String:
                return field.text(row);
            default:
                break;
        }
    } else {
        switch (field.type) {
            case Type::Bool:
                return field.readBit(row) ? 1 : 0;
            case Type::Int8:
                return field.load<int8_t>(row);
            case Type::Int16:
                return field.load<int16_t>(row);
            case Type::Int32:
                return field.load<int32_t>(row);
            case Type::Int64:
                // Needed for the int32_t form to compile cleanly. translateField() picks int64_t
                // whenever one side is Int64, so no bits are lost here on that path.
                return static_cast<I>(field.load<int64_t>(row));
            case Type::Float:
                return truncateDouble<I>(field.load<double>(row));
            default:
                break;
        }
    }
    throw Error(std::string("Can't translate ") + typeName(field.type) + " to " + intermediateName<I>());
}

// Counterpart of read(): stores the intermediate in the target's own format. Text is parsed first,
// and Bool becomes true for any number other than zero.
template <typename I>
void write(const FieldSlot& field, uint32_t row, const I& value) {
    if constexpr (std::is_same_v<I, std::string>) {
        switch (field.type) {
            case Type::Bool:
                return field.writeBit(row, varutils::readInt32(value) != 0);
            case Type::Int8:
                return field.store(row, static_cast<int8_t>(varutils::readInt32(value)));
            case Type::Int16:
                return field.store(row, static_cast<int16_t>(varutils::readInt32(value)));
            case Type::Int32:
                return field.store(row, varutils::readInt32(value));
            case Type::Int64:
                return field.store(row, cfg::detail::IntKey::fromText(value));
            case Type::Float:
                return field.store(row, cfg::detail::FloatKey::fromText(value));
            case Type::String:
                field.text(row) = value;
                return;
            default:
                break;
        }
    } else {
        switch (field.type) {
            case Type::Bool:
                return field.writeBit(row, value != 0);
            case Type::Int8:
                // Narrowing keeps the low bits and does not clamp: 300 is stored in an Int8 field
                // as 300 - 256 = 44.
                return field.store(row, static_cast<int8_t>(value));
            case Type::Int16:
                return field.store(row, static_cast<int16_t>(value));
            case Type::Int32:
                return field.store(row, static_cast<int32_t>(value));
            case Type::Int64:
                return field.store(row, static_cast<int64_t>(value));
            case Type::Float:
                return field.store(row, static_cast<double>(value));
            default:
                break;
        }
    }
    throw Error(std::string("Can't assign ") + intermediateName<I>() + " to " + typeName(field.type));
}

// The old field's ID is resolved in the old list and the new field's in the new list, since fields
// of the same name may have different IDs and offsets.
FieldSlot oldSlot(const TranslationTask& task) {
    return {task.oldList, task.oldField.getDataType(),
            static_cast<uint32_t>(task.oldList.getFieldStorage().resolveField(task.oldField.getID()))};
}

FieldSlot newSlot(const TranslationTask& task) {
    return {task.newList, task.newField.getDataType(),
            static_cast<uint32_t>(task.newList.getFieldStorage().resolveField(task.newField.getID()))};
}

template <typename T>
void copyBytes(const TranslationTask& task) {
    const FieldSlot from = oldSlot(task);
    const FieldSlot to = newSlot(task);
    // Both fields have the same data type here, so sizeof(T) fits both ends and the bits arrive
    // unchanged.
    for (const auto& pair : task.pairs) std::memcpy(to.at(pair.newIndex), from.at(pair.oldIndex), sizeof(T));
}

void copyRefLists(const TranslationTask& task) {
    const FieldSlot from = oldSlot(task);
    const FieldSlot to = newSlot(task);
    // Assignment replaces whatever the new row's list held, and the old row keeps its own list.
    for (const auto& pair : task.pairs) to.refs(pair.newIndex) = from.refs(pair.oldIndex);
}

}  // namespace

// Equal types are settled first because they need no intermediate: RefList to RefList passes,
// while LegacyTable fails even against itself.
std::optional<std::string> conversionError(Type from, Type to) {
    if (from == to) {
        if (from == Type::LegacyTable) return std::string("Can't translate field type ") + typeName(from);
        return std::nullopt;
    }
    if (convertible(from) && convertible(to)) return std::nullopt;
    // Same order of choice as at the end of translateField(). Bool to RefList, for example,
    // reports a failed assignment from Int32.
    const char* via = (from == Type::String || to == Type::String) ? "String"
                      : (from == Type::Int64 || to == Type::Int64) ? "Int64"
                                                                   : "Int32";
    // The source is reported first, as read() would throw before write() is reached when both
    // types are unsupported.
    if (!convertible(from)) return std::string("Can't translate ") + typeName(from) + " to " + via;
    return std::string("Can't assign ") + via + " to " + typeName(to);
}

namespace impl {

// Bools need their own path because a byte copy would overwrite neighbouring bits, and strings
// because they are reached through the field storage and not through the row bytes.
template <typename T>
void translateExactField(const TranslationTask& task) {
    const FieldSlot from = oldSlot(task);
    const FieldSlot to = newSlot(task);
    for (const auto& pair : task.pairs) {
        if constexpr (std::is_same_v<T, bool>) {
            to.writeBit(pair.newIndex, from.readBit(pair.oldIndex));
        } else {
            to.text(pair.newIndex) = from.text(pair.oldIndex);
        }
    }
}
// The template bodies are visible only in this source file, so each form that other files may call
// has to be instantiated here.
template void translateExactField<bool>(const TranslationTask&);
template void translateExactField<std::string>(const TranslationTask&);

// Converts row by row, so an exception leaves the earlier pairs already written. With no pairs
// nothing is read, and even an unsupported type raises no error here.
template <typename Intermediate>
void translateConvertField(const TranslationTask& task) {
    const FieldSlot from = oldSlot(task);
    const FieldSlot to = newSlot(task);
    for (const auto& pair : task.pairs)
        write<Intermediate>(to, pair.newIndex, read<Intermediate>(from, pair.oldIndex));
}
template void translateConvertField<std::string>(const TranslationTask&);
template void translateConvertField<int64_t>(const TranslationTask&);
template void translateConvertField<int32_t>(const TranslationTask&);

void translateField(const TranslationTask& task) {
    const Type from = task.oldField.getDataType();
    const Type to = task.newField.getDataType();
    if (from == to) {
        switch (from) {
            case Type::Bool:
                return translateExactField<bool>(task);
            case Type::String:
                return translateExactField<std::string>(task);
            case Type::Int8:
                return copyBytes<int8_t>(task);
            case Type::Int16:
                return copyBytes<int16_t>(task);
            case Type::Int32:
                return copyBytes<int32_t>(task);
            case Type::Int64:
            case Type::Float:
                // Float values are stored as 8-byte doubles, so they can share the int64_t copy;
                // no number conversion takes place.
                return copyBytes<int64_t>(task);
            case Type::RefList:
                return copyRefLists(task);
            default:
                throw Error(std::string("Can't translate field type ") + typeName(from));
        }
    }
    // The order matters. Text must win because integers have no String case, and Int64 comes
    // before Int32 to keep wide values whole: 5000000000 going to Float stays intact through
    // int64_t but would not fit in int32_t.
    if (from == Type::String || to == Type::String) return translateConvertField<std::string>(task);
    if (from == Type::Int64 || to == Type::Int64) return translateConvertField<int64_t>(task);
    translateConvertField<int32_t>(task);
}

}  // namespace impl
}  // namespace ecs::translation
