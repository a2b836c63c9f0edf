/*
 * Stores the rows of an entity type together with its type-wide constants, and gives the means to
 * walk and address them. Fields lie in fieldStorage, reference lists in a flat vector beside it,
 * and values shared by the type in constantStorage and constantTables. A row counts as live when
 * its ID is nonzero, so first, next and end need only the IDs. The list and table accessors index
 * directly and rely on valid rows and offsets.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ecs/DataStorage.h"
#include "ecs/DataTypes.h"
#include "ecs/EntityDefinition.h"

namespace ecs {

class DataStorageGenerator;
class EntityManager;

// The rows of one entity type. Row 0 is the prototype holding the type's defaults; every other
// row holds a live entity (ID in bytes 0-7) or a dead one (ID 0) until garbage collection.
class EntityList {
public:
    using RefList = std::vector<int64_t>;

    // A position as resolveField gives it, typed by what it addresses and where it lies.
    template <typename T, bool InConstants>
    struct Offset {
        // Stays -1 until a resolved position is stored. The accessors cast it to std::size_t
        // without a test, so a negative value must be caught before it gets there.
        int32_t value = -1;
    };
    using RefListOffset = Offset<RefList, false>;
    using TableOffset = Offset<DataStorage, true>;

    EntityList() = default;
    EntityList(EntityManager* manager, EntityDefinition definition);

    void generateStorageLayout();

    void createEntity(uint32_t row, int64_t id);
    void destroyEntity(uint32_t row);
    void relocateEntity(uint32_t sourceRow, uint32_t destinationRow);
    void setEntityID(uint32_t row, int64_t id);
    int64_t getEntityID(uint32_t row) const {
        // A row past the end answers 0, the same as a dead row, so callers need no range test of
        // their own.
        if (row >= getCapacity()) return 0;
        int64_t id;
        std::memcpy(&id, fieldStorage.getObjectPointer(row), sizeof(id));
        return id;
    }
    bool entityExists(uint32_t row) const;
    uint32_t getLiveEntityCount() const { return liveEntityCount; }
    uint32_t getDeadEntityCount() const { return deadEntityCount; }
    void resetDeadEntityCount() { deadEntityCount = 0; }
    void destroyAllEntities();

    // next looks only beyond the row it is given, so passing 0 skips the prototype; a list without
    // live entities answers end().
    uint32_t first() const { return next(0); }
    uint32_t next(uint32_t row) const {
        const uint32_t rows = end();
        // With live rows 1 and 4 of 6, next(1) tests 2 and 3 and returns 4, and next(4) returns 6.
        // The test candidate > row covers wrapping: for row 0xFFFFFFFF the candidate is 0, and the
        // result is end().
        for (uint32_t candidate = row + 1; candidate < rows && candidate > row; ++candidate) {
            if (getEntityID(candidate) != 0) return candidate;
        }
        return rows;
    }
    uint32_t end() const { return fieldStorage.getCapacity(); }

    uint32_t getCapacity() const { return fieldStorage.getCapacity(); }
    void setCapacity(uint32_t rows);
    void shrinkToFit() noexcept;

    const EntityDefinition& getDefinition() const { return definition; }
    EntityManager* getManager() const { return manager; }
    uint8_t* getFieldDataPointer() { return fieldStorage.getDataPointer(); }
    const uint8_t* getFieldDataPointer() const { return fieldStorage.getDataPointer(); }
    uint32_t getFieldDataObjectByteCount() const { return fieldStorage.getObjectByteCount(); }
    uint8_t* getConstantDataPointer() { return constantStorage.getDataPointer(); }
    const uint8_t* getConstantDataPointer() const { return constantStorage.getDataPointer(); }
    uint32_t getConstantDataByteCount() const { return constantStorage.getObjectByteCount(); }
    DataStorage& getFieldStorage() { return fieldStorage; }
    const DataStorage& getFieldStorage() const { return fieldStorage; }
    DataStorage& getConstantStorage() { return constantStorage; }
    const DataStorage& getConstantStorage() const { return constantStorage; }
    uint32_t getRefListsPerRow() const { return refListsPerRow; }

    RefList& getRefList(uint32_t row, RefListOffset offset) { return refLists[refListIndex(row, offset)]; }
    const RefList& getRefList(uint32_t row, RefListOffset offset) const {
        return refLists[refListIndex(row, offset)];
    }
    DataStorage& getConstantTable(TableOffset offset) {
        return constantTables[static_cast<std::size_t>(offset.value)];
    }
    const DataStorage& getConstantTable(TableOffset offset) const {
        return constantTables[static_cast<std::size_t>(offset.value)];
    }

    // Raise std::runtime_error when the list has no manager.
    void checkFieldAccessImpl(uint32_t row, uint32_t fieldID, data::Type type) const;
    void checkRefListAccessImpl(uint32_t row, uint32_t fieldID) const;
    void checkConstantAccessImpl(uint32_t fieldID, data::Type type) const;
    void checkConstantTableAccessImpl(uint32_t fieldID) const;
    // Raises std::runtime_error unless the field exists, has the requested type and
    // mutability, and has a position in this list.
    void checkFieldResolveImpl(uint32_t fieldID, data::Type type, bool constant) const;

private:
    friend class EntityManager;
    friend class SnapshotManager;

    // Lists are stored row after row: with refListsPerRow 3, row 2 and offset 1 give 2 * 3 + 1 =
    // 7. Widening row first keeps the product from wrapping at 32 bits where std::size_t is
    // larger.
    std::size_t refListIndex(uint32_t row, RefListOffset offset) const {
        return std::size_t{row} * refListsPerRow + static_cast<std::size_t>(offset.value);
    }
    void checkManager() const;
    void layoutComponent(uint32_t componentID, DataStorageGenerator& fields, DataStorageGenerator& constants);

    // Not owned. EntityManager resets it after lists have been copied or moved into another
    // manager.
    EntityManager* manager = nullptr;
    EntityDefinition definition;
    uint32_t liveEntityCount = 0;
    uint32_t deadEntityCount = 0;
    DataStorage fieldStorage;
    DataStorage constantStorage;
    std::vector<RefList> refLists;
    uint32_t refListsPerRow = 0;
    // Indexed by offset alone, since a constant table belongs to the type and not to a row.
    std::vector<DataStorage> constantTables;
};

}  // namespace ecs
