/*
 * Lays out the registry's tables, its queries and changes, and the helpers that keep vectors
 * sorted. Components and entity types are records in slot tables, a field merely points into its
 * component, and an entity is found through idMap, which gives its type and its row in that type's
 * EntityList. Getters that return a record index the tables without a test, so an ID that may be
 * unknown needs a has or check method first. A reference into a table lasts only until a
 * registration grows that table.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ecs/ComponentDefinition.h"
#include "ecs/EntityDefinition.h"
#include "ecs/EntityList.h"
#include "ecs/FieldDefinition.h"
#include "foundation/Logger.h"

namespace ecs {

class SnapshotManager;

// The registry of components, entity types and fields, and the owner of all entities.
// Type, component and field IDs are slot indexes; lookups that find nothing answer 0xFFFFFFFF.
class EntityManager {
public:
    static constexpr uint32_t invalidID = 0xFFFFFFFF;

    struct EntityTypeData {
        EntityList entityList;
        bool active = true;
        // Rank in entity type order, meaningful only while sortOrderDirty is false. It is mutable
        // because const comparisons refresh it.
        mutable uint32_t sortPosition = 0;
    };
    struct ComponentData {
        ComponentDefinition definition;
        // Both lists are kept in entity type order without duplicates; activeEntityTypes leaves
        // out the types that have been deactivated.
        std::vector<uint32_t> allEntityTypes;
        std::vector<uint32_t> activeEntityTypes;
        bool active = true;
    };
    // Locates a field by its component and its index there, so the definition is stored once, in
    // the component.
    struct FieldMapping {
        uint32_t componentID = 0;
        uint32_t fieldIndex = 0;
    };
    struct EntityMapping {
        uint32_t entityTypeID = 0;
        uint32_t entityListIndex = 0;
        bool operator==(const EntityMapping& other) const = default;
    };
    using IDMap = std::unordered_map<int64_t, EntityMapping>;

    EntityManager();
    EntityManager(const EntityManager& other);
    // A copy constructor is declared and no move constructor, so building a manager from an rvalue
    // copies it. Replacing one in place takes a temporary, as in target = EntityManager(source).
    EntityManager& operator=(EntityManager&& other) noexcept;
    EntityManager& operator=(const EntityManager&) = delete;
    virtual ~EntityManager();

    // Registry queries.
    bool hasEntityDefinition(uint32_t typeID) const;
    const EntityDefinition& getEntityDefinition(uint32_t typeID) const;
    bool isEntityTypeActive(uint32_t typeID) const { return entityTypes[typeID].first.active; }
    // Upper bound for IDs, free slots included, whereas getEntityTypeCount counts registered
    // types. After registering three and removing one, these give 3 and 2.
    uint32_t getEntityTypeIDCount() const { return static_cast<uint32_t>(entityTypes.size()); }
    uint32_t getEntityTypeCount() const { return entityTypeCount; }
    bool hasComponentDefinition(uint32_t componentID) const;
    const ComponentDefinition& getComponentDefinition(uint32_t componentID) const;
    bool isComponentActive(uint32_t componentID) const { return components[componentID].first.active; }
    uint32_t getComponentIDCount() const { return static_cast<uint32_t>(components.size()); }
    uint32_t getComponentCount() const { return componentCount; }
    bool hasFieldDefinition(uint32_t fieldID) const;
    const FieldDefinition& getFieldDefinition(uint32_t fieldID) const;
    int32_t getFieldIndex(uint32_t fieldID) const;
    uint32_t getFieldIDCount() const { return static_cast<uint32_t>(fields.size()); }
    uint32_t lookupFieldID(uint32_t componentID, const std::string& fieldName) const;
    uint32_t lookupEntityTypeID(const std::string& name) const;
    uint32_t lookupComponentID(const std::string& name) const;
    EntityList& getEntityList(uint32_t typeID) { return entityTypes[typeID].first.entityList; }
    const EntityList& getEntityList(uint32_t typeID) const { return entityTypes[typeID].first.entityList; }
    const std::vector<uint32_t>& getEntityTypesWithComponent(uint32_t componentID) const {
        return components[componentID].first.activeEntityTypes;
    }
    const std::vector<uint32_t>& getAllEntityTypesWithComponent(uint32_t componentID) const {
        return components[componentID].first.allEntityTypes;
    }
    uint32_t getSchemaVersion() const { return schemaVersion; }

    // Entity type order: names byte-wise, equal names by ascending ID.
    bool compareEntityTypeIDsWithoutCache(uint32_t a, uint32_t b) const;
    bool compareEntityTypeIDs(uint32_t a, uint32_t b) const;
    void addToSortedEntityTypeIDList(std::vector<uint32_t>& list, uint32_t typeID) const;
    void removeFromSortedEntityTypeIDList(std::vector<uint32_t>& list, uint32_t typeID) const;
    void rebuildEntityTypeSortOrderIfNecessary() const;

    void checkEntityListAccessImpl(uint32_t typeID) const;
    // Schema versions never repeat in the process: a snapshot taken under one layout can never
    // match another, not even that of a manager that replaced this one in place.
    static uint32_t nextSchemaVersion();
    void checkComponentAccessImpl(uint32_t componentID) const;
    void checkFieldAccessImpl(uint32_t fieldID) const;

    // Registry changes.
    uint32_t registerComponentDefinition(ComponentDefinition definition);
    void unregisterComponentDefinition(uint32_t componentID);
    void unregisterInactiveComponents();
    uint32_t registerEntityDefinition(EntityDefinition definition);
    void unregisterEntityDefinition(uint32_t typeID);
    uint32_t despawnAll(uint32_t typeID);
    void unregisterInactiveEntityTypes();
    void setEntityTypeActive(uint32_t typeID, bool active);
    void setComponentActive(uint32_t componentID, bool active);
    uint32_t registerFieldMapping(FieldMapping mapping);
    void unregisterFieldMapping(uint32_t fieldID);

    // Entities.
    int64_t spawn(uint32_t typeID);
    void despawn(int64_t id);
    void runGC(uint32_t typeID);
    void swapEntityIDs(int64_t a, int64_t b);
    bool entityExists(int64_t id) const { return idMap.count(id) != 0; }
    uint32_t getEntityType(int64_t id) const;
    uint32_t getEntityListIndex(int64_t id) const;
    void checkEntityAccessImpl(int64_t id) const;
    void resetAll();

private:
    friend class SnapshotManager;

    // The flag tells whether the slot is in use; a released slot stays in the table so that the
    // IDs after it do not shift.
    template <typename Record>
    using SlotTable = std::vector<std::pair<Record, bool>>;

    template <typename Record>
    static uint32_t allocateSlot(SlotTable<Record>& table, Record record);
    template <typename Map, typename Key, typename Value>
    static void removeMatchingMapEntry(Map& map, const Key& key, const Value& value);
    const EntityMapping& findEntity(int64_t id, const char* errorPrefix) const;
    void bindEntityLists();

    // 0 marks a dead row in EntityList, so it cannot be the ID of a live entity.
    int64_t idCounter = 0;
    SlotTable<EntityTypeData> entityTypes;
    SlotTable<ComponentData> components;
    SlotTable<FieldMapping> fields;
    // Leads to the latest registration of a name. An older type with the same name can still exist
    // and is then reachable by ID only.
    std::unordered_map<std::string, uint32_t> entityTypeNames;
    std::unordered_map<std::string, uint32_t> componentNames;
    IDMap idMap;
    std::unordered_set<uint32_t> inactiveEntityTypes;
    std::unordered_set<uint32_t> inactiveComponents;
    // A default-constructed manager starts with a version of its own; the copy constructor
    // overrides this and takes the source's.
    uint32_t schemaVersion = nextSchemaVersion();
    uint32_t entityTypeCount = 0;
    uint32_t componentCount = 0;
    mutable bool sortOrderDirty = false;
    Logger logger{"EntityManager"};
};

// Needs a list sorted by the same compare and keeps it free of duplicates. For {2, 5, 9}, adding 7
// stops at 9 and inserts before it; adding 5 stops at 5, where compare(5, 5) is false, so nothing
// is inserted.
template <typename T, typename Compare>
void addToSortedVector(std::vector<T>& list, const T& value, Compare compare) {
    const auto it = std::lower_bound(list.begin(), list.end(), value, compare);
    if (it == list.end() || compare(value, *it)) list.insert(it, value);
}

template <typename T, typename Compare>
void removeFromSortedVector(std::vector<T>& list, const T& value, Compare compare) {
    const auto it = std::lower_bound(list.begin(), list.end(), value, compare);
    // lower_bound may stop at a larger element when value is absent: removing 7 from {2, 5, 9}
    // stops at 9, and compare(7, 9) being true keeps 9 in place.
    if (it != list.end() && !compare(value, *it)) list.erase(it);
}

}  // namespace ecs
