#pragma once

#include <cstdint>

namespace ecs {
class EntityManager;
}

namespace ecs::debug {

// Logs (logger "ECSDebug", debug level) where every non-text field of an entity type lies in its
// rows and in its constants, as bit ranges. Raises Error for an ID beyond the type slots.
void dumpStorageLayout(const EntityManager& manager, uint32_t typeID);

}  // namespace ecs::debug
