#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ecs/EntityManager.h"
#include "foundation/Logger.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.ecs: the handle the scripts pass to the entity C functions, and the entity work that
// does not suit them (resetting every entity, finding entity types by their components,
// logging a type's storage layout). The manager is bound for the C functions while the bridge
// lives, so the handle stays the same across script resets.
class EntityBridge : public AbstractBridge {
public:
    explicit EntityBridge(ecs::EntityManager& manager);
    ~EntityBridge() override;
    EntityBridge(const EntityBridge&) = delete;
    EntityBridge& operator=(const EntityBridge&) = delete;

    void onLoad(BridgeLoader& loader) override;

    std::int32_t getID() const { return handle; }

private:
    void resetAll();
    Table getEntityTypesWithComponents(ThisState L, Ref names);
    Table getLiveEntityTypesWithComponents(ThisState L, Ref names);
    void dumpStorageLayout(std::uint32_t typeID);

    // The active entity types that have every named component, in the manager's entity type
    // order: every active type for no names, none when a name is not a component. Only the
    // table's values count; values that are not strings are skipped with a warning.
    std::vector<std::uint32_t> findEntityTypes(lua_State* L, const Ref& names, const char* caller);
    // The component IDs of the names, in table order; nothing when a name is unknown.
    std::optional<std::vector<std::uint32_t>> resolveComponents(lua_State* L, const Ref& names);
    std::vector<std::uint32_t> allActiveEntityTypes() const;
    std::vector<std::uint32_t> entityTypesWithAll(const std::vector<std::uint32_t>& componentIDs) const;

    ecs::EntityManager& manager;
    std::int32_t handle;
    Logger logger{"EntityBridge"};
};

}  // namespace lua
