#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "ecs/SnapshotManager.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/EntityBridge.h"
#include "scripting/bridges/EntitySchemaBridge.h"
#include "scripting/bridges/EntitySnapshotBridge.h"

namespace bridgetest {

// The entity store of a game: its manager, linked to its definition loader and its snapshot
// manager, as the game links them before building the bridges.
struct EntityStore {
    EntityStore() {
        loader.setManager(&manager);
        snapshots.setManager(&manager);
    }

    ecs::EntityManager manager;
    ecs::DefinitionLoader loader;
    ecs::SnapshotManager snapshots;
};

// A script host over the fake game with the entity, schema and snapshot bridges, in the order a
// game builds them; schema files live in "ecs" with the extension ".json".
class EntityBridgesTest : public BridgeTest {
protected:
    EntityBridgesTest() {
        game.setMain("qor.game.assets.ecs.path", cfg::makeStringValue("ecs"));
        game.setMain("qor.game.assets.ecs.extension", cfg::makeStringValue(".json"));
        start({entityBridge, std::make_shared<lua::EntitySchemaBridge>(game, store.loader),
               std::make_shared<lua::EntitySnapshotBridge>(store.snapshots)});
    }
    // The state goes before the store its functions reach.
    ~EntityBridgesTest() override { host.resetState(); }

    // Loads and registers a schema text under the name, failing the test on an error.
    void registerSchema(const std::string& name, const std::string& json) {
        store.loader.loadFromJSON(json, name);
        store.loader.registerComponents(name);
        store.loader.registerEntities(name);
    }
    std::uint32_t type(const std::string& name) const { return store.manager.lookupEntityTypeID(name); }
    std::int64_t spawn(const std::string& typeName) { return store.manager.spawn(type(typeName)); }

    // An Int32 field of a live entity, by component and field name.
    std::int32_t readInt(std::int64_t id, const std::string& component, const std::string& field) {
        std::int32_t value = 0;
        std::memcpy(&value, fieldAddress(id, component, field), sizeof(value));
        return value;
    }
    void writeInt(std::int64_t id, const std::string& component, const std::string& field,
                  std::int32_t value) {
        std::memcpy(fieldAddress(id, component, field), &value, sizeof(value));
    }

    EntityStore store;
    std::shared_ptr<lua::EntityBridge> entityBridge = std::make_shared<lua::EntityBridge>(store.manager);

private:
    std::uint8_t* fieldAddress(std::int64_t id, const std::string& component, const std::string& field) {
        ecs::EntityManager& manager = store.manager;
        ecs::EntityList& list = manager.getEntityList(manager.getEntityType(id));
        std::uint32_t fieldID = manager.lookupFieldID(manager.lookupComponentID(component), field);
        std::int32_t offset = list.getFieldStorage().resolveField(fieldID);
        return list.getFieldDataPointer() +
               std::size_t{manager.getEntityListIndex(id)} * list.getFieldDataObjectByteCount() +
               static_cast<std::size_t>(offset);
    }
};

}  // namespace bridgetest
