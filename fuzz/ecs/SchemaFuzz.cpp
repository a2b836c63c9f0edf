// Loads arbitrary bytes as a schema file over a manager that already holds entities of
// an earlier version of that file, then registers, translates and unloads it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "foundation/Logger.h"

namespace {

// Both entity types use Pos, so a fuzzed file that changes it affects live entities of each. Hero
// also overrides a component default, hp 9 instead of 5.
const char* BASE_SCHEMA = R"({
    "components": [
        {"name": "Pos", "fields": [{"name": "x", "type": "Float"}, {"name": "y", "type": "Float", "default": 1}]},
        {"name": "Tags", "fields": [{"name": "refs", "type": "RefList"}, {"name": "label", "type": "String"}]},
        {"name": "Stats", "fields": [{"name": "hp", "type": "Int32", "default": 5},
                                     {"name": "flag", "type": "Bool", "mutability": "Constant"}]}],
    "entities": [
        {"name": "Hero", "components": ["Pos", "Stats"], "defaults": [{"component": "Stats", "field": "hp", "value": 9}]},
        {"name": "Crate", "components": ["Pos", "Tags"]}]
})";

// Uses the same file name as the base schema, so the bytes arrive as its next version. Components
// are registered before the entities that name them, and translation comes last.
void loadFile(ecs::DefinitionLoader& loader, const char* data, size_t size) {
    loader.loadFromJSON(data, size, "fuzz");
    loader.registerComponents("fuzz");
    loader.registerEntities("fuzz");
    loader.performTranslations();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Logger::setConsoleLoggingLevel(Logger::Level::off);
    ecs::EntityManager manager;
    // Declared after the manager it points to, so it is destroyed first.
    ecs::DefinitionLoader loader;
    loader.setManager(&manager);
    loader.loadFromJSON(BASE_SCHEMA, "fuzz");
    loader.registerComponents("fuzz");
    loader.registerEntities("fuzz");
    for (const char* type : {"Hero", "Hero", "Crate"}) manager.spawn(manager.lookupEntityTypeID(type));

    // Rejected input is a normal outcome. The base schema is loaded outside this block, so an
    // exception there still ends the run.
    try {
        loadFile(loader, reinterpret_cast<const char*>(data), size);
    } catch (const std::exception&) {
    }
    // Also runs after a load that threw halfway, which exercises cleanup from a partial state.
    loader.unload("fuzz");
    manager.unregisterInactiveEntityTypes();
    manager.unregisterInactiveComponents();
    return 0;
}
