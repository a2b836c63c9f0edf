#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cfg/Config.h"
#include "foundation/Logger.h"

namespace ecs {

class ComponentDefinition;
class EntityDefinition;
class EntityManager;

namespace cfgdetail {
struct EntityDefinitionData;
}

// Loads entity schema files into an entity manager and keeps the registered components
// and entity types in step with the files as they are edited and loaded again: changed
// definitions get new versions, their entities are translated keeping their IDs, and
// definitions that leave a file are deactivated. Problems of schema content are logged
// as warnings and skipped.
class DefinitionLoader {
public:
    using IDSet = std::unordered_set<uint32_t>;

    class SchemaFile {
    public:
        SchemaFile(uint32_t schemaID, std::string name);
        SchemaFile(SchemaFile&&) noexcept = default;
        SchemaFile& operator=(SchemaFile&&) noexcept = default;

        uint32_t schemaID;
        std::string name;
        std::unique_ptr<cfg::Config> config;
        IDSet componentIDs;
        IDSet entityTypeIDs;
        bool loaded = true;
    };

    DefinitionLoader();
    ~DefinitionLoader();

    void setManager(EntityManager* manager) { this->manager = manager; }
    EntityManager* getManager() const { return manager; }
    void setNamespace(std::string value) { schemaNamespace = std::move(value); }
    const std::string& getNamespace() const { return schemaNamespace; }

    // Parses the JSON text as the named schema file; a parse error changes nothing.
    void loadFromJSON(const char* data, size_t size, const std::string& schemaName);
    void loadFromJSON(const std::string& json, const std::string& schemaName);
    bool isLoaded(const std::string& schemaName) const;

    SchemaFile& getSchemaFile(const std::string& schemaName);
    SchemaFile& createOrGetSchemaFile(const std::string& schemaName);
    std::string getSchemaNameByID(uint32_t schemaID) const;

    // Drops the invalid fields of a component, with a warning for each.
    void validateComponentFields(ComponentDefinition& definition);

    void registerComponents(const std::string& schemaName);
    void registerEntities(const std::string& schemaName);
    // Re-registers the entity types that use changed components and moves the entities of
    // changed entity types to their current versions.
    void performTranslations();
    void unload(const std::string& schemaName);
    // Forgets every schema file and owner, and the queued translation work; called when the
    // entity manager is replaced.
    void reset();

    const IDSet& getReRegistrationSet() const { return reRegistrationSet; }
    const IDSet& getTranslationSet() const { return translationSet; }

private:
    using OwnerMap = std::unordered_map<std::string, uint32_t>;

    struct DefinitionKind;

    DefinitionKind componentKind();
    DefinitionKind entityTypeKind();
    // Makes the file the owner of the name; warns when another file owned it.
    void claimOwnership(const DefinitionKind& kind, const std::string& name, uint32_t schemaID);
    void deactivateRemoved(const DefinitionKind& kind, const IDSet& removedIDs);
    void unloadDefinitions(const DefinitionKind& kind, const IDSet& ids, uint32_t schemaID);

    void registerComponent(ComponentDefinition definition, SchemaFile& file, IDSet& previousIDs);
    void registerEntity(const cfgdetail::EntityDefinitionData& data, SchemaFile& file, IDSet& previousIDs);
    void addEntityComponents(EntityDefinition& definition, const cfgdetail::EntityDefinitionData& data);
    void addEntityDefaults(EntityDefinition& definition, const cfgdetail::EntityDefinitionData& data);
    void reRegisterEntityType(uint32_t typeID);
    void addCurrentDefaults(EntityDefinition& definition, const EntityDefinition& old);
    void translateEntityType(uint32_t typeID);
    void replaceOwnedEntityTypeID(const std::string& name, uint32_t oldID, uint32_t newID);
    void clearQueuedWork();

    EntityManager* manager = nullptr;
    std::string schemaNamespace;
    std::unordered_map<std::string, uint32_t> schemaIndex;
    std::vector<SchemaFile> schemaFiles;
    OwnerMap componentOwners;
    OwnerMap entityTypeOwners;
    IDSet reRegistrationSet;
    IDSet translationSet;
    Logger logger{"DefinitionLoader"};
};

}  // namespace ecs
