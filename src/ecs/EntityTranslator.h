#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ecs/FieldTranslation.h"

namespace ecs {

class ComponentDefinition;
class EntityList;
class EntityManager;
class FieldDefinition;

// Moves entities of one entity type to another (usually a new version of it), keeping their IDs
// and copying every field the two share by component and field name. Constants are not copied.
class EntityTranslator {
public:
    EntityTranslator(EntityManager& manager, uint32_t oldTypeID, uint32_t newTypeID);

    void translate(int64_t entityID);
    // Every entity of the old type, which is then compacted. Refused as a whole when a shared
    // field cannot be converted; a type translated into itself is left alone.
    void translateAll();
    void translate(const std::vector<translation::EntityIndexPair>& pairs);
    void translateComponent(const std::vector<translation::EntityIndexPair>& pairs,
                            const ComponentDefinition& oldComponent, const ComponentDefinition& newComponent);

private:
    using FieldVisitor =
        std::function<void(const FieldDefinition& oldField, const FieldDefinition& newField)>;
    using ComponentVisitor =
        std::function<void(const ComponentDefinition& oldComponent, const ComponentDefinition& newComponent)>;

    void forEachSharedComponent(const ComponentVisitor& visit) const;
    void forEachSharedField(const ComponentDefinition& oldComponent, const ComponentDefinition& newComponent,
                            const FieldVisitor& visit) const;
    // Raises the conversion error of the first shared field pair that cannot be copied.
    void checkConversions() const;

    EntityManager& manager;
    uint32_t oldTypeID;
    uint32_t newTypeID;
    EntityList& oldList;
    EntityList& newList;
};

}  // namespace ecs
