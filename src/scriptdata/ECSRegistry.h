#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ecs {
class EntityManager;
}

namespace qorc {

// One entry of the registry behind the entity functions: the bound manager (null when free)
// and the buffer the string getters answer from.
struct ECSBinding {
    ecs::EntityManager* manager = nullptr;
    std::string stringBuffer;

    explicit operator bool() const { return manager != nullptr; }
};

// Handles for the entity functions: the lowest free entry is reused, trailing free entries are
// dropped. Main thread only.
std::int32_t bindECS(ecs::EntityManager& manager);
void unbindECS(std::int32_t handle);
// The bound manager, or null for a free or unknown handle.
ecs::EntityManager* getECS(std::int32_t handle);
// The entry of a bound handle; Error "Attempt to access invalid entity manager handle N"
// otherwise.
ECSBinding& getBinding(std::int32_t handle);
// The number of entries, free ones included.
std::size_t getECSBindingCount();

}  // namespace qorc
