/*
 * Exposes the entity manager to scripts as plain C functions. Each call turns its integer handle
 * into a manager, then reaches the entity list of a type and reads or writes one value there.
 * Scripts are expected to look up types, field offsets and slots first and then pass these numbers
 * to the accessors, which do plain address arithmetic. Numbers and Bools sit in raw row or
 * constant bytes, while strings and reference lists are reached by slot through the list. Nothing
 * is cached between calls except the text in the binding's stringBuffer.
 */
#include "scriptdata/ECSBinding.h"

#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>

#include "ecs/EntityManager.h"
#include "ecs/EntityTranslator.h"
#include "scriptdata/ECSRegistry.h"
#include "scriptdata/NumberConversion.h"

using ecs::EntityList;
using ecs::EntityManager;

namespace {

// Resolves the handle anew on each call, so a handle unbound between two calls is noticed at the
// second one.
EntityManager& managerOf(int handle) { return *qorc::getBinding(handle).manager; }

// Keeps the bit pattern: -1 becomes 4294967295, the manager's "none", so a failed look-up handed
// back in is still "none". toScript reverses this.
std::uint32_t id32(int value) { return static_cast<std::uint32_t>(value); }

// A type the manager does not define raises Error instead of indexing past its lists.
EntityManager& managerWithType(int handle, int type) {
    EntityManager& manager = managerOf(handle);
    manager.checkEntityListAccessImpl(id32(type));
    return manager;
}

// The usual way to a list for functions that may throw on a bad type; those that answer -1, false
// or "" instead test isBoundType first.
EntityList& listOf(int handle, int type) { return managerWithType(handle, type).getEntityList(id32(type)); }

// The manager's "none" (all bits set) reads as -1.
int toScript(std::uint32_t id) { return static_cast<int>(id); }

// A double holds integers exactly up to 2^53; a larger ID would be rounded to a neighbouring one.
double toScript(std::int64_t entityID) { return static_cast<double>(entityID); }

// Rows, offsets and slots are unchecked: the script passes what the look-ups gave it.
std::uint8_t* rowAddress(int handle, int type, int row, int offset) {
    EntityList& list = listOf(handle, type);
    // Rows lie back to back: with 24 bytes per row, row 3 and offset 8 give base + 3 * 24 + 8 =
    // base + 80. The row is widened before the multiplication so that a large list does not
    // overflow an int.
    return list.getFieldDataPointer() +
           static_cast<std::ptrdiff_t>(row) * list.getFieldDataObjectByteCount() + offset;
}

// Constants are stored once per type, not per entity, so no row enters the address.
std::uint8_t* constantAddress(int handle, int type, int offset) {
    return listOf(handle, type).getConstantDataPointer() + offset;
}

// Copies bytes instead of dereferencing a cast pointer, because memcpy needs no alignment and
// breaks no aliasing rule.
template <typename T>
T load(const std::uint8_t* address) {
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

// Writes exactly sizeof(T) bytes, so T must match the field's stored type: an Int64 written to an
// Int16 field would also overwrite the six bytes after it.
template <typename T>
void store(std::uint8_t* address, T value) {
    std::memcpy(address, &value, sizeof(T));
}

// A Bool is bit offset % 8 of byte offset / 8 from the base.
bool loadBit(std::uint8_t* base, int bitOffset) {
    // Bit offset 19 is bit 3 of byte 2: 19 / 8 = 2 and 19 % 8 = 3.
    return ((base[bitOffset / 8] >> (bitOffset % 8)) & 1) != 0;
}

void storeBit(std::uint8_t* base, int bitOffset, bool value) {
    const auto bit = static_cast<std::uint8_t>(1u << (bitOffset % 8));
    std::uint8_t& byte = base[bitOffset / 8];
    // Only the one bit changes, since neighbouring Bools may share the byte. With bit 3 (mask 8),
    // a byte of 5 becomes 13 for true, and 13 goes back to 5 for false.
    byte = value ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

// Bool offsets count bits from the start of the row, so they must go to loadBit or storeBit and
// not be added here as bytes.
std::uint8_t* rowBase(int handle, int type, int row) { return rowAddress(handle, type, row, 0); }

// Returns the stored string itself, so assigning to the result changes the field in place.
std::string& rowString(int handle, int type, int row, int slot) {
    return listOf(handle, type).getFieldStorage().getString(id32(row), id32(slot));
}

// Constant storage uses the same row-and-slot access as fields, with 0 as its only row.
std::string& constantString(int handle, int type, int slot) {
    return listOf(handle, type).getConstantStorage().getString(0, id32(slot));
}

// The copy keeps the returned pointer independent of later changes to the field. Each binding has
// its own buffer, so reading under another handle does not disturb it.
const char* copyToBuffer(int handle, const std::string& text) {
    std::string& buffer = qorc::getBinding(handle).stringBuffer;
    buffer = text;
    return buffer.c_str();
}

// Returns the live list, so the setters below edit it in place. The slot is wrapped in
// RefListOffset to select the reference list access.
EntityList::RefList& refList(int handle, int type, int row, int slot) {
    return listOf(handle, type).getRefList(id32(row), EntityList::RefListOffset{slot});
}

// Tests a type without throwing, for look-ups that report a missing type by their return value.
bool isBoundType(const EntityManager& manager, int type) { return manager.hasEntityDefinition(id32(type)); }

}  // namespace

// Look-ups and type information.

QORC_API int qorC_ecs_lookUpField(int handle, const char* componentName, const char* fieldName) {
    const EntityManager& manager = managerOf(handle);
    const std::uint32_t component = manager.lookupComponentID(componentName);
    // A field of an inactive component is reported as -1, just like an unknown name. The
    // definition is tested first so that isComponentActive is asked only about a defined
    // component.
    if (!manager.hasComponentDefinition(component) || !manager.isComponentActive(component)) return -1;
    return toScript(manager.lookupFieldID(component, fieldName));
}

QORC_API int qorC_ecs_lookUpEntityType(int handle, const char* typeName) {
    return toScript(managerOf(handle).lookupEntityTypeID(typeName));
}

// Does not go through copyToBuffer, so text returned earlier by a string getter stays valid.
QORC_API const char* qorC_ecs_getEntityTypeName(int handle, int type) {
    const EntityManager& manager = managerOf(handle);
    if (!isBoundType(manager, type)) return "";
    return manager.getEntityDefinition(id32(type)).getName().c_str();
}

QORC_API bool qorC_ecs_entityTypeHasComponent(int handle, int type, const char* componentName) {
    const EntityManager& manager = managerOf(handle);
    const std::uint32_t component = manager.lookupComponentID(componentName);
    // Both IDs are tested before the definition is fetched, so an unknown name or type answers
    // false.
    if (component == EntityManager::invalidID || !isBoundType(manager, type)) return false;
    return manager.getEntityDefinition(id32(type)).hasComponent(component);
}

QORC_API int qorC_ecs_getFieldType(int handle, int fieldID) {
    const EntityManager& manager = managerOf(handle);
    if (!manager.hasFieldDefinition(id32(fieldID))) return -1;
    return static_cast<int>(manager.getFieldDefinition(id32(fieldID)).getDataType());
}

QORC_API int qorC_ecs_getFieldSemantics(int handle, int fieldID) {
    const EntityManager& manager = managerOf(handle);
    if (!manager.hasFieldDefinition(id32(fieldID))) return -1;
    return static_cast<int>(manager.getFieldDefinition(id32(fieldID)).getSemantics());
}

QORC_API int qorC_ecs_getFieldMutability(int handle, int fieldID) {
    const EntityManager& manager = managerOf(handle);
    if (!manager.hasFieldDefinition(id32(fieldID))) return -1;
    return static_cast<int>(manager.getFieldDefinition(id32(fieldID)).getMutability());
}

// The offset comes from this type's own storage, so it has to be looked up again for each type.
// Its unit follows the field type: bits for a Bool, bytes for a number, a slot for a string or
// reference list.
QORC_API int qorC_ecs_getFieldOffset(int handle, int type, int fieldID) {
    const EntityManager& manager = managerOf(handle);
    if (!isBoundType(manager, type)) return -1;
    return manager.getEntityList(id32(type)).getFieldStorage().resolveField(id32(fieldID));
}

// Resolves against the constant storage; the result fits only the constant accessors and cannot be
// exchanged with a row offset.
QORC_API int qorC_ecs_getConstantOffset(int handle, int type, int fieldID) {
    const EntityManager& manager = managerOf(handle);
    if (!isBoundType(manager, type)) return -1;
    return manager.getEntityList(id32(type)).getConstantStorage().resolveField(id32(fieldID));
}

// Lets a script address rows directly: row r starts at this pointer plus r times
// getEntityFieldByteCount, the same arithmetic as in rowAddress.
QORC_API uint8_t* qorC_ecs_getEntityFieldPointer(int handle, int type) {
    return listOf(handle, type).getFieldDataPointer();
}

QORC_API int qorC_ecs_getEntityFieldByteCount(int handle, int type) {
    return static_cast<int>(listOf(handle, type).getFieldDataObjectByteCount());
}

// Entities and iteration.

QORC_API double qorC_ecs_spawnEntity(int handle, int type) {
    // The type is checked before spawn sees it, so an undefined type raises Error and creates
    // nothing.
    return toScript(managerWithType(handle, type).spawn(id32(type)));
}

QORC_API void qorC_ecs_despawnEntity(int handle, double entityID) {
    managerOf(handle).despawn(qorc::doubleToInt64(entityID));
}

QORC_API bool qorC_ecs_entityExists(int handle, double entityID) {
    return managerOf(handle).entityExists(qorc::doubleToInt64(entityID));
}

QORC_API int qorC_ecs_getEntityType(int handle, double entityID) {
    // Resolved outside the try block: a bad handle still throws, and only a failed entity look-up
    // turns into -1.
    const EntityManager& manager = managerOf(handle);
    try {
        return toScript(manager.getEntityType(qorc::doubleToInt64(entityID)));
    } catch (const std::exception&) {
        return -1;
    }
}

QORC_API int qorC_ecs_getEntityIndex(int handle, double entityID) {
    // As in getEntityType, only the entity look-up is guarded, not the handle. The result is the
    // row that the field accessors take.
    const EntityManager& manager = managerOf(handle);
    try {
        return toScript(manager.getEntityListIndex(qorc::doubleToInt64(entityID)));
    } catch (const std::exception&) {
        return -1;
    }
}

QORC_API int qorC_ecs_getFirstEntity(int handle, int type) { return toScript(listOf(handle, type).first()); }

QORC_API int qorC_ecs_getNextEntity(int handle, int type, int row) {
    return toScript(listOf(handle, type).next(id32(row)));
}

// Returns end(), the bound that stops a loop, not a row to read.
QORC_API int qorC_ecs_getLastEntity(int handle, int type) { return toScript(listOf(handle, type).end()); }

QORC_API double qorC_ecs_getEntityID(int handle, int type, int row) {
    return toScript(listOf(handle, type).getEntityID(id32(row)));
}

QORC_API void qorC_ecs_translateEntity(int handle, double entityID, int newType) {
    EntityManager& manager = managerOf(handle);
    const std::int64_t id = qorc::doubleToInt64(entityID);
    // The source type is read from the entity itself, so the script names only the target. An
    // exception from getEntityType is passed on here instead of becoming -1.
    ecs::EntityTranslator(manager, manager.getEntityType(id), id32(newType)).translate(id);
}

QORC_API bool qorC_ecs_isEntityReadable(int handle, int type, int row) {
    return listOf(handle, type).entityExists(id32(row));
}

QORC_API bool qorC_ecs_isEntityWritable(int handle, int type, int row) {
    const EntityList& list = listOf(handle, type);
    // Row 0 is refused even if it exists, so it can be readable but is never reported as writable.
    return row != 0 && list.entityExists(id32(row));
}

// Row fields and constants.

QORC_API bool qorC_ecs_getFieldBool(int handle, int type, int row, int offset) {
    return loadBit(rowBase(handle, type, row), offset);
}
QORC_API void qorC_ecs_setFieldBool(int handle, int type, int row, int offset, bool value) {
    storeBit(rowBase(handle, type, row), offset, value);
}
QORC_API bool qorC_ecs_getConstantBool(int handle, int type, int offset) {
    return loadBit(constantAddress(handle, type, 0), offset);
}
QORC_API void qorC_ecs_setConstantBool(int handle, int type, int offset, bool value) {
    storeBit(constantAddress(handle, type, 0), offset, value);
}

// Generates four functions per number type: get and set for a row field, get and set for a
// constant. Name is pasted into the function names, which must match the declarations in the
// header.
#define QORC_ECS_NUMBER_ACCESS(Name, Type)                                                         \
    QORC_API Type qorC_ecs_getField##Name(int handle, int type, int row, int offset) {             \
        return load<Type>(rowAddress(handle, type, row, offset));                                  \
    }                                                                                              \
    QORC_API void qorC_ecs_setField##Name(int handle, int type, int row, int offset, Type value) { \
        store<Type>(rowAddress(handle, type, row, offset), value);                                 \
    }                                                                                              \
    QORC_API Type qorC_ecs_getConstant##Name(int handle, int type, int offset) {                   \
        return load<Type>(constantAddress(handle, type, offset));                                  \
    }                                                                                              \
    QORC_API void qorC_ecs_setConstant##Name(int handle, int type, int offset, Type value) {       \
        store<Type>(constantAddress(handle, type, offset), value);                                 \
    }

// Int64 values cross as whole int64_t, unlike entity IDs, which cross as doubles. Float moves an
// eight-byte double.
QORC_ECS_NUMBER_ACCESS(Int8, int8_t)
QORC_ECS_NUMBER_ACCESS(Int16, int16_t)
QORC_ECS_NUMBER_ACCESS(Int32, int32_t)
QORC_ECS_NUMBER_ACCESS(Int64, int64_t)
QORC_ECS_NUMBER_ACCESS(Float, double)

#undef QORC_ECS_NUMBER_ACCESS

// Strings.

QORC_API const char* qorC_ecs_getFieldString(int handle, int type, int row, int slot) {
    return copyToBuffer(handle, rowString(handle, type, row, slot));
}
QORC_API int qorC_ecs_getFieldStringLength(int handle, int type, int row, int slot) {
    return static_cast<int>(rowString(handle, type, row, slot).size());
}
// Takes count bytes as they are, so zeros inside the text are kept and no terminator is needed.
// The count must not be negative, as it would turn into a huge size.
QORC_API void qorC_ecs_setFieldString(int handle, int type, int row, int slot, const char* bytes, int count) {
    rowString(handle, type, row, slot).assign(bytes, static_cast<std::size_t>(count));
}
QORC_API const char* qorC_ecs_getConstantString(int handle, int type, int slot) {
    return copyToBuffer(handle, constantString(handle, type, slot));
}
QORC_API int qorC_ecs_getConstantStringLength(int handle, int type, int slot) {
    return static_cast<int>(constantString(handle, type, slot).size());
}
// Constants belong to the type, so the new text applies to all of its entities.
QORC_API void qorC_ecs_setConstantString(int handle, int type, int slot, const char* bytes, int count) {
    constantString(handle, type, slot).assign(bytes, static_cast<std::size_t>(count));
}

// Reference lists.

QORC_API int qorC_ecs_getRefListLength(int handle, int type, int row, int slot) {
    return static_cast<int>(refList(handle, type, row, slot).size());
}

QORC_API void qorC_ecs_setRefListLength(int handle, int type, int row, int slot, uint32_t length) {
    EntityList::RefList& list = refList(handle, type, row, slot);
    // A negative length from a script arrives as 2^31 or more: refused without allocating.
    if (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return;
    // A failed allocation is swallowed; a script can tell whether the resize worked by reading the
    // length back.
    try {
        list.resize(length);
    } catch (const std::exception&) {
    }
}

QORC_API double qorC_ecs_getRefListEntry(int handle, int type, int row, int slot, uint32_t index) {
    const EntityList::RefList& list = refList(handle, type, row, slot);
    // An index past the end reads as 0. A negative index arrives as 2^31 or more and is normally
    // caught by the same test.
    return index < list.size() ? toScript(list[index]) : 0.0;
}

QORC_API void qorC_ecs_setRefListEntry(int handle, int type, int row, int slot, uint32_t index,
                                       double entityID) {
    EntityList::RefList& list = refList(handle, type, row, slot);
    // Writes past the end are ignored and never grow the list. The entry is placed without regard
    // to order, so a list used with the sorted functions must be kept ascending by the caller.
    if (index < list.size()) list[index] = qorc::doubleToInt64(entityID);
}

QORC_API void qorC_ecs_addSortedRefListEntry(int handle, int type, int row, int slot, double entityID) {
    EntityList::RefList& list = refList(handle, type, row, slot);
    try {
        // Uses the same ordering as removeSortedRefListEntry; the two must agree or entries would
        // not be found again. Failures are swallowed as in setRefListLength.
        ecs::addToSortedVector(list, qorc::doubleToInt64(entityID), std::less<>());
    } catch (const std::exception&) {
    }
}

// Relies on the list already being ascending.
QORC_API void qorC_ecs_removeSortedRefListEntry(int handle, int type, int row, int slot, double entityID) {
    ecs::removeFromSortedVector(refList(handle, type, row, slot), qorc::doubleToInt64(entityID),
                                std::less<>());
}
