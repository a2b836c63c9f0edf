/*
 * Keeps the registry consistent as components, entity types and fields come and go. Each kind
 * lives in a slot table whose index is the ID, and freed slots are handed out again. Registering
 * an entity type links it into the sorted type lists of its components; unregistering unlinks it
 * before the slot is cleared. Those lists rely on cached sort positions, rebuilt on the first
 * comparison after sortOrderDirty is set. Registering, removing or switching a component or entity
 * type takes a new schemaVersion.
 */
#include "ecs/EntityManager.h"

#include <atomic>
#include <numeric>

#include "ecs/DefaultValueAssigner.h"
#include "foundation/Error.h"

namespace ecs {

namespace {
// The range test comes first, so invalidID from a failed lookup can be passed in and simply yields
// false.
template <typename Table>
bool occupied(const Table& table, uint32_t id) {
    return id < table.size() && table[id].second;
}
}  // namespace

uint32_t EntityManager::nextSchemaVersion() {
    static std::atomic<uint32_t> last{0};
    return ++last;
}

EntityManager::EntityManager() = default;

// The slot tables are copied with their free slots, so IDs mean the same in both managers.
// schemaVersion is copied too, because the layouts are equal at this point; the next registry
// change in either manager separates them.
EntityManager::EntityManager(const EntityManager& other)
    : idCounter(other.idCounter),
      entityTypes(other.entityTypes),
      components(other.components),
      fields(other.fields),
      entityTypeNames(other.entityTypeNames),
      componentNames(other.componentNames),
      idMap(other.idMap),
      inactiveEntityTypes(other.inactiveEntityTypes),
      inactiveComponents(other.inactiveComponents),
      schemaVersion(other.schemaVersion),
      entityTypeCount(other.entityTypeCount),
      componentCount(other.componentCount),
      sortOrderDirty(other.sortOrderDirty),
      logger(other.logger) {
    bindEntityLists();
}

EntityManager& EntityManager::operator=(EntityManager&& other) noexcept {
    idCounter = other.idCounter;
    entityTypes = std::move(other.entityTypes);
    components = std::move(other.components);
    fields = std::move(other.fields);
    entityTypeNames = std::move(other.entityTypeNames);
    componentNames = std::move(other.componentNames);
    idMap = std::move(other.idMap);
    inactiveEntityTypes = std::move(other.inactiveEntityTypes);
    inactiveComponents = std::move(other.inactiveComponents);
    schemaVersion = other.schemaVersion;
    entityTypeCount = other.entityTypeCount;
    componentCount = other.componentCount;
    sortOrderDirty = other.sortOrderDirty;
    logger = other.logger;
    bindEntityLists();
    return *this;
}

EntityManager::~EntityManager() = default;

// Lists refer to their manager; a copied or moved-in list must refer to this one.
void EntityManager::bindEntityLists() {
    for (auto& [data, isOccupied] : entityTypes) {
        if (isOccupied) data.entityList.manager = this;
    }
}

// Takes the lowest free slot and grows the table only when none is free: with slots 0 to 2 in use
// and 1 released, the next two records get 1 and 3. IDs are therefore reused, and growth can
// invalidate references into the table.
template <typename Record>
uint32_t EntityManager::allocateSlot(SlotTable<Record>& table, Record record) {
    for (std::size_t id = 0; id < table.size(); ++id) {
        if (!table[id].second) {
            table[id] = {std::move(record), true};
            return static_cast<uint32_t>(id);
        }
    }
    table.emplace_back(std::move(record), true);
    return static_cast<uint32_t>(table.size() - 1);
}

// Erases the name only if it still leads to the given ID. When a changed definition is registered
// under the same name, say ID 5 after ID 2, the map holds 5, and removing 2 must leave that entry
// alone.
template <typename Map, typename Key, typename Value>
void EntityManager::removeMatchingMapEntry(Map& map, const Key& key, const Value& value) {
    const auto it = map.find(key);
    if (it != map.end() && it->second == value) map.erase(it);
}

bool EntityManager::hasEntityDefinition(uint32_t typeID) const { return occupied(entityTypes, typeID); }

const EntityDefinition& EntityManager::getEntityDefinition(uint32_t typeID) const {
    return entityTypes[typeID].first.entityList.getDefinition();
}

bool EntityManager::hasComponentDefinition(uint32_t componentID) const {
    return occupied(components, componentID);
}

const ComponentDefinition& EntityManager::getComponentDefinition(uint32_t componentID) const {
    return components[componentID].first.definition;
}

bool EntityManager::hasFieldDefinition(uint32_t fieldID) const { return occupied(fields, fieldID); }

// Follows the mapping into the component, which holds the definition. Neither slot is tested, so
// the field and its component must both be registered.
const FieldDefinition& EntityManager::getFieldDefinition(uint32_t fieldID) const {
    const FieldMapping& mapping = fields[fieldID].first;
    return components[mapping.componentID].first.definition.getField(mapping.fieldIndex);
}

int32_t EntityManager::getFieldIndex(uint32_t fieldID) const {
    if (!occupied(fields, fieldID)) return -1;
    return static_cast<int32_t>(fields[fieldID].first.fieldIndex);
}

uint32_t EntityManager::lookupFieldID(uint32_t componentID, const std::string& fieldName) const {
    if (!occupied(components, componentID)) return invalidID;
    const ComponentDefinition& component = components[componentID].first.definition;
    for (uint32_t i = 0; i < component.getFieldCount(); ++i) {
        if (component.getField(i).getName() == fieldName) return component.getField(i).getID();
    }
    return invalidID;
}

uint32_t EntityManager::lookupEntityTypeID(const std::string& name) const {
    const auto it = entityTypeNames.find(name);
    return it == entityTypeNames.end() ? invalidID : it->second;
}

uint32_t EntityManager::lookupComponentID(const std::string& name) const {
    const auto it = componentNames.find(name);
    return it == componentNames.end() ? invalidID : it->second;
}

// Breaking ties by ID makes this a strict total order: two different types never compare equal, so
// a binary search finds exactly the type meant even among equal names.
bool EntityManager::compareEntityTypeIDsWithoutCache(uint32_t a, uint32_t b) const {
    // std::string compares as unsigned bytes (char_traits<char>::lt), shorter prefix first.
    const int order = getEntityDefinition(a).getName().compare(getEntityDefinition(b).getName());
    return order != 0 ? order < 0 : a < b;
}

// Compares cached positions instead of strings. The first call after a change writes those
// positions despite const, so concurrent readers need the order rebuilt beforehand.
bool EntityManager::compareEntityTypeIDs(uint32_t a, uint32_t b) const {
    rebuildEntityTypeSortOrderIfNecessary();
    return entityTypes[a].first.sortPosition < entityTypes[b].first.sortPosition;
}

void EntityManager::rebuildEntityTypeSortOrderIfNecessary() const {
    if (!sortOrderDirty) return;
    std::vector<uint32_t> order(entityTypes.size());
    std::iota(order.begin(), order.end(), 0u);
    // The sort must use the uncached comparison: sortOrderDirty is still set here, so
    // compareEntityTypeIDs would call this method again without end.
    std::sort(order.begin(), order.end(),
              [this](uint32_t a, uint32_t b) { return compareEntityTypeIDsWithoutCache(a, b); });
    // Inverts the permutation: names C, A, B for IDs 0, 1, 2 sort to order {1, 2, 0}, which gives
    // these IDs the positions 2, 0, 1.
    for (uint32_t position = 0; position < order.size(); ++position) {
        entityTypes[order[position]].first.sortPosition = position;
    }
    sortOrderDirty = false;
}

// The list must already follow this order. It stays sorted when other types are registered,
// because that shifts cached positions but not the relative order of the types already there.
void EntityManager::addToSortedEntityTypeIDList(std::vector<uint32_t>& list, uint32_t typeID) const {
    addToSortedVector(list, typeID, [this](uint32_t a, uint32_t b) { return compareEntityTypeIDs(a, b); });
}

void EntityManager::removeFromSortedEntityTypeIDList(std::vector<uint32_t>& list, uint32_t typeID) const {
    removeFromSortedVector(list, typeID,
                           [this](uint32_t a, uint32_t b) { return compareEntityTypeIDs(a, b); });
}

void EntityManager::checkEntityListAccessImpl(uint32_t typeID) const {
    if (!hasEntityDefinition(typeID)) {
        throw Error("Invalid entity list requested (ID = " + std::to_string(typeID) + ")");
    }
}

void EntityManager::checkComponentAccessImpl(uint32_t componentID) const {
    if (!hasComponentDefinition(componentID)) {
        throw Error("Invalid component definition requested (ID = " + std::to_string(componentID) + ")");
    }
}

void EntityManager::checkFieldAccessImpl(uint32_t fieldID) const {
    if (!hasFieldDefinition(fieldID)) {
        throw Error("Invalid field definition requested (ID = " + std::to_string(fieldID) + ")");
    }
}

// An equal definition under the same name gets its existing ID back and changes nothing. A
// differing one becomes a new component and takes over the name, while the earlier one stays
// reachable by ID until it is unregistered.
uint32_t EntityManager::registerComponentDefinition(ComponentDefinition definition) {
    const uint32_t existing = lookupComponentID(definition.getName());
    if (hasComponentDefinition(existing) && components[existing].first.definition == definition)
        return existing;

    schemaVersion = nextSchemaVersion();
    ++componentCount;
    ComponentData record;
    record.definition = std::move(definition);
    const uint32_t componentID = allocateSlot(components, std::move(record));
    ComponentDefinition& stored = components[componentID].first.definition;
    componentNames[stored.getName()] = componentID;
    // stored refers into components, and this loop can grow only fields, so the reference holds.
    for (uint32_t i = 0; i < stored.getFieldCount(); ++i) {
        stored.assignFieldID(i, allocateSlot(fields, FieldMapping{componentID, i}));
    }
    return componentID;
}

void EntityManager::unregisterComponentDefinition(uint32_t componentID) {
    if (!hasComponentDefinition(componentID)) {
        throw Error("Attempt to unregister non-existent component type (ID = " + std::to_string(componentID) +
                    ")");
    }
    schemaVersion = nextSchemaVersion();
    --componentCount;
    const ComponentDefinition& definition = components[componentID].first.definition;
    // The field IDs are read from the definition, so the mappings have to go before the slot is
    // overwritten below.
    for (uint32_t i = 0; i < definition.getFieldCount(); ++i)
        unregisterFieldMapping(definition.getField(i).getID());
    inactiveComponents.erase(componentID);
    removeMatchingMapEntry(componentNames, definition.getName(), componentID);
    components[componentID] = {ComponentData(), false};
}

void EntityManager::unregisterInactiveComponents() {
    // Works on a copy, since unregisterComponentDefinition erases from inactiveComponents and
    // would invalidate the loop's iterator.
    const auto inactive = inactiveComponents;
    for (const uint32_t componentID : inactive) {
        // allEntityTypes includes inactive types, so a component used by one of them stays;
        // unregistering inactive entity types first can release more.
        if (components[componentID].first.allEntityTypes.empty()) unregisterComponentDefinition(componentID);
    }
}

uint32_t EntityManager::registerEntityDefinition(EntityDefinition definition) {
    const uint32_t existing = lookupEntityTypeID(definition.getName());
    if (hasEntityDefinition(existing) && getEntityDefinition(existing) == definition) return existing;

    EntityTypeData record{EntityList(this, std::move(definition)), true, 0};
    schemaVersion = nextSchemaVersion();
    ++entityTypeCount;
    // Set before the insertions below, so that their first comparison computes positions that
    // include the new type.
    sortOrderDirty = true;
    const uint32_t typeID = allocateSlot(entityTypes, std::move(record));
    EntityList& list = entityTypes[typeID].first.entityList;
    entityTypeNames[list.getDefinition().getName()] = typeID;

    DefaultValueAssigner assigner(list);
    const EntityDefinition& stored = list.getDefinition();
    for (auto it = stored.componentsBegin(); it != stored.componentsEnd(); ++it) {
        // A definition may list a component ID that is not registered; it is passed over here and
        // again on removal.
        if (!hasComponentDefinition(*it)) continue;
        ComponentData& component = components[*it].first;
        addToSortedEntityTypeIDList(component.allEntityTypes, typeID);
        addToSortedEntityTypeIDList(component.activeEntityTypes, typeID);
        assigner.assignComponentDefaults(component.definition, *it);
    }
    return typeID;
}

void EntityManager::unregisterEntityDefinition(uint32_t typeID) {
    if (!hasEntityDefinition(typeID)) {
        throw Error("Attempt to unregister non-existent entity type (ID = " + std::to_string(typeID) + ")");
    }
    // Runs while the list still holds its IDs, so that idMap keeps no entry pointing into the
    // freed slot.
    const uint32_t despawned = despawnAll(typeID);
    const EntityDefinition& definition = getEntityDefinition(typeID);
    if (despawned > 0) {
        logger.info("Despawned {} entities upon removal of entity type '{}'", despawned,
                    definition.getName());
    }
    schemaVersion = nextSchemaVersion();
    --entityTypeCount;
    // Finding the type in these lists goes through the sort order, which is built from names, so
    // the definition must still be in its slot. The reference definition points there too and is
    // not used once the slot is cleared.
    for (auto it = definition.componentsBegin(); it != definition.componentsEnd(); ++it) {
        if (!hasComponentDefinition(*it)) continue;
        ComponentData& component = components[*it].first;
        removeFromSortedEntityTypeIDList(component.allEntityTypes, typeID);
        removeFromSortedEntityTypeIDList(component.activeEntityTypes, typeID);
    }
    inactiveEntityTypes.erase(typeID);
    removeMatchingMapEntry(entityTypeNames, definition.getName(), typeID);
    entityTypes[typeID] = {EntityTypeData(), false};
    sortOrderDirty = true;
}

uint32_t EntityManager::despawnAll(uint32_t typeID) {
    EntityList& list = getEntityList(typeID);
    uint32_t count = 0;
    // The walk only clears idMap. The rows must keep their IDs until it ends, because next finds
    // live rows by them.
    for (uint32_t row = list.first(); row != list.end(); row = list.next(row)) {
        idMap.erase(list.getEntityID(row));
        ++count;
    }
    list.destroyAllEntities();
    return count;
}

void EntityManager::unregisterInactiveEntityTypes() {
    // unregisterEntityDefinition erases from inactiveEntityTypes, so the loop runs over a copy.
    const auto inactive = inactiveEntityTypes;
    for (const uint32_t typeID : inactive) unregisterEntityDefinition(typeID);
}

void EntityManager::setEntityTypeActive(uint32_t typeID, bool active) {
    // Comes before the early return, so a call that leaves the flag unchanged still takes a new
    // version.
    schemaVersion = nextSchemaVersion();
    EntityTypeData& data = entityTypes[typeID].first;
    if (data.active == active) return;
    data.active = active;
    if (active) {
        inactiveEntityTypes.erase(typeID);
    } else {
        inactiveEntityTypes.insert(typeID);
    }
    const EntityDefinition& definition = data.entityList.getDefinition();
    for (auto it = definition.componentsBegin(); it != definition.componentsEnd(); ++it) {
        if (!hasComponentDefinition(*it)) continue;
        // Only the active list follows the flag; allEntityTypes keeps the type, which stops
        // unregisterInactiveComponents from removing a component it uses.
        auto& activeTypes = components[*it].first.activeEntityTypes;
        if (active) {
            addToSortedEntityTypeIDList(activeTypes, typeID);
        } else {
            removeFromSortedEntityTypeIDList(activeTypes, typeID);
        }
    }
}

void EntityManager::setComponentActive(uint32_t componentID, bool active) {
    schemaVersion = nextSchemaVersion();
    ComponentData& data = components[componentID].first;
    if (data.active == active) return;
    data.active = active;
    if (active) {
        inactiveComponents.erase(componentID);
    } else {
        inactiveComponents.insert(componentID);
    }
}

uint32_t EntityManager::registerFieldMapping(FieldMapping mapping) { return allocateSlot(fields, mapping); }

void EntityManager::unregisterFieldMapping(uint32_t fieldID) {
    if (!hasFieldDefinition(fieldID)) {
        throw Error("Attempt to unregister non-existent field (ID = " + std::to_string(fieldID) + ")");
    }
    // Clearing the flag is enough to free the slot: occupied then answers false, and allocateSlot
    // overwrites the old mapping when it reuses the ID.
    fields[fieldID].second = false;
}

}  // namespace ecs
