/*
 * Moves entities from one entity type to another while they keep their IDs. A temporary entity is
 * spawned in the new type, the two swap IDs, field values are copied from the old row to the new
 * one, and the temporary ID, by then on the old row, is despawned. Components and fields are
 * paired by name, and the same pairing drives both the conversion check and the copy. The check
 * runs before anything is spawned, so an impossible conversion leaves the entities as they were.
 */
#include "ecs/EntityTranslator.h"

#include "ecs/EntityManager.h"
#include "foundation/Error.h"

namespace ecs {

namespace {
// The target is checked before its list is taken: an unknown ID may lie beyond the slot table.
uint32_t requireTargetType(const EntityManager& manager, uint32_t typeID) {
    if (!manager.hasEntityDefinition(typeID)) {
        throw Error("Attempt to translate entity to non-existent type (TypeID = " + std::to_string(typeID) +
                    ")");
    }
    return typeID;
}
}  // namespace

// newList is built from this->newTypeID, so newTypeID has to be declared ahead of it in the class.
// oldTypeID is used unchecked and must be registered. Both lists lie in the manager's slot table,
// so no entity type should be registered while a translator is in use.
EntityTranslator::EntityTranslator(EntityManager& manager, uint32_t oldTypeID, uint32_t newTypeID)
    : manager(manager),
      oldTypeID(oldTypeID),
      newTypeID(requireTargetType(manager, newTypeID)),
      oldList(manager.getEntityList(oldTypeID)),
      newList(manager.getEntityList(this->newTypeID)) {}

void EntityTranslator::translate(int64_t entityID) {
    if (!manager.entityExists(entityID)) {
        throw Error("Attempt to translate non-existent entity (EntityID = " + std::to_string(entityID) + ")");
    }
    if (manager.getEntityType(entityID) != oldTypeID) {
        throw Error(
            "Attempt to translate entity of mismatching type (EntityID = " + std::to_string(entityID) + ")");
    }
    checkConversions();
    const int64_t temporaryID = manager.spawn(newTypeID);
    // Both rows are looked up before the swap; afterwards each ID would lead to the other's row.
    const uint32_t newRow = manager.getEntityListIndex(temporaryID);
    const uint32_t oldRow = manager.getEntityListIndex(entityID);
    manager.swapEntityIDs(entityID, temporaryID);
    translate({{oldRow, newRow}});
    // Has to follow the copy, as the temporary ID now stands for the old row.
    manager.despawn(temporaryID);
}

void EntityTranslator::translateAll() {
    // Spawning into the list being walked would never end.
    if (oldTypeID == newTypeID) return;
    std::vector<translation::EntityIndexPair> pairs;
    pairs.reserve(oldList.getLiveEntityCount());
    // With no live entity there is nothing to convert, so incompatible fields raise no error here.
    if (oldList.first() != oldList.end()) checkConversions();
    for (uint32_t row = oldList.first(); row != oldList.end(); row = oldList.next(row)) {
        const int64_t entityID = oldList.getEntityID(row);
        const int64_t temporaryID = manager.spawn(newTypeID);
        const uint32_t newRow = manager.getEntityListIndex(temporaryID);
        manager.swapEntityIDs(entityID, temporaryID);
        pairs.push_back({row, newRow});
    }
    translate(pairs);
    // The old rows now carry the temporary IDs, which are nonzero, so this walk finds them again.
    for (uint32_t row = oldList.first(); row != oldList.end(); row = oldList.next(row)) {
        manager.despawn(oldList.getEntityID(row));
    }
    // Garbage collection waits until the row indexes in pairs are no longer needed.
    manager.runGC(oldTypeID);
}

// Goes through the shared fields once and hands each the whole batch of row pairs, so the pairing
// by name is not repeated per entity.
void EntityTranslator::translate(const std::vector<translation::EntityIndexPair>& pairs) {
    forEachSharedComponent(
        [&](const ComponentDefinition& oldComponent, const ComponentDefinition& newComponent) {
            translateComponent(pairs, oldComponent, newComponent);
        });
}

void EntityTranslator::translateComponent(const std::vector<translation::EntityIndexPair>& pairs,
                                          const ComponentDefinition& oldComponent,
                                          const ComponentDefinition& newComponent) {
    forEachSharedField(oldComponent, newComponent,
                       [&](const FieldDefinition& oldField, const FieldDefinition& newField) {
                           translation::impl::translateField({oldList, newList, pairs, oldField, newField});
                       });
}

// Matches by name because a component registered again with a changed definition has another ID,
// say 2 in the old type and 5 in the new. Unregistered IDs and components without fields are
// passed over, and the first registered match ends the search.
void EntityTranslator::forEachSharedComponent(const ComponentVisitor& visit) const {
    const EntityDefinition& oldDefinition = oldList.getDefinition();
    const EntityDefinition& newDefinition = newList.getDefinition();
    for (auto oldIt = oldDefinition.componentsBegin(); oldIt != oldDefinition.componentsEnd(); ++oldIt) {
        if (!manager.hasComponentDefinition(*oldIt)) continue;
        const ComponentDefinition& oldComponent = manager.getComponentDefinition(*oldIt);
        if (oldComponent.getFieldCount() == 0) continue;
        for (auto newIt = newDefinition.componentsBegin(); newIt != newDefinition.componentsEnd(); ++newIt) {
            if (!manager.hasComponentDefinition(*newIt)) continue;
            const ComponentDefinition& newComponent = manager.getComponentDefinition(*newIt);
            if (newComponent.getName() != oldComponent.getName()) continue;
            if (newComponent.getFieldCount() > 0) visit(oldComponent, newComponent);
            break;
        }
    }
}

// Pairs fields by name, whatever their data types. A field that is constant on either side is left
// out: constants are stored per type and not per row, so the new type keeps its own values.
void EntityTranslator::forEachSharedField(const ComponentDefinition& oldComponent,
                                          const ComponentDefinition& newComponent,
                                          const FieldVisitor& visit) const {
    for (uint32_t i = 0; i < oldComponent.getFieldCount(); ++i) {
        const FieldDefinition& oldField = oldComponent.getField(i);
        if (oldField.getMutability() == data::Mutability::Constant) continue;
        for (uint32_t j = 0; j < newComponent.getFieldCount(); ++j) {
            const FieldDefinition& newField = newComponent.getField(j);
            if (newField.getName() != oldField.getName()) continue;
            // A field without a place in either row (its ID outlived its component) is not copied.
            const bool placed = oldList.getFieldStorage().resolveField(oldField.getID()) >= 0 &&
                                newList.getFieldStorage().resolveField(newField.getID()) >= 0;
            if (newField.getMutability() != data::Mutability::Constant && placed) visit(oldField, newField);
            break;
        }
    }
}

// Visits the same pairs that translate would copy, and throws for the first one whose types cannot
// be converted.
void EntityTranslator::checkConversions() const {
    forEachSharedComponent([&](const ComponentDefinition& oldComponent,
                               const ComponentDefinition& newComponent) {
        forEachSharedField(
            oldComponent, newComponent, [](const FieldDefinition& oldField, const FieldDefinition& newField) {
                if (auto error =
                        translation::conversionError(oldField.getDataType(), newField.getDataType())) {
                    throw Error(*error);
                }
            });
    });
}

}  // namespace ecs
