/*
 * Turns JSON schemas into component and entity type definitions in the manager, and moves existing
 * entities over when a definition changes. A schema is loaded first, then its components are
 * registered, then its entity types, which look components up by name; performTranslations finally
 * works through the types queued on the way. Loading or unloading any schema empties those queues,
 * so translations must run before the next load or unload. The loader also tracks which schema
 * owns each name, so that an unload does not switch off a definition another schema has taken
 * over.
 */
#include "ecs/DefinitionLoader.h"

#include <functional>

#include "cfg/JSONConfig.h"
#include "ecs/ComponentDefinition.h"
#include "ecs/EntityDefinition.h"
#include "ecs/EntityManager.h"
#include "ecs/EntityTranslator.h"
#include "ecs/SchemaKeys.h"
#include "ecs/VariantUtils.h"
#include "foundation/Error.h"

namespace ecs {

namespace {

// The manager's answer for a name it does not know.
constexpr uint32_t NONE = EntityManager::invalidID;

std::unique_ptr<cfg::Config> makeSchemaConfig(std::shared_ptr<cfg::JSONConfig> json) {
    // The configuration shares ownership of the parsed JSON, so the caller need not keep it. A key
    // the schema does not contain yields an empty value through the missing-key function.
    auto config = std::make_unique<cfg::Config>();
    cfg::detail::CacheGetter<cfg::detail::BoolKey>::get(*config).setDense(false);
    cfg::detail::CacheGetter<cfg::detail::IntKey>::get(*config).setDense(false);
    cfg::detail::CacheGetter<cfg::detail::FloatKey>::get(*config).setDense(false);
    cfg::detail::CacheGetter<cfg::detail::StringKey>::get(*config).setDense(false);
    config->setConfigSource(std::move(json));
    config->setMissingKeyFunction([](std::string) { return cfg::Value{}; });
    return config;
}

// Puts back the IDs a registration took out of its file when the registration fails, so
// that the file still knows (and an unload still deactivates) everything it registered.
class RestoreOnError {
public:
    // Both sets are held by reference and must outlive the guard. The callers declare previousIDs
    // before it, so the guard is destroyed first.
    RestoreOnError(DefinitionLoader::IDSet& fileIDs, const DefinitionLoader::IDSet& previousIDs)
        : fileIDs(fileIDs), previousIDs(previousIDs) {}
    ~RestoreOnError() {
        // Merges instead of replacing: IDs registered before the failure stay in the file, and
        // those not yet reached come back.
        if (!done) fileIDs.insert(previousIDs.begin(), previousIDs.end());
    }
    void dismiss() { done = true; }

private:
    DefinitionLoader::IDSet& fileIDs;
    const DefinitionLoader::IDSet& previousIDs;
    bool done = false;
};

}  // namespace

// What the shared ownership, deactivation and unload steps need to know of components
// or entity types.
struct DefinitionLoader::DefinitionKind {
    // Refers to the loader's own map, so claims and releases made through a kind take effect
    // there.
    OwnerMap& owners;
    std::function<bool(uint32_t)> exists;
    std::function<std::string(uint32_t)> nameOf;
    std::function<void(uint32_t)> deactivate;
    // These texts are format strings passed through fmt::runtime, so their placeholders are not
    // checked at compile time. Each must fit the arguments noted beside it.
    const char* duplicateOwner;  // name, previous schema
    const char* removed;         // name
    const char* ownerless;       // name
    const char* otherOwner;      // name, owner schema
    const char* deactivating;    // name
};

DefinitionLoader::SchemaFile::SchemaFile(uint32_t schemaID, std::string name)
    : schemaID(schemaID), name(std::move(name)) {}

DefinitionLoader::DefinitionLoader() = default;
DefinitionLoader::~DefinitionLoader() = default;

DefinitionLoader::DefinitionKind DefinitionLoader::componentKind() {
    return DefinitionKind{
        componentOwners,
        [this](uint32_t id) { return manager->hasComponentDefinition(id); },
        [this](uint32_t id) { return manager->getComponentDefinition(id).getName(); },
        [this](uint32_t id) { manager->setComponentActive(id, false); },
        "Duplicate component definition '{}' (previously defined in '{}').",
        "Deactivating removed component '{}'.",
        "Component '{}' was not found in any loaded schema.",
        "Component '{}' was loaded by differing schema '{}'; skipping deactivation.",
        "Deactivating component '{}'.",
    };
}

DefinitionLoader::DefinitionKind DefinitionLoader::entityTypeKind() {
    return DefinitionKind{
        entityTypeOwners,
        [this](uint32_t id) { return manager->hasEntityDefinition(id); },
        [this](uint32_t id) { return manager->getEntityDefinition(id).getName(); },
        [this](uint32_t id) { manager->setEntityTypeActive(id, false); },
        "Duplicate entity definition '{}' (previously defined in '{}').",
        "Deactivating removed entity '{}'.",
        "Entity '{}' was not found in any loaded schema.",
        "Entity '{}' was loaded by differing schema '{}'; skipping deactivation.",
        "Deactivating entity '{}'.",
    };
}

void DefinitionLoader::loadFromJSON(const char* data, size_t size, const std::string& schemaName) {
    logger.debug("Loading '{}'...", schemaName);
    auto json = std::make_shared<cfg::JSONConfig>();
    json->loadFromMemory(data, size);
    // Parsing and configuration come before the schema entry is touched. If either throws, a known
    // schema keeps its previous state and an unknown name gets no entry.
    auto config = makeSchemaConfig(std::move(json));
    SchemaFile& file = createOrGetSchemaFile(schemaName);
    file.loaded = true;
    // The IDs from an earlier load stay in the file on purpose: the next registration compares
    // against them to find what was removed.
    file.config = std::move(config);
    clearQueuedWork();
    logger.debug("Done loading '{}'.", schemaName);
}

void DefinitionLoader::loadFromJSON(const std::string& json, const std::string& schemaName) {
    loadFromJSON(json.data(), json.size(), schemaName);
}

bool DefinitionLoader::isLoaded(const std::string& schemaName) const {
    auto found = schemaIndex.find(schemaName);
    // An unloaded schema keeps its entry, so finding the name is not enough.
    return found != schemaIndex.end() && schemaFiles[found->second].loaded;
}

DefinitionLoader::SchemaFile& DefinitionLoader::getSchemaFile(const std::string& schemaName) {
    auto found = schemaIndex.find(schemaName);
    // Registration goes through here, so registering a schema that was never loaded raises Error.
    if (found == schemaIndex.end()) throw Error("Attempt to access non-existent schema file " + schemaName);
    return schemaFiles[found->second];
}

DefinitionLoader::SchemaFile& DefinitionLoader::createOrGetSchemaFile(const std::string& schemaName) {
    auto found = schemaIndex.find(schemaName);
    if (found != schemaIndex.end()) return schemaFiles[found->second];
    // The ID is the file's position in schemaFiles. Unloading leaves the entry in place, so IDs in
    // the owner maps stay valid until reset.
    auto schemaID = static_cast<uint32_t>(schemaFiles.size());
    schemaIndex.emplace(schemaName, schemaID);
    return schemaFiles.emplace_back(schemaID, schemaName);
}

std::string DefinitionLoader::getSchemaNameByID(uint32_t schemaID) const {
    return schemaID < schemaFiles.size() ? schemaFiles[schemaID].name : std::string();
}

// Rebuilds the definition from its acceptable fields, warning about each one dropped. Dropping
// shifts the later indices: of three fields with a bad second one, the third ends at index 1. This
// has to happen before registration, so that the manager sees only the final indices.
void DefinitionLoader::validateComponentFields(ComponentDefinition& definition) {
    ComponentDefinition valid;
    valid.setName(definition.getName());
    // Holds accepted names only. A field dropped for a bad type does not block a later valid field
    // of the same name, while of two valid ones the first wins.
    std::unordered_set<std::string> accepted;
    const std::string& component = definition.getName();
    for (uint32_t i = 0; i < definition.getFieldCount(); ++i) {
        const FieldDefinition& field = definition.getField(i);
        const std::string& name = field.getName();
        const data::Type type = field.getDataType();
        const data::Mutability mutability = field.getMutability();
        const char* typeName = data::getTypeInfo(type).name;
        if (accepted.count(name) != 0) {
            logger.warn("Duplicate field '{}' in component '{}'.", name, component);
        } else if (!data::getTypeInfo(type).valid) {
            logger.warn("Field '{}' in component '{}' has invalid type.", name, component);
        } else if (type == data::Type::LegacyTable && mutability != data::Mutability::Constant) {
            logger.warn("Field '{}' in component '{}' with type '{}' must be constant.", name, component,
                        typeName);
        } else if (type == data::Type::RefList && mutability == data::Mutability::Modifier) {
            logger.warn("Field '{}' in component '{}' with type '{}' must be mutable.", name, component,
                        typeName);
        } else if (type == data::Type::RefList && mutability == data::Mutability::Constant) {
            logger.warn("Field '{}' in component '{}' with type '{}' must not be constant.", name, component,
                        typeName);
        } else if (mutability != data::Mutability::Direct && mutability != data::Mutability::Modifier &&
                   mutability != data::Mutability::Constant) {
            logger.warn("Field '{}' in component '{}' with type '{}' has unknown mutability.", name,
                        component, typeName);
        } else {
            accepted.insert(name);
            valid.addField(field);
        }
    }
    definition = std::move(valid);
}

void DefinitionLoader::claimOwnership(const DefinitionKind& kind, const std::string& name,
                                      uint32_t schemaID) {
    // emplace leaves an existing entry alone, so the previous owner can still be named in the
    // warning before it is replaced. If schema 0 defined a name and schema 1 defines it again,
    // schema 1 becomes the owner, and unloading schema 0 later leaves the definition active.
    auto [entry, added] = kind.owners.emplace(name, schemaID);
    if (added || entry->second == schemaID) return;
    logger.warn(fmt::runtime(kind.duplicateOwner), name, getSchemaNameByID(entry->second));
    entry->second = schemaID;
}

void DefinitionLoader::deactivateRemoved(const DefinitionKind& kind, const IDSet& removedIDs) {
    // Receives the IDs left over after a registration, that is, those the schema listed before but
    // did not produce again.
    for (uint32_t id : removedIDs) {
        if (!kind.exists(id)) continue;
        kind.deactivate(id);
        logger.debug(fmt::runtime(kind.removed), kind.nameOf(id));
    }
}

void DefinitionLoader::registerComponents(const std::string& schemaName) {
    logger.debug("Registering components from '{}'...", schemaName);
    SchemaFile& file = getSchemaFile(schemaName);
    // The old IDs move into a local set from which registerComponent strikes each one it meets
    // again. The explicit clear is needed because a moved-from set has no guaranteed content.
    IDSet previousIDs = std::move(file.componentIDs);
    file.componentIDs.clear();
    RestoreOnError restore(file.componentIDs, previousIDs);

    const cfg::Config noConfig;
    ComponentListKey list("components");
    std::unordered_set<std::string> seen;
    for (auto& definition : list.onGet(file.config ? *file.config : noConfig)) {
        logger.trace("Loading component '{}'...", definition.getName());
        // A repeated name only brings a warning: the later definition is registered too, and
        // handled as a change if it differs from the first.
        if (!seen.insert(definition.getName()).second) {
            logger.warn("Duplicate component definition '{}'.", definition.getName());
        }
        registerComponent(std::move(definition), file, previousIDs);
    }
    // From here on the leftovers are known to be removed definitions, so they must no longer be
    // put back into the file.
    restore.dismiss();
    deactivateRemoved(componentKind(), previousIDs);
    logger.debug("Done registering components from '{}'.", schemaName);
}

void DefinitionLoader::registerComponent(ComponentDefinition definition, SchemaFile& file,
                                         IDSet& previousIDs) {
    // A copy, because the definition is moved into the manager while the name is still needed for
    // the messages.
    const std::string name = definition.getName();
    claimOwnership(componentKind(), name, file.schemaID);
    validateComponentFields(definition);
    // The lookup must precede the registration, which can make the name stand for a new ID.
    // Comparing the two tells new, unchanged and changed apart.
    const uint32_t oldID = manager->lookupComponentID(name);
    const uint32_t newID = manager->registerComponentDefinition(std::move(definition));
    // Struck off even when the component changed, so that it is not also reported as removed. If
    // ID 3 is re-registered as 7, the file lists 7, and 3 is deactivated below.
    previousIDs.erase(oldID);
    file.componentIDs.insert(newID);
    if (oldID == NONE) {
        logger.trace("New component '{}' loaded.", name);
    } else if (oldID == newID) {
        logger.trace("Component '{}' is unchanged.", name);
        // An earlier unload may have deactivated this same definition, so an unchanged one is
        // switched on again.
        manager->setComponentActive(oldID, true);
    } else {
        logger.info("Component '{}' has been changed.", name);
        // Entity types refer to components by ID, so those built on the old one need a new
        // definition, and their entities must move to it. This also reaches types from schemas
        // that are not being reloaded.
        for (uint32_t typeID : manager->getAllEntityTypesWithComponent(oldID)) {
            reRegistrationSet.insert(typeID);
            translationSet.insert(typeID);
        }
        manager->setComponentActive(oldID, false);
    }
}

void DefinitionLoader::registerEntities(const std::string& schemaName) {
    logger.debug("Registering entity types from '{}'...", schemaName);
    SchemaFile& file = getSchemaFile(schemaName);
    // Follows the same steps as registerComponents and must run after it, since component names
    // are resolved to the manager's current IDs while the definitions are built.
    IDSet previousIDs = std::move(file.entityTypeIDs);
    file.entityTypeIDs.clear();
    RestoreOnError restore(file.entityTypeIDs, previousIDs);

    const cfg::Config noConfig;
    EntityListKey list("entities");
    std::unordered_set<std::string> seen;
    for (const auto& data : list.onGet(file.config ? *file.config : noConfig)) {
        logger.trace("Loading entity '{}'...", data.name);
        if (!seen.insert(data.name).second) logger.warn("Duplicate entity definition '{}'.", data.name);
        registerEntity(data, file, previousIDs);
    }
    restore.dismiss();
    deactivateRemoved(entityTypeKind(), previousIDs);
    logger.debug("Done registering entity types from '{}'.", schemaName);
}

void DefinitionLoader::registerEntity(const cfgdetail::EntityDefinitionData& data, SchemaFile& file,
                                      IDSet& previousIDs) {
    claimOwnership(entityTypeKind(), data.name, file.schemaID);
    EntityDefinition definition;
    definition.setName(data.name);
    // Components go in before the defaults, which are checked against them.
    addEntityComponents(definition, data);
    addEntityDefaults(definition, data);

    const uint32_t oldID = manager->lookupEntityTypeID(data.name);
    const uint32_t newID = manager->registerEntityDefinition(std::move(definition));
    previousIDs.erase(oldID);
    file.entityTypeIDs.insert(newID);
    if (oldID == NONE) {
        logger.trace("New entity '{}' loaded.", data.name);
    } else if (oldID == newID) {
        logger.trace("Entity '{}' is unchanged.", data.name);
        manager->setEntityTypeActive(oldID, true);
    } else {
        logger.info("Entity '{}' has been changed.", data.name);
        // The schema has just supplied a fresh definition, so rebuilding this type from its old
        // one would register outdated components and defaults again. Its entities still have to be
        // translated.
        reRegistrationSet.erase(oldID);
        translationSet.insert(oldID);
        manager->setEntityTypeActive(oldID, false);
    }
}

void DefinitionLoader::addEntityComponents(EntityDefinition& definition,
                                           const cfgdetail::EntityDefinitionData& data) {
    for (const auto& component : data.components) {
        const uint32_t componentID = manager->lookupComponentID(component);
        // An unknown component is left out and the entity type is registered without it. An
        // inactive one is only warned about and still added.
        if (componentID == NONE) {
            logger.warn("Entity '{}' references non-existent component '{}'.", data.name, component);
            continue;
        }
        if (!manager->isComponentActive(componentID)) {
            logger.warn("Entity '{}' references inactive component '{}'.", data.name, component);
        }
        logger.trace("Adding component '{}' to entity '{}'.", component, data.name);
        definition.addComponent(componentID);
    }
}

void DefinitionLoader::addEntityDefaults(EntityDefinition& definition,
                                         const cfgdetail::EntityDefinitionData& data) {
    for (const auto& entry : data.defaults) {
        const uint32_t componentID = manager->lookupComponentID(entry.component);
        if (componentID == NONE) {
            logger.warn("Entity '{}' sets a default value for field '{}' in non-existent component '{}'.",
                        data.name, entry.field, entry.component);
            continue;
        }
        // Only a warning: the default is still recorded if the component has such a field. Unknown
        // components and fields, in contrast, drop the entry.
        if (!definition.hasComponent(componentID)) {
            logger.warn("Entity '{}' sets a default value for component '{}', which it does not contain.",
                        data.name, entry.component);
        }
        const uint32_t fieldID = manager->lookupFieldID(componentID, entry.field);
        if (fieldID == NONE) {
            logger.warn("Entity '{}' sets a default value for non-existent field '{}' in component '{}'.",
                        data.name, entry.field, entry.component);
            continue;
        }
        // The schema gives defaults as text, which is read according to the field's storage type.
        data::Variant value =
            varutils::fromString(manager->getFieldDefinition(fieldID).getDataType(), entry.value);
        // Defaults are keyed by component ID and field index, not by field ID. Because indices can
        // move between versions of a component, addCurrentDefaults has to map them anew.
        const auto fieldIndex = static_cast<uint32_t>(manager->getFieldIndex(fieldID));
        definition.addDefaultValue(EntityDefinition::DefaultValueKey(componentID, fieldIndex),
                                   std::move(value));
    }
}

void DefinitionLoader::performTranslations() {
    logger.debug("Performing entity translations...");
    // Re-registration comes first, because translation finds its target by name and needs the
    // rebuilt version to be current. The queues are emptied only at the end, so an exception
    // leaves them filled.
    for (uint32_t typeID : reRegistrationSet) reRegisterEntityType(typeID);
    for (uint32_t typeID : translationSet) translateEntityType(typeID);
    clearQueuedWork();
    logger.debug("Done performing entity translations.");
}

// Rebuilds an entity type whose components changed although its own schema entry was not
// registered again. Each component ID is replaced by the current one of the same name: if
// component 3 became 7, the list 3, 5 turns into 7, 5.
void DefinitionLoader::reRegisterEntityType(uint32_t typeID) {
    if (!manager->hasEntityDefinition(typeID)) {
        logger.warn("Entity type {} no longer exists; skipping its re-registration.", typeID);
        return;
    }
    // A copy: registering may move the manager's definitions.
    const EntityDefinition old = manager->getEntityDefinition(typeID);
    EntityDefinition definition;
    definition.setName(old.getName());
    for (auto it = old.componentsBegin(); it != old.componentsEnd(); ++it) {
        definition.addComponent(manager->lookupComponentID(manager->getComponentDefinition(*it).getName()));
    }
    addCurrentDefaults(definition, old);

    const uint32_t newID = manager->registerEntityDefinition(definition);
    // An equal ID means the rebuilt definition matches the registered one, so there is nothing to
    // deactivate or replace.
    if (newID != typeID) {
        logger.trace("Deactivating pre-translation version of entity '{}'", old.getName());
        manager->setEntityTypeActive(typeID, false);
        replaceOwnedEntityTypeID(old.getName(), typeID, newID);
    }
    logger.trace("Re-registered entity '{}'.", old.getName());
}

// Carries defaults over by field name, since the index may differ in the new component. If "hp"
// moved from index 2 to 0 and component 3 became 7, the key (3, 2) becomes (7, 0). Defaults of
// fields that are gone are dropped with a warning.
void DefinitionLoader::addCurrentDefaults(EntityDefinition& definition, const EntityDefinition& old) {
    for (auto it = old.defaultValuesBegin(); it != old.defaultValuesEnd(); ++it) {
        const auto& [key, value] = *it;
        const ComponentDefinition& oldComponent = manager->getComponentDefinition(key.componentID);
        if (key.fieldIndex >= oldComponent.getFieldCount()) {
            logger.warn("Field index '{}' out of range in component '{}'", key.fieldIndex, key.componentID);
            continue;
        }
        const std::string fieldName = oldComponent.getField(key.fieldIndex).getName();
        const uint32_t componentID = manager->lookupComponentID(oldComponent.getName());
        const uint32_t fieldID = manager->lookupFieldID(componentID, fieldName);
        const int32_t fieldIndex = manager->getFieldIndex(fieldID);
        if (fieldIndex == -1) {
            logger.warn("Field '{}' in defaults for entity '{}' no longer exists in component '{}'.",
                        fieldName, old.getName(), key.componentID);
            continue;
        }
        // The field may have changed type along with its component, so the value is converted to
        // the current storage type.
        data::Variant converted =
            varutils::convert(value, manager->getFieldDefinition(fieldID).getDataType());
        definition.addDefaultValue(
            EntityDefinition::DefaultValueKey(componentID, static_cast<uint32_t>(fieldIndex)),
            std::move(converted));
    }
}

// Swaps the ID in the file of the owning schema, so that its later unload or reload acts on the
// rebuilt version. Without a loaded owner it only warns, and no file's list changes.
void DefinitionLoader::replaceOwnedEntityTypeID(const std::string& name, uint32_t oldID, uint32_t newID) {
    auto owner = entityTypeOwners.find(name);
    if (owner == entityTypeOwners.end()) {
        logger.warn("Missing schema association for entity '{}'", name);
        return;
    }
    if (owner->second >= schemaFiles.size() || !schemaFiles[owner->second].loaded) {
        logger.warn("Invalid schema association for entity '{}'", name);
        return;
    }
    IDSet& ids = schemaFiles[owner->second].entityTypeIDs;
    ids.erase(oldID);
    ids.insert(newID);
}

void DefinitionLoader::translateEntityType(uint32_t typeID) {
    if (!manager->hasEntityDefinition(typeID)) {
        logger.warn("Entity type {} no longer exists; skipping its translation.", typeID);
        return;
    }
    const std::string name = manager->getEntityDefinition(typeID).getName();
    // The queue holds IDs of old versions; the name leads to the one now current, where the
    // entities are to go.
    const uint32_t target = manager->lookupEntityTypeID(name);
    if (target == NONE) {
        logger.warn("Entity '{}' has no current version; skipping its translation.", name);
        return;
    }
    logger.trace("Translating entity '{}'...", name);
    EntityTranslator(*manager, typeID, target).translateAll();
    logger.debug("Entity '{}' has been translated.", name);
}

// Deactivates what the schema still owns but deletes nothing in the manager, so loading and
// registering the same definitions again can switch them back on. The schema's entry stays, only
// marked as not loaded.
void DefinitionLoader::unload(const std::string& schemaName) {
    logger.info("Unloading '{}'...", schemaName);
    if (!isLoaded(schemaName)) {
        logger.debug("'{}' was already unloaded.", schemaName);
        return;
    }
    SchemaFile& file = getSchemaFile(schemaName);
    unloadDefinitions(componentKind(), file.componentIDs, file.schemaID);
    unloadDefinitions(entityTypeKind(), file.entityTypeIDs, file.schemaID);
    // The sets are cleared after both passes, which iterate over them directly.
    file.componentIDs.clear();
    file.entityTypeIDs.clear();
    clearQueuedWork();
    file.loaded = false;
    logger.debug("Done unloading '{}'.", schemaName);
}

// Decides by the current owner of the name. A definition without an owner is deactivated with a
// warning, one owned by another schema is left active, and one owned by this schema is deactivated
// and its name released for others to claim without a duplicate warning.
void DefinitionLoader::unloadDefinitions(const DefinitionKind& kind, const IDSet& ids, uint32_t schemaID) {
    for (uint32_t id : ids) {
        if (!kind.exists(id)) continue;
        const std::string name = kind.nameOf(id);
        auto owner = kind.owners.find(name);
        if (owner == kind.owners.end()) {
            logger.warn(fmt::runtime(kind.ownerless), name);
            kind.deactivate(id);
        } else if (owner->second != schemaID) {
            logger.warn(fmt::runtime(kind.otherOwner), name, getSchemaNameByID(owner->second));
        } else {
            logger.debug(fmt::runtime(kind.deactivating), name);
            kind.deactivate(id);
            // The iterator is invalid after this, so the erase comes last.
            kind.owners.erase(owner);
        }
    }
}

void DefinitionLoader::reset() {
    // Schema IDs start again at 0 after this, so the owner maps must go together with the files;
    // old entries would point at unrelated schemas.
    schemaIndex.clear();
    schemaFiles.clear();
    componentOwners.clear();
    entityTypeOwners.clear();
    // The queued IDs belong to the manager that is being replaced.
    clearQueuedWork();
}

void DefinitionLoader::clearQueuedWork() {
    reRegistrationSet.clear();
    translationSet.clear();
}

}  // namespace ecs
