/*
 * Keeps component IDs sorted on insertion so that lookup and removal can use binary search, and
 * stores field defaults in a map by key.
 */
#include "ecs/EntityDefinition.h"

#include <algorithm>

namespace ecs {

void EntityDefinition::addComponent(uint32_t componentID) {
    componentIDs.insert(std::lower_bound(componentIDs.begin(), componentIDs.end(), componentID), componentID);
}

void EntityDefinition::removeComponent(uint32_t componentID) {
    const auto it = std::lower_bound(componentIDs.begin(), componentIDs.end(), componentID);
    // lower_bound also stops at the next larger ID: removing 4 from {2, 5} lands on 5, which must
    // stay.
    if (it != componentIDs.end() && *it == componentID) componentIDs.erase(it);
}

bool EntityDefinition::hasComponent(uint32_t componentID) const {
    return std::binary_search(componentIDs.begin(), componentIDs.end(), componentID);
}

void EntityDefinition::addDefaultValue(const DefaultValueKey& key, data::Variant value) {
    defaultValues.emplace(key, std::move(value));
}

data::Variant EntityDefinition::getDefaultValue(const DefaultValueKey& key) const {
    const auto it = defaultValues.find(key);
    // A key without a default gives a default-constructed Variant, not an error.
    return it == defaultValues.end() ? data::Variant() : it->second;
}

void EntityDefinition::removeDefaultValue(const DefaultValueKey& key) { defaultValues.erase(key); }

}  // namespace ecs
