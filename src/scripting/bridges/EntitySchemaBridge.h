#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ecs/DefinitionLoader.h"
#include "foundation/Logger.h"
#include "host/AbstractGame.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.ecs.schema: the scripts find the entity schema files among the game's resources and
// drive the definition loader with them (load, register, translate, unregister, unload). Most
// functions answer nil on success and the error text on failure, which they also log.
class EntitySchemaBridge : public AbstractBridge {
public:
    EntitySchemaBridge(qor::AbstractGame& game, ecs::DefinitionLoader& definitionLoader);

    void onLoad(BridgeLoader& loader) override;

    // Whether a resource name lies below the schema folder and ends with the schema extension.
    bool isSchemaFile(const std::string& name) const;
    // Every schema file of the game's resources, in the resources' listing order.
    std::vector<std::string> listSchemaFiles() const;

private:
    using Failure = std::optional<std::string>;

    Failure load(std::string name);
    Failure loadString(std::string name, std::string text);
    Failure registerComponents(std::string name);
    Failure registerEntities(std::string name);
    Failure performTranslations();
    void unregisterInactiveEntityTypes();
    void unregisterInactiveComponentTypes();
    Failure unload(std::string name);
    Ref listSchemaFilesForScript(ThisState L);
    bool isValidSchemaFile(std::string name);
    bool isLoaded(std::string name);

    // Runs the action; an exception is logged under the heading and its text answered.
    Failure attempt(const std::string& heading, const std::function<Failure()>& action);
    // Runs one step of the definition loader on the canonical schema name, as attempt does; the
    // heading gets the name appended.
    template <void (ecs::DefinitionLoader::*Step)(const std::string&)>
    Failure runStep(const char* heading, std::string name);
    ecs::EntityManager& linkedManager() const;

    qor::AbstractGame& game;
    ecs::DefinitionLoader& definitionLoader;
    Logger logger{"EntitySchemaBridge"};
};

}  // namespace lua
