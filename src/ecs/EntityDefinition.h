/*
 * Describes one entity type as plain data that can be compared and copied. EntityList walks its
 * component range to lay out storage, while defaults are kept apart under a component and field
 * index pair. Components and defaults are not checked against each other here.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ecs/DataTypes.h"

namespace ecs {

// An entity type: a name, its component IDs in ascending order and per-type field defaults.
class EntityDefinition {
public:
    struct DefaultValueKey {
        uint32_t componentID = 0;
        uint32_t fieldIndex = 0;

        DefaultValueKey() = default;
        DefaultValueKey(uint32_t component, uint32_t index) : componentID(component), fieldIndex(index) {}
        // Orders by component ID first, then by field index, so the defaults of one component are
        // neighbours in the map.
        auto operator<=>(const DefaultValueKey& other) const = default;
    };
    using DefaultValueMap = std::map<DefaultValueKey, data::Variant>;

    void setName(std::string value) { name = std::move(value); }
    const std::string& getName() const { return name; }

    void addComponent(uint32_t componentID);
    void removeComponent(uint32_t componentID);
    bool hasComponent(uint32_t componentID) const;
    std::vector<uint32_t>::const_iterator componentsBegin() const { return componentIDs.begin(); }
    std::vector<uint32_t>::const_iterator componentsEnd() const { return componentIDs.end(); }

    // Keeps an existing entry: the first value added for a key wins.
    void addDefaultValue(const DefaultValueKey& key, data::Variant value);
    data::Variant getDefaultValue(const DefaultValueKey& key) const;
    void removeDefaultValue(const DefaultValueKey& key);
    DefaultValueMap::const_iterator defaultValuesBegin() const { return defaultValues.begin(); }
    DefaultValueMap::const_iterator defaultValuesEnd() const { return defaultValues.end(); }

    // Compares name, components and defaults; since both containers are ordered, the sequence in
    // which distinct entries were added does not matter.
    bool operator==(const EntityDefinition& other) const = default;

private:
    std::string name;
    std::vector<uint32_t> componentIDs;
    DefaultValueMap defaultValues;
};

}  // namespace ecs
