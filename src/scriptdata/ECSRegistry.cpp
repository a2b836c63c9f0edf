/*
 * Keeps the table that turns integer handles into entity managers, which it points to but does not
 * own, and their string buffers.
 */
#include "scriptdata/ECSRegistry.h"

#include <string>

#include "foundation/Error.h"
#include "scriptdata/SlotRegistry.h"

namespace qorc {

namespace {

// Constant initialization makes the table usable even from initializers of other source files.
constinit SlotRegistry<ECSBinding> boundEntityManagers;

}  // namespace

std::int32_t bindECS(ecs::EntityManager& manager) {
    // Each binding starts with an empty buffer, also in a reused slot.
    return boundEntityManagers.add(ECSBinding{&manager, {}});
}

void unbindECS(std::int32_t handle) { boundEntityManagers.remove(handle); }

ecs::EntityManager* getECS(std::int32_t handle) {
    ECSBinding* binding = boundEntityManagers.find(handle);
    return binding != nullptr ? binding->manager : nullptr;
}

ECSBinding& getBinding(std::int32_t handle) {
    if (ECSBinding* binding = boundEntityManagers.find(handle)) return *binding;
    throw Error("Attempt to access invalid entity manager handle " + std::to_string(handle));
}

std::size_t getECSBindingCount() { return boundEntityManagers.getSlots().size(); }

}  // namespace qorc
