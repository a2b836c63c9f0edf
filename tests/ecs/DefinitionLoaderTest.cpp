/*
 * Checks how schema files become component and entity type definitions in an EntityManager, and
 * what happens when they are reloaded, changed or unloaded. A file goes through loadFromJSON(),
 * registerComponents() and registerEntities() in that order, since entity types refer to
 * components by name. When a component changes it gets a new ID, and the entity types using it are
 * queued until performTranslations() moves their living entities over. The tests read the result
 * from the manager, from the loader's two ID sets and from its log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EcsHelpers.h"
#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "foundation/Error.h"
#include "foundation/Logger.h"
#include "support/LogCapture.h"

using ecs::DefinitionLoader;
using ecs::EntityManager;
using ecs::test::errorText;

namespace {

// What a lookup by name returns when nothing of that name is registered.
constexpr uint32_t NONE = EntityManager::invalidID;

// A loader over its own manager that records the loader's log lines as "level|message".
class LoaderFixture : public ::testing::Test {
protected:
    // The loader works on the manager through this pointer. The manager is declared before the
    // loader and so outlives it.
    LoaderFixture() { loader.setManager(&manager); }

    // Runs the whole sequence except performTranslations(), so a test that changes a component can
    // look at the queued IDs first.
    void loadAndRegister(const std::string& name, const std::string& json) {
        loader.loadFromJSON(json, name);
        loader.registerComponents(name);
        loader.registerEntities(name);
    }

    // The empty prefix matches every message, so tests can compare the complete list of warnings
    // in order and notice an extra one.
    std::vector<std::string> warnings() const { return log.startingWith(Logger::Level::warning, ""); }
    bool logged(Logger::Level level, const std::string& message) const {
        return log.count(level, message) > 0;
    }
    void clearLog() { log.clear(); }

    uint32_t component(const std::string& name) const { return manager.lookupComponentID(name); }
    uint32_t entityType(const std::string& name) const { return manager.lookupEntityTypeID(name); }

    testsupport::LogCapture log{{"DefinitionLoader"}};
    EntityManager manager;
    DefinitionLoader loader;
};

// The component's own default is 3 and the entity type overrides it with 10, so a value shows
// which of the two was used.
const char* HEALTH_FILE = R"({
    "components": [{"name": "Health", "fields": [{"name": "hp", "type": "Int32", "default": 3}]}],
    "entities": [{"name": "Hero", "components": ["Health"], "defaults": [
        {"component": "Health", "field": "hp", "value": 10}]}]
})";

// The new field in front moves hp from index 0 to 1, and its type grows from Int32 to Int64.
// Values can survive this change only if fields are matched by name and converted.
const char* HEALTH_FILE_CHANGED = R"({
    "components": [{"name": "Health", "fields": [
        {"name": "armour", "type": "Int8"}, {"name": "hp", "type": "Int64", "default": 3}]}],
    "entities": [{"name": "Hero", "components": ["Health"], "defaults": [
        {"component": "Health", "field": "hp", "value": 10}]}]
})";

// Uses Health without defining it, so a file that does must be registered first.
const char* MONSTER_FILE = R"({
    "entities": [{"name": "Monster", "components": ["Health"], "defaults": [
        {"component": "Health", "field": "hp", "value": 7}]}]
})";

}  // namespace

TEST_F(LoaderFixture, DocumentWithNeitherListRegistersNothing) {
    loadAndRegister("empty", R"({"comment": "nothing here"})");
    EXPECT_TRUE(loader.isLoaded("empty"));
    EXPECT_EQ(manager.getComponentCount(), 0u);
    EXPECT_EQ(manager.getEntityTypeCount(), 0u);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(LoaderFixture, SchemaFilesAreNamedAndNumbered) {
    EXPECT_EQ(errorText([&] { loader.registerComponents("nowhere"); }),
              "Attempt to access non-existent schema file nowhere");
    EXPECT_EQ(errorText([&] { loader.getSchemaFile("nowhere"); }),
              "Attempt to access non-existent schema file nowhere");
    loader.loadFromJSON("{}", "a");
    loader.loadFromJSON("{}", "b");
    // Files are numbered from 0 in the order they are loaded.
    EXPECT_EQ(loader.getSchemaFile("b").schemaID, 1u);
    EXPECT_EQ(loader.getSchemaNameByID(0), "a");
    EXPECT_EQ(loader.getSchemaNameByID(2), "");
    // The text fails to parse, and the failed load leaves neither a file named c nor a used number
    // 2 behind.
    EXPECT_THROW(loader.loadFromJSON("{", "c"), Error);
    EXPECT_FALSE(loader.isLoaded("c"));
    EXPECT_EQ(loader.getSchemaNameByID(2), "");
    loader.setNamespace("game");
    EXPECT_EQ(loader.getNamespace(), "game");
}

TEST_F(LoaderFixture, LoadingTheSameFileTwiceChangesNothing) {
    loadAndRegister("hero", HEALTH_FILE);
    const uint32_t health = component("Health");
    const uint32_t hero = entityType("Hero");
    // Drops the lines of the first load, so that those checked below come from the second.
    clearLog();
    loadAndRegister("hero", HEALTH_FILE);
    EXPECT_EQ(component("Health"), health);
    EXPECT_EQ(entityType("Hero"), hero);
    // An equal definition is recognised and keeps its ID, so nothing is queued and no second
    // entity type appears.
    EXPECT_TRUE(logged(Logger::Level::trace, "Component 'Health' is unchanged."));
    EXPECT_TRUE(logged(Logger::Level::trace, "Entity 'Hero' is unchanged."));
    EXPECT_TRUE(loader.getReRegistrationSet().empty());
    EXPECT_TRUE(loader.getTranslationSet().empty());
    EXPECT_TRUE(manager.isComponentActive(health));
    EXPECT_TRUE(manager.isEntityTypeActive(hero));
    EXPECT_EQ(manager.getEntityTypeCount(), 1u);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(LoaderFixture, ChangedComponentTranslatesEntityTypesOfBothFilesKeepingIds) {
    loadAndRegister("A", HEALTH_FILE);
    loadAndRegister("B", MONSTER_FILE);
    const uint32_t oldHealth = component("Health");
    const uint32_t oldHero = entityType("Hero");
    const uint32_t oldMonster = entityType("Monster");
    const int64_t hero = manager.spawn(oldHero);
    const int64_t monster = manager.spawn(oldMonster);
    // 42 differs from the defaults 3 and 10, so finding it after the translation proves that the
    // stored value was carried over.
    ecs::test::writeField<int32_t>(manager.getEntityList(oldHero), manager.getEntityListIndex(hero),
                                   ecs::test::fieldID(manager, "Health", "hp"), 42);

    // Only file A is loaded again. Monster belongs to B but uses Health as well, so it has to
    // follow the change too.
    loader.loadFromJSON(HEALTH_FILE_CHANGED, "A");
    loader.registerComponents("A");
    EXPECT_NE(component("Health"), oldHealth);
    EXPECT_FALSE(manager.isComponentActive(oldHealth));
    EXPECT_TRUE(logged(Logger::Level::info, "Component 'Health' has been changed."));
    // Both types contain the replaced component. The first set holds types that still need a new
    // definition, the second those whose entities have to be moved.
    EXPECT_EQ(loader.getReRegistrationSet(), (DefinitionLoader::IDSet{oldHero, oldMonster}));
    EXPECT_EQ(loader.getTranslationSet(), (DefinitionLoader::IDSet{oldHero, oldMonster}));

    loader.registerEntities("A");
    EXPECT_TRUE(logged(Logger::Level::info, "Entity 'Hero' has been changed."));
    // Registering A gave Hero its new definition, so it leaves the first set. Its entities have
    // not moved yet, which keeps it in the second.
    EXPECT_EQ(loader.getReRegistrationSet(), (DefinitionLoader::IDSet{oldMonster}));
    EXPECT_EQ(loader.getTranslationSet(), (DefinitionLoader::IDSet{oldHero, oldMonster}));

    // Registers Monster again, which no file did, then moves the entities of both types and
    // empties the queue.
    loader.performTranslations();
    const uint32_t newHero = entityType("Hero");
    const uint32_t newMonster = entityType("Monster");
    EXPECT_NE(newHero, oldHero);
    EXPECT_NE(newMonster, oldMonster);
    EXPECT_FALSE(manager.isEntityTypeActive(oldMonster));
    // B was not loaded again, yet its record must name the new type, because a later unload works
    // from these IDs.
    EXPECT_EQ(loader.getSchemaFile("B").entityTypeIDs, (DefinitionLoader::IDSet{newMonster}));
    EXPECT_EQ(loader.getSchemaFile("A").entityTypeIDs, (DefinitionLoader::IDSet{newHero}));
    EXPECT_TRUE(loader.getTranslationSet().empty());

    // The entity IDs handed out by spawn() stay valid and now lead to the new types.
    ASSERT_EQ(manager.getEntityType(hero), newHero);
    ASSERT_EQ(manager.getEntityType(monster), newMonster);
    const uint32_t hp = ecs::test::fieldID(manager, "Health", "hp");
    EXPECT_EQ(
        ecs::test::readField<int64_t>(manager.getEntityList(newHero), manager.getEntityListIndex(hero), hp),
        42);
    // This entity was not written to, so it still has the 7 that Monster's default gave it at
    // spawn.
    EXPECT_EQ(ecs::test::readField<int64_t>(manager.getEntityList(newMonster),
                                            manager.getEntityListIndex(monster), hp),
              7);
    const auto& monsterType = manager.getEntityDefinition(newMonster);
    // The default is addressed by field index, which is now 1 for hp, and has been converted to
    // the new Int64 type.
    EXPECT_EQ(monsterType.getDefaultValue({component("Health"), 1}), ecs::data::Variant(int64_t{7}));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(LoaderFixture, DuplicateOwnershipAcrossFilesAndUnloadingTwice) {
    const char* first = R"({"components": [{"name": "C", "fields": [{"name": "a", "type": "Bool"}]}]})";
    const char* second = R"({"components": [{"name": "C", "fields": [{"name": "b", "type": "Bool"}]}]})";
    loadAndRegister("first", first);
    loadAndRegister("second", second);
    // The second file replaces C with different fields. That is accepted with a warning that names
    // the earlier file.
    EXPECT_EQ(
        warnings(),
        (std::vector<std::string>{"Duplicate component definition 'C' (previously defined in 'first')."}));
    const uint32_t current = component("C");

    // C now has the definition from the second file, so unloading the first must not switch it
    // off.
    loader.unload("first");
    EXPECT_TRUE(logged(Logger::Level::warning,
                       "Component 'C' was loaded by differing schema 'second'; skipping deactivation."));
    EXPECT_TRUE(manager.isComponentActive(current));
    EXPECT_FALSE(loader.isLoaded("first"));

    clearLog();
    // Unloading is harmless to repeat, and a name that was not loaded at all gets the same debug
    // line.
    loader.unload("first");
    EXPECT_TRUE(logged(Logger::Level::debug, "'first' was already unloaded."));
    loader.unload("never");
    EXPECT_TRUE(logged(Logger::Level::debug, "'never' was already unloaded."));

    loader.unload("second");
    EXPECT_TRUE(logged(Logger::Level::debug, "Deactivating component 'C'."));
    EXPECT_FALSE(manager.isComponentActive(current));

    // An unloaded file registers again from the configuration it kept.
    loader.registerComponents("second");
    EXPECT_TRUE(manager.isComponentActive(current));
    // Registering again does not count as loading: the component is active while the file is still
    // reported as not loaded.
    EXPECT_FALSE(loader.isLoaded("second"));
}

TEST_F(LoaderFixture, EqualComponentOfTwoFilesIsDeactivatedByEitherUnload) {
    const char* file = R"({"components": [{"name": "C", "fields": [{"name": "a", "type": "Bool"}]}]})";
    loadAndRegister("A", file);
    loadAndRegister("B", file);
    // Both files define C identically, so they share one ID and there is no replaced version.
    const uint32_t c = component("C");
    // The shared component goes inactive although A is still loaded.
    loader.unload("B");
    EXPECT_FALSE(manager.isComponentActive(c));
    // Switched on again by hand, so that the effect of the second unload can be seen.
    manager.setComponentActive(c, true);
    clearLog();
    loader.unload("A");
    // With B gone and A being unloaded, no loaded file defines C any more. The loader warns about
    // that and deactivates it all the same.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Component 'C' was not found in any loaded schema."}));
    EXPECT_FALSE(manager.isComponentActive(c));
}

TEST_F(LoaderFixture, RemovedDefinitionsAreDeactivated) {
    loadAndRegister("A", HEALTH_FILE);
    const uint32_t health = component("Health");
    const uint32_t hero = entityType("Hero");
    // Loading under the same name replaces the file's content, so whatever it no longer lists
    // counts as removed.
    loadAndRegister("A", "{}");
    EXPECT_TRUE(logged(Logger::Level::debug, "Deactivating removed component 'Health'."));
    EXPECT_TRUE(logged(Logger::Level::debug, "Deactivating removed entity 'Hero'."));
    EXPECT_FALSE(manager.isComponentActive(health));
    EXPECT_FALSE(manager.isEntityTypeActive(hero));
    // Removal only deactivates: the definition stays in the manager and its ID can still be
    // resolved.
    EXPECT_TRUE(manager.hasComponentDefinition(health));
}

TEST_F(LoaderFixture, InvalidFieldsAreDroppedWithWarnings) {
    loadAndRegister("fields", R"({"components": [{"name": "C", "fields": [
        {"name": "ok", "type": "Int32"},
        {"name": "ok", "type": "Int8"},
        {"name": "bad", "type": "float4"},
        {"name": "bad", "type": "Int16"},
        {"name": "ref1", "type": "RefList", "mutability": "Modifier"},
        {"name": "ref2", "type": "RefList", "mutability": "Constant"},
        {"name": "ref3", "type": "RefList"},
        {"name": "table1", "type": "LegacyTable"},
        {"name": "table2", "type": "LegacyTable", "mutability": "Modifier"},
        {"name": "table3", "type": "LegacyTable", "mutability": "Constant"},
        {"name": "entity", "type": "EntityID", "mutability": "Constant"}]}]})");
    // A field given without a mutability is not constant, which is why ref3 passes and table1 is
    // refused.
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "Duplicate field 'ok' in component 'C'.",
                              "Field 'bad' in component 'C' has invalid type.",
                              "Field 'ref1' in component 'C' with type 'RefList' must be mutable.",
                              "Field 'ref2' in component 'C' with type 'RefList' must not be constant.",
                              "Field 'table1' in component 'C' with type 'LegacyTable' must be constant.",
                              "Field 'table2' in component 'C' with type 'LegacyTable' must be constant.",
                          }));
    const auto& c = manager.getComponentDefinition(component("C"));
    std::vector<std::string> names;
    for (uint32_t i = 0; i < c.getFieldCount(); ++i) names.push_back(c.getField(i).getName());
    // The second bad is kept because the first was dropped for its type and did not occupy the
    // name. For ok the first field wins, so its type stays Int32.
    EXPECT_EQ(names, (std::vector<std::string>{"ok", "bad", "ref3", "table3", "entity"}));
    EXPECT_EQ(c.getField(0).getDataType(), ecs::data::Type::Int32);
}

TEST_F(LoaderFixture, EntityReferencesToMissingOrInactiveComponents) {
    loadAndRegister("base", R"({"components": [{"name": "Old", "fields": [{"name": "v", "type": "Int8"}]},
                                              {"name": "Pos", "fields": [{"name": "x", "type": "Float"}]}]})");
    // The inactive component still exists, which the loader treats differently from one that is
    // missing.
    manager.setComponentActive(component("Old"), false);
    clearLog();
    loadAndRegister("types", R"({"entities": [{"name": "E", "components": ["Ghost", "Old", "Pos", "Pos"],
        "defaults": [{"component": "Nope", "field": "v", "value": 1},
                     {"component": "Pos", "field": "y", "value": 1},
                     {"component": "Old", "field": "v", "value": 5},
                     {"component": "Pos", "field": "x", "value": 1.5},
                     {"component": "Pos", "field": "x", "value": 9}]},
        {"name": "F", "components": ["Pos"], "defaults": [{"component": "Old", "field": "v", "value": 2}]}]})");
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{
                  "Entity 'E' references non-existent component 'Ghost'.",
                  "Entity 'E' references inactive component 'Old'.",
                  "Entity 'E' sets a default value for field 'v' in non-existent component 'Nope'.",
                  "Entity 'E' sets a default value for non-existent field 'y' in component 'Pos'.",
                  "Entity 'F' sets a default value for component 'Old', which it does not contain.",
              }));
    const auto& e = manager.getEntityDefinition(entityType("E"));
    // Ghost is left out, the inactive Old is kept despite its warning, and listing Pos twice gives
    // two entries without a warning.
    EXPECT_EQ(std::vector<uint32_t>(e.componentsBegin(), e.componentsEnd()),
              (std::vector<uint32_t>{component("Old"), component("Pos"), component("Pos")}));
    EXPECT_EQ(e.getDefaultValue({component("Old"), 0}), ecs::data::Variant(int8_t{5}));
    // Of the two defaults for x the first wins, so 1.5 stays and the later 9 is ignored without a
    // warning.
    EXPECT_EQ(e.getDefaultValue({component("Pos"), 0}), ecs::data::Variant(1.5));
    const auto& f = manager.getEntityDefinition(entityType("F"));
    // The default for a component that F does not contain is warned about but stored nonetheless,
    // converted to the field's Int8.
    EXPECT_EQ(f.getDefaultValue({component("Old"), 0}), ecs::data::Variant(int8_t{2}));
}

TEST_F(LoaderFixture, DuplicateDefinitionsInOneFileLeaveTheLaterOneActive) {
    loadAndRegister("twice", R"({"components": [
        {"name": "C", "fields": [{"name": "a", "type": "Int8"}]},
        {"name": "C", "fields": [{"name": "b", "type": "Int8"}]}]})");
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Duplicate component definition 'C'."}));
    const uint32_t current = component("C");
    EXPECT_EQ(manager.getComponentDefinition(current).getField(0).getName(), "b");
    EXPECT_TRUE(manager.isComponentActive(current));
    // The manager is fresh, so the two versions of C have the IDs 0 and 1, and this picks the one
    // that was replaced.
    EXPECT_FALSE(manager.isComponentActive(current == 0 ? 1 : 0));
    // The file keeps the ID of the replaced version as well.
    EXPECT_EQ(loader.getSchemaFile("twice").componentIDs.size(), 2u);
}

TEST_F(LoaderFixture, RefListDefaultIsRefused) {
    loader.loadFromJSON(
        R"({"components": [{"name": "R", "fields": [{"name": "r", "type": "RefList", "default": "x"}]}]})",
        "ref");
    // Loading accepts the text, since defaults are converted to the field's type only on
    // registration. The error comes before the component is added, so the lookup below finds
    // nothing.
    EXPECT_EQ(errorText([&] { loader.registerComponents("ref"); }), "Can't create RefList from string");
    EXPECT_EQ(component("R"), NONE);
}

TEST_F(LoaderFixture, FailedRegistrationKeepsWhatTheFileRegistered) {
    const char* good = R"({
        "components": [{"name": "C", "fields": [{"name": "refs", "type": "RefList"}, {"name": "n", "type": "Int8"}]}],
        "entities": [{"name": "A", "components": ["C"]}, {"name": "B", "components": ["C"]}]})";
    loadAndRegister("file", good);
    const uint32_t c = component("C");
    const uint32_t a = entityType("A");
    const uint32_t b = entityType("B");

    // B's new default cannot be converted: A is registered again, then the error ends the call.
    loader.loadFromJSON(R"({
        "components": [{"name": "C", "fields": [{"name": "refs", "type": "RefList"}, {"name": "n", "type": "Int8"}]}],
        "entities": [{"name": "A", "components": ["C"]},
                     {"name": "B", "components": ["C"], "defaults": [{"component": "C", "field": "refs", "value": "x"}]}]})",
                        "file");
    // The components are the same as before, so c stays valid and the failure can only come from
    // the entity list.
    loader.registerComponents("file");
    EXPECT_EQ(errorText([&] { loader.registerEntities("file"); }), "Can't create RefList from string");
    // The file still holds b, the last good version of B, although its new definition failed.
    EXPECT_EQ(loader.getSchemaFile("file").entityTypeIDs, (DefinitionLoader::IDSet{a, b}));

    // A component default that cannot be converted fails while reading the list.
    loader.loadFromJSON(
        R"({"components": [{"name": "C", "fields": [{"name": "refs", "type": "RefList", "default": "x"}]}]})",
        "file");
    EXPECT_THROW(loader.registerComponents("file"), Error);
    // The failed call must not lose c from the file's record, or the unload below could not find
    // it.
    EXPECT_EQ(loader.getSchemaFile("file").componentIDs, (DefinitionLoader::IDSet{c}));

    // Works from the IDs that survived both failures, so all three definitions are switched off.
    loader.unload("file");
    EXPECT_FALSE(manager.isComponentActive(c));
    EXPECT_FALSE(manager.isEntityTypeActive(a));
    EXPECT_FALSE(manager.isEntityTypeActive(b));
}

TEST_F(LoaderFixture, NewLoadUnloadAndResetClearQueuedTranslations) {
    for (int step = 0; step < 3; ++step) {
        // Alternating the two versions makes each step reload A with a different Health than the
        // one just registered: steps 0 and 2 go from Int32 to Int64, step 1 goes back.
        loadAndRegister("A", step % 2 == 0 ? HEALTH_FILE : HEALTH_FILE_CHANGED);
        loadAndRegister("B", MONSTER_FILE);
        loader.loadFromJSON(step % 2 == 0 ? HEALTH_FILE_CHANGED : HEALTH_FILE, "A");
        loader.registerComponents("A");
        // Without something queued here, the checks at the end of the step would pass for no
        // reason.
        ASSERT_FALSE(loader.getTranslationSet().empty()) << step;
        // Each step tries one way of dropping the queue. Loading or unloading B is enough,
        // although the change came from A.
        if (step == 0) loader.loadFromJSON(MONSTER_FILE, "B");
        if (step == 1) loader.unload("B");
        if (step == 2) loader.reset();
        EXPECT_TRUE(loader.getTranslationSet().empty()) << step;
        EXPECT_TRUE(loader.getReRegistrationSet().empty()) << step;
    }

    // After a reset the loader works on a fresh manager without touching old IDs.
    manager = EntityManager();
    // The new manager knows none of the old IDs, so this call passes only because the reset left
    // nothing queued.
    loader.performTranslations();
    EXPECT_FALSE(loader.isLoaded("A"));
    loadAndRegister("A", HEALTH_FILE);
    // The numbering of files starts again at 0 after the reset.
    EXPECT_EQ(loader.getSchemaFile("A").schemaID, 0u);
    EXPECT_EQ(manager.getEntityTypeCount(), 1u);
}
