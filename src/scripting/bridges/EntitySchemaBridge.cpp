/*
 * Lets scripts find entity schema files and take them through the definition loader: load,
 * register, translate and unload. Steps on a single schema address it by name, so a script passes
 * the same name from loading to unloading. These steps run inside attempt, which turns a standard
 * exception into a logged message and an answer for the script. The clean-up of inactive types
 * works on the entity manager linked to the loader and reports its failures in the log alone.
 */
#include "scripting/bridges/EntitySchemaBridge.h"

#include <exception>

#include "cfg/DataTypes.h"
#include "ecs/EntityManager.h"
#include "foundation/Error.h"
#include "lua/TableConversion.h"
#include "res/AbstractSource.h"

namespace lua {

namespace {

using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;

// The folder and the extension together decide which resources count as schema files.
const StringKey schemaPathKey("qor.game.assets.ecs.path");
const StringKey schemaExtensionKey("qor.game.assets.ecs.extension");

// Full resource names of every file below the folder, byte-wise sorted.
const auto schemaListFlags =
    static_cast<fs::ListFlags>(fs::Files | fs::Recursive | fs::Sorted | fs::FullPath);

// Names coming from scripts pass through here before use, so different spellings that normalize
// alike mean the same schema in load, isLoaded and unload.
std::string canonical(std::string name) { return res::normalizeResourceName(std::move(name)); }

}  // namespace

EntitySchemaBridge::EntitySchemaBridge(qor::AbstractGame& game, ecs::DefinitionLoader& definitionLoader)
    : game(game), definitionLoader(definitionLoader) {}

void EntitySchemaBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&EntitySchemaBridge::load>("ecs.schema.load", *this);
    loader.bind<&EntitySchemaBridge::loadString>("ecs.schema.loadString", *this);
    loader.bind<&EntitySchemaBridge::registerComponents>("ecs.schema.registerComponents", *this);
    loader.bind<&EntitySchemaBridge::registerEntities>("ecs.schema.registerEntities", *this);
    loader.bind<&EntitySchemaBridge::performTranslations>("ecs.schema.performTranslations", *this);
    loader.bind<&EntitySchemaBridge::unregisterInactiveEntityTypes>(
        "ecs.schema.unregisterInactiveEntityTypes", *this);
    loader.bind<&EntitySchemaBridge::unregisterInactiveComponentTypes>(
        "ecs.schema.unregisterInactiveComponentTypes", *this);
    loader.bind<&EntitySchemaBridge::unload>("ecs.schema.unload", *this);
    loader.bind<&EntitySchemaBridge::listSchemaFilesForScript>("ecs.schema.listSchemaFiles", *this);
    loader.bind<&EntitySchemaBridge::isValidSchemaFile>("ecs.schema.isValidSchemaFile", *this);
    loader.bind<&EntitySchemaBridge::isLoaded>("ecs.schema.isLoaded", *this);
}

bool EntitySchemaBridge::isSchemaFile(const std::string& name) const {
    cfg::Config& config = game.getConfig();
    // The name is tested as given, so a caller with a name from a script has to normalize it
    // first, as isValidSchemaFile does.
    return res::isResourceIn(name, config.getCachedValue(schemaPathKey),
                             config.getCachedValue(schemaExtensionKey));
}

std::vector<std::string> EntitySchemaBridge::listSchemaFiles() const {
    std::vector<std::string> names =
        game.getResources().getResourceList(game.getConfig().getCachedValue(schemaPathKey), schemaListFlags);
    // The listing returns files of every kind below the folder; this drops those with another
    // extension and keeps the sorted order.
    std::erase_if(names, [this](const std::string& name) { return !isSchemaFile(name); });
    return names;
}

// The loader's method is a template argument, so one body serves the steps that take just a schema
// name.
template <void (ecs::DefinitionLoader::*Step)(const std::string&)>
EntitySchemaBridge::Failure EntitySchemaBridge::runStep(const char* heading, std::string name) {
    name = canonical(std::move(name));
    // The parentheses build a std::string first, as two character pointers cannot be added. For
    // the name a.json, unload's heading becomes: Error unloading entity schema 'a.json'.
    return attempt(heading + (" '" + name + "'"), [&]() -> Failure {
        (definitionLoader.*Step)(name);
        return std::nullopt;
    });
}

EntitySchemaBridge::Failure EntitySchemaBridge::load(std::string name) {
    name = canonical(std::move(name));
    return attempt("Error loading entity schema '" + name + "'", [&]() -> Failure {
        std::vector<char> bytes;
        // A file that cannot be read is a returned failure, not an exception, so attempt passes
        // this text on unchanged.
        if (!game.getResources().loadResource(name, bytes))
            return "Failed to open entity schema file '" + name + "'";
        // The bytes live only until the action returns. The name goes along as the one by which
        // later steps address the schema.
        definitionLoader.loadFromJSON(bytes.data(), bytes.size(), name);
        return std::nullopt;
    });
}

EntitySchemaBridge::Failure EntitySchemaBridge::loadString(std::string name, std::string text) {
    name = canonical(std::move(name));
    return attempt("Error loading entity schema '" + name + "'", [&]() -> Failure {
        // The text comes from the script itself, so the name need not belong to any resource or
        // lie in the schema folder.
        definitionLoader.loadFromJSON(text, name);
        return std::nullopt;
    });
}

EntitySchemaBridge::Failure EntitySchemaBridge::registerComponents(std::string name) {
    return runStep<&ecs::DefinitionLoader::registerComponents>(
        "Error registering components from entity schema", std::move(name));
}

EntitySchemaBridge::Failure EntitySchemaBridge::registerEntities(std::string name) {
    return runStep<&ecs::DefinitionLoader::registerEntities>("Error registering entities from entity schema",
                                                             std::move(name));
}

EntitySchemaBridge::Failure EntitySchemaBridge::performTranslations() {
    return attempt("Error performing entity schema translations", [&]() -> Failure {
        definitionLoader.performTranslations();
        return std::nullopt;
    });
}

void EntitySchemaBridge::unregisterInactiveEntityTypes() {
    // The result of attempt is dropped: the script gets no answer, and a failure shows only in the
    // log.
    attempt("Error unregistering inactive entity types", [&]() -> Failure {
        // The manager is looked up inside the action, so a missing one is logged like any other
        // failure instead of throwing into the script call.
        linkedManager().unregisterInactiveEntityTypes();
        return std::nullopt;
    });
}

void EntitySchemaBridge::unregisterInactiveComponentTypes() {
    attempt("Error unregistering inactive component types", [&]() -> Failure {
        linkedManager().unregisterInactiveComponents();
        return std::nullopt;
    });
}

EntitySchemaBridge::Failure EntitySchemaBridge::unload(std::string name) {
    return runStep<&ecs::DefinitionLoader::unload>("Error unloading entity schema", std::move(name));
}

Ref EntitySchemaBridge::listSchemaFilesForScript(ThisState L) {
    std::vector<std::string> names;
    // An action can answer only a failure, so the list leaves through the captured variable.
    if (Failure failure = attempt("Error listing entity schema files", [&]() -> Failure {
            names = listSchemaFiles();
            return std::nullopt;
        }))
        return makeRef(L, *failure);
    // Scripts tell the outcomes apart by type: a table on success, empty if there are no schema
    // files, and a string on failure.
    return listToTable(names, L);
}

bool EntitySchemaBridge::isValidSchemaFile(std::string name) {
    name = canonical(std::move(name));
    // The resources are asked only about names that already fit the schema folder and extension.
    return isSchemaFile(name) && game.getResources().resourceExists(name);
}

bool EntitySchemaBridge::isLoaded(std::string name) {
    return definitionLoader.isLoaded(canonical(std::move(name)));
}

EntitySchemaBridge::Failure EntitySchemaBridge::attempt(const std::string& heading,
                                                        const std::function<Failure()>& action) {
    // Only exceptions derived from std::exception are turned into an answer; anything else passes
    // through to the caller.
    try {
        return action();
    } catch (const std::exception& exception) {
        logger.error("{}:\n{}", heading, exception.what());
        // The text is copied into the returned string, so it outlives the exception.
        return exception.what();
    }
}

ecs::EntityManager& EntitySchemaBridge::linkedManager() const {
    ecs::EntityManager* manager = definitionLoader.getManager();
    // Throwing spares the callers a null check, but they must call this within attempt for the
    // error to be logged.
    if (manager == nullptr) throw Error("No entity manager is linked to the definition loader");
    return *manager;
}

}  // namespace lua
