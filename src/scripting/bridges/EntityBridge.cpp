/*
 * Answers script queries for entity types by component names, and keeps the entity manager bound
 * to a handle for the bridge's lifetime. Both queries go through findEntityTypes, which resolves
 * the names to component IDs and then either lists the active types or intersects the manager's
 * list for each component. The intersection relies on those lists being in the manager's type
 * order, and the results keep that order.
 */
#include "scripting/bridges/EntityBridge.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "ecs/DebugUtils.h"
#include "foundation/Error.h"
#include "lua/StackGuard.h"
#include "lua/TableConversion.h"
#include "scriptdata/ECSRegistry.h"

namespace lua {

EntityBridge::EntityBridge(ecs::EntityManager& manager) : manager(manager), handle(qorc::bindECS(manager)) {}

// Gives back the handle taken in the constructor. The class cannot be copied, so two bridges never
// release the same one.
EntityBridge::~EntityBridge() { qorc::unbindECS(handle); }

void EntityBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&EntityBridge::getID>("ecs.getID", *this);
    loader.bind<&EntityBridge::resetAll>("ecs.resetAll", *this);
    loader.bind<&EntityBridge::getEntityTypesWithComponents>("ecs.getEntityTypesWithComponents", *this);
    loader.bind<&EntityBridge::getLiveEntityTypesWithComponents>("ecs.getLiveEntityTypesWithComponents",
                                                                 *this);
    loader.bind<&EntityBridge::dumpStorageLayout>("ecs.dumpStorageLayout", *this);
}

void EntityBridge::resetAll() { manager.resetAll(); }

Table EntityBridge::getEntityTypesWithComponents(ThisState L, Ref names) {
    return listToTable(findEntityTypes(L, names, "getEntityTypesWithComponents"), L);
}

Table EntityBridge::getLiveEntityTypesWithComponents(ThisState L, Ref names) {
    std::vector<std::uint32_t> types = findEntityTypes(L, names, "getLiveEntityTypesWithComponents");
    // Types without a live entity are removed in place, which keeps the order of the rest.
    std::erase_if(
        types, [this](std::uint32_t type) { return manager.getEntityList(type).getLiveEntityCount() == 0; });
    return listToTable(types, L);
}

void EntityBridge::dumpStorageLayout(std::uint32_t typeID) {
    // Runs before the dump because the type ID comes straight from the script.
    manager.checkEntityListAccessImpl(typeID);
    ecs::debug::dumpStorageLayout(manager, typeID);
}

std::vector<std::uint32_t> EntityBridge::findEntityTypes(lua_State* L, const Ref& names, const char* caller) {
    if (names.type() != LUA_TTABLE)
        throw Error(std::string("bad argument #1 to '") + caller + "' (table expected, got " +
                    names.typeName() + ")");
    std::optional<std::vector<std::uint32_t>> componentIDs = resolveComponents(L, names);
    // An unknown name must stay distinct from an empty list: the first matches no type, the second
    // sets no condition.
    if (!componentIDs) return {};
    // A table holding only non-strings, such as {1, 2}, also ends here and gets every active type.
    // The call below needs at least one ID.
    if (componentIDs->empty()) return allActiveEntityTypes();
    return entityTypesWithAll(*componentIDs);
}

std::optional<std::vector<std::uint32_t>> EntityBridge::resolveComponents(lua_State* L, const Ref& names) {
    StackGuard guard(L);
    names.push(L);
    const int table = lua_gettop(L);
    std::vector<std::uint32_t> componentIDs;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // The exact type is tested because lua_isstring would accept numbers too.
        if (lua_type(L, -1) != LUA_TSTRING) {
            logger.warn("Non-string argument passed to 'getEntityTypesWithComponents'.");
        } else {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            // Passing the length keeps a name with embedded zero bytes whole, so it cannot match a
            // shorter name by being cut off.
            std::string name(text, length);
            std::uint32_t id = manager.lookupComponentID(name);
            if (id == ecs::EntityManager::invalidID) {
                logger.warn("Failed to resolve component '{}'.", name);
                return std::nullopt;
            }
            componentIDs.push_back(id);
        }
        // Removes the value but leaves the key, from which lua_next finds the following entry.
        lua_pop(L, 1);
    }
    return componentIDs;
}

std::vector<std::uint32_t> EntityBridge::allActiveEntityTypes() const {
    std::vector<std::uint32_t> types;
    for (std::uint32_t type = 0; type < manager.getEntityTypeIDCount(); ++type)
        if (manager.hasEntityDefinition(type) && manager.isEntityTypeActive(type)) types.push_back(type);
    // Uses the same comparison as entityTypesWithAll, so scripts see one order whether or not they
    // name components.
    std::sort(types.begin(), types.end(),
              [this](std::uint32_t a, std::uint32_t b) { return manager.compareEntityTypeIDs(a, b); });
    return types;
}

std::vector<std::uint32_t> EntityBridge::entityTypesWithAll(
    const std::vector<std::uint32_t>& componentIDs) const {
    // std::set_intersection needs both inputs sorted by the comparison it is given, so this must
    // be the order of the manager's component lists.
    auto before = [this](std::uint32_t a, std::uint32_t b) { return manager.compareEntityTypeIDs(a, b); };
    // Starts from a copy of the first component's list, so the ID list must not be empty.
    std::vector<std::uint32_t> types = manager.getEntityTypesWithComponent(componentIDs.front());
    for (auto id = std::next(componentIDs.begin()); id != componentIDs.end(); ++id) {
        const std::vector<std::uint32_t>& others = manager.getEntityTypesWithComponent(*id);
        std::vector<std::uint32_t> common;
        // Lists 3, 5, 8 and 5, 8, 9 leave 5, 8. A component named twice changes nothing, as the
        // second pass meets the same list.
        std::set_intersection(types.begin(), types.end(), others.begin(), others.end(),
                              std::back_inserter(common), before);
        types = std::move(common);
    }
    return types;
}

}  // namespace lua
