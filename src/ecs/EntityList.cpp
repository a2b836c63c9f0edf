/*
 * Stores the entities of one type as rows, with the entity ID at the start of each row and the
 * mutable fields behind it. Row 0 is a template that createEntity copies, and constants are held
 * once for the whole type. Ref lists live in a separate array that must be resized and moved
 * together with the rows. An ID of 0 marks a row as dead; the entity manager removes such rows by
 * relocating live ones and then cutting the capacity.
 */
#include "ecs/EntityList.h"

#include <cstring>
#include <stdexcept>

#include "ecs/DataStorageGenerator.h"
#include "ecs/EntityManager.h"
#include "foundation/Error.h"

namespace ecs {

namespace {
const std::string accessError = "Attempt to access invalid entity list";

// Relies on generateStorageLayout reserving the Int64 before any field, which puts the ID at the
// start of the row.
void writeID(DataStorage& storage, uint32_t row, int64_t id) {
    std::memcpy(storage.getObjectPointer(row), &id, sizeof(id));
}
}  // namespace

// The layout has to exist before the first row is allocated, as it decides the row size and the
// number of ref lists per row. Row 0 starts zeroed, and whatever is stored in it later becomes the
// starting content of new entities.
EntityList::EntityList(EntityManager* manager, EntityDefinition definition)
    : manager(manager), definition(std::move(definition)) {
    generateStorageLayout();
    setCapacity(1);
    writeID(fieldStorage, 0, 0);
    fieldStorage.zero();
    constantStorage.zero();
}

void EntityList::generateStorageLayout() {
    DataStorageGenerator fields;
    DataStorageGenerator constants;
    fields.reserveField(data::Type::Int64);
    // Both are rebuilt by layoutComponent, which counts up from here, so leftovers would shift the
    // slots and table indexes it registers.
    refListsPerRow = 0;
    constantTables.clear();
    for (auto it = definition.componentsBegin(); it != definition.componentsEnd(); ++it) {
        layoutComponent(*it, fields, constants);
    }
    fieldStorage = fields.generateDataStorage();
    constantStorage = constants.generateDataStorage();
    // A single row, shared by all entities of the type.
    constantStorage.setCapacity(1);
}

// Sorts the fields of a component by mutability: constants go to the shared row, Direct and
// Modifier fields to the entity rows. Ref lists and tables take no value space there; an index is
// registered in place of an offset. Unsupported combinations throw.
void EntityList::layoutComponent(uint32_t componentID, DataStorageGenerator& fields,
                                 DataStorageGenerator& constants) {
    // Component IDs that are not registered contribute nothing to the layout.
    if (manager == nullptr || !manager->hasComponentDefinition(componentID)) return;
    const ComponentDefinition& component = manager->getComponentDefinition(componentID);
    const std::string prefix = "Error in " + definition.getName() + ": Field ";
    for (uint32_t i = 0; i < component.getFieldCount(); ++i) {
        const FieldDefinition& field = component.getField(i);
        const data::Type type = field.getDataType();
        switch (field.getMutability()) {
            case data::Mutability::Constant:
                if (type == data::Type::RefList) {
                    throw std::runtime_error(prefix + field.getName() +
                                             " with type RefList must be mutable.");
                }
                if (type == data::Type::LegacyTable) {
                    // The registered number is the position in constantTables, not a byte offset,
                    // so it must be taken before the push_back below.
                    constants.registerFieldOffset(field.getID(),
                                                  static_cast<uint32_t>(constantTables.size()));
                    DataStorageGenerator table;
                    const auto& columns = field.getTableColumnTypes();
                    // Table columns are keyed by their position, not by a field ID.
                    for (uint32_t column = 0; column < columns.size(); ++column)
                        table.addField(column, columns[column]);
                    constantTables.push_back(table.generateDataStorage());
                } else {
                    constants.addField(field.getID(), type);
                }
                break;
            case data::Mutability::Direct:
            case data::Mutability::Modifier:
                if (type == data::Type::RefList) {
                    // Modifier fields share this branch, but a ref list is accepted only as
                    // Direct.
                    if (field.getMutability() != data::Mutability::Direct) {
                        throw std::runtime_error(prefix + field.getName() +
                                                 " with type RefList must be mutable.");
                    }
                    // Registers the slot within a row. With 2 ref lists per row, slot 1 of row 3
                    // is element 3 * 2 + 1 = 7 of refLists.
                    fields.registerFieldOffset(field.getID(), refListsPerRow++);
                } else if (type == data::Type::LegacyTable) {
                    throw std::runtime_error(prefix + field.getName() + " with type Table must be constant.");
                } else {
                    fields.addField(field.getID(), type);
                }
                break;
            default:
                throw Error("Unexpected mutability " +
                            std::to_string(static_cast<int32_t>(field.getMutability())) +
                            " in entity definition " + definition.getName());
        }
    }
}

// The row must already be allocated, as spawn does. The ID is written after the copy, which would
// otherwise overwrite it with the template's 0. Ref lists are not taken from the template.
void EntityList::createEntity(uint32_t row, int64_t id) {
    fieldStorage.copy(0, row);
    if (row < getCapacity()) writeID(fieldStorage, row, id);
    ++liveEntityCount;
}

// Only marks the row as dead and adjusts the counts; field values and ref lists remain until
// compaction overwrites or cuts off the row. Rows out of range are ignored.
void EntityList::destroyEntity(uint32_t row) {
    if (row >= getCapacity()) return;
    writeID(fieldStorage, row, 0);
    --liveEntityCount;
    ++deadEntityCount;
}

// Moves a row with its ID and leaves the source dead, without touching the live and dead counts.
// The two rows must differ, and whatever the destination held is lost.
void EntityList::relocateEntity(uint32_t sourceRow, uint32_t destinationRow) {
    fieldStorage.copy(sourceRow, destinationRow);
    for (uint32_t k = 0; k < refListsPerRow; ++k) {
        refLists[std::size_t{destinationRow} * refListsPerRow + k] =
            std::move(refLists[std::size_t{sourceRow} * refListsPerRow + k]);
        // A moved-from list has no guaranteed content, so it is emptied explicitly.
        refLists[std::size_t{sourceRow} * refListsPerRow + k].clear();
    }
    if (sourceRow < getCapacity()) writeID(fieldStorage, sourceRow, 0);
}

void EntityList::setEntityID(uint32_t row, int64_t id) {
    if (row < getCapacity()) writeID(fieldStorage, row, id);
}

bool EntityList::entityExists(uint32_t row) const {
    if (row >= getCapacity()) return false;
    // The template row counts as existing although its ID is 0.
    return row == 0 || getEntityID(row) != 0;
}

void EntityList::destroyAllEntities() {
    // Keeps row 0, so the template values survive for later spawns.
    setCapacity(1);
    liveEntityCount = 0;
    deadEntityCount = 0;
}

void EntityList::setCapacity(uint32_t rows) {
    fieldStorage.setCapacity(rows);
    // Widened before multiplying so that the product does not overflow 32 bits. Going below one
    // row would drop the template.
    refLists.resize(std::size_t{rows} * refListsPerRow);
}

void EntityList::shrinkToFit() noexcept {
    fieldStorage.shrinkToFit();
    // An exception leaving a noexcept function would end the program.
    try {
        refLists.shrink_to_fit();
    } catch (...) {
        // Keeping the spare memory is harmless.
    }
}

void EntityList::checkManager() const {
    if (manager == nullptr) throw std::runtime_error(accessError);
}

void EntityList::checkFieldAccessImpl(uint32_t, uint32_t, data::Type) const { checkManager(); }
void EntityList::checkRefListAccessImpl(uint32_t, uint32_t) const { checkManager(); }
void EntityList::checkConstantAccessImpl(uint32_t, data::Type) const { checkManager(); }
void EntityList::checkConstantTableAccessImpl(uint32_t) const { checkManager(); }

// Checks a field before it is resolved, in an order where each step relies on the one before:
// manager present, field registered, mutability, type, and finally membership in this entity type.
void EntityList::checkFieldResolveImpl(uint32_t fieldID, data::Type type, bool constant) const {
    checkManager();
    if (!manager->hasFieldDefinition(fieldID)) {
        throw std::runtime_error("Field ID " + std::to_string(fieldID) + " is out of bounds.");
    }
    const FieldDefinition& field = manager->getFieldDefinition(fieldID);
    const bool isConstant = field.getMutability() == data::Mutability::Constant;
    if (isConstant != constant) {
        throw std::runtime_error("Field type mutability mismatch: field " + field.getName() + " is " +
                                 (isConstant ? "" : "not") + " constant");
    }
    if (field.getDataType() != type) {
        throw std::runtime_error("Field type mismatch: field " + field.getName() + " has type " +
                                 data::getTypeInfo(field.getDataType()).name + ", but " +
                                 data::getTypeInfo(type).name + " was requested.");
    }
    // The mutability test above ensures that the requested kind names the store the field would be
    // in. A negative result means the layout has no entry for it.
    const DataStorage& storage = constant ? constantStorage : fieldStorage;
    if (storage.resolveField(fieldID) < 0) {
        throw std::runtime_error("Component mismatch: field " + field.getName() +
                                 " belongs to a component that is not included in this entity.");
    }
}

}  // namespace ecs
