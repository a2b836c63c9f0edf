#pragma once

#include <cstdint>

#include "ecs/ComponentDefinition.h"

namespace ecs {

class EntityList;

// Writes a component's defaults into an entity list's prototype row and constants: the entity
// type's own default where it has one, else the field's default.
class DefaultValueAssigner {
public:
    explicit DefaultValueAssigner(EntityList& list) : list(list) {}
    virtual ~DefaultValueAssigner() = default;

    void assignComponentDefaults(const ComponentDefinition& component, uint32_t componentID);
    void assignFieldDefault(const ComponentDefinition& component, uint32_t componentID, uint32_t fieldIndex);

private:
    EntityList& list;
};

}  // namespace ecs
