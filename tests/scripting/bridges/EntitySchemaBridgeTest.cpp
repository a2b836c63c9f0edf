/*
 * Checks the bridge through which scripts load, register, translate and unload entity schemas. A
 * schema goes through steps in a fixed order: its text is parsed under a name, its components and
 * then its entities are registered, and live entities are finally moved to changed types. Most of
 * these calls answer nil on success and the error text on failure, and the tests compare that
 * answer with the log and with the state of the loader and manager. Names are normalized first, so
 * different spellings of a path reach the same schema.
 */
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "scripting/bridges/EntityBridgesFixture.h"
#include "support/LogCapture.h"

namespace {

const char* UNITS = R"({
    "components": [{"name": "Health", "fields": [{"name": "hp", "type": "Int32"}]}],
    "entities": [{"name": "Zombie", "components": ["Health"]}]
})";
// The same with a changed component: its entities move to a new version of the type.
const char* UNITS_CHANGED = R"({
    "components": [{"name": "Health", "fields": [
        {"name": "armor", "type": "Int32", "default": 3}, {"name": "hp", "type": "Int32"}]}],
    "entities": [{"name": "Zombie", "components": ["Health"]}]
})";

class EntitySchemaBridgeTest : public bridgetest::EntityBridgesTest {
protected:
    // The results of a script call: "nil", the returned text, or "(none)" for no result.
    std::string call(const std::string& expression) const {
        // Counting with select tells a function that returns nothing from one that returns nil,
        // which an ordinary assignment in Lua would not. The inner parentheses cut the results
        // down to the first one.
        return eval(
            "local function describe(...)\n"
            "  if select('#', ...) == 0 then return '(none)' end\n"
            "  return tostring((...))\n"
            "end\n"
            "return describe(" +
            expression + ")");
    }
    static std::string quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out + "'";
    }

    testsupport::LogCapture log{{"EntitySchemaBridge"}, testsupport::LogCapture::LoggersLevel};
};

TEST_F(EntitySchemaBridgeTest, MissingFileIsReturnedNotLogged) {
    // After the C++ and Lua escapes the script passes \ecs//none.json. The message shows the
    // normalized name: the leading separator is gone, the doubled one is single and backslashes
    // have become slashes.
    EXPECT_EQ(call("bridge.ecs.schema.load('\\\\ecs//none.json')"),
              "Failed to open entity schema file 'ecs/none.json'");
    // A missing file is reported to the script alone, unlike a syntax error, which is also logged.
    EXPECT_EQ(log.take(), "");
    EXPECT_FALSE(store.loader.isLoaded("ecs/none.json"));
}

TEST_F(EntitySchemaBridgeTest, NameSpellingsNameOneSchema) {
    game.writeFile("ecs/units.json", UNITS);
    for (const char* name :
         {"ecs/units.json", "/ecs/units.json", "ecs//units.json", "ecs\\units.json", "\\ecs\\\\units.json"}) {
        // Without this, the schema loaded under the previous spelling would satisfy the checks
        // below even if this spelling led somewhere else.
        store.loader.unload("ecs/units.json");
        EXPECT_EQ(call("bridge.ecs.schema.load(" + quoted(name) + ")"), "nil") << name;
        EXPECT_TRUE(store.loader.isLoaded("ecs/units.json")) << name;
        EXPECT_TRUE(eval<bool>("return bridge.ecs.schema.isLoaded(" + quoted(name) + ")")) << name;
        EXPECT_EQ(call("bridge.ecs.schema.registerComponents(" + quoted(name) + ")"), "nil") << name;
    }
    // Normalizing touches separators and not letter case.
    EXPECT_FALSE(eval<bool>("return bridge.ecs.schema.isLoaded('ecs/Units.json')"));
    EXPECT_EQ(log.take(), "");
}

TEST_F(EntitySchemaBridgeTest, SyntaxErrorKeepsTheEarlierParse) {
    game.writeFile("ecs/units.json", UNITS);
    EXPECT_EQ(call("bridge.ecs.schema.load('ecs/units.json')"), "nil");
    // The file is now cut off in the middle of an array. The failed load must leave the first
    // parse in place, so the registration steps below still work and Zombie gets a type.
    game.writeFile("ecs/units.json", "{\"components\": [");
    std::string text = call("bridge.ecs.schema.load('ecs/units.json')");
    EXPECT_NE(text, "nil");
    // The returned text and the logged text are the same; the log puts a headline with the
    // schema's name in front.
    EXPECT_EQ(log.take(), "error|Error loading entity schema 'ecs/units.json':\n" + text + "\n");
    EXPECT_TRUE(eval<bool>("return bridge.ecs.schema.isLoaded('ecs/units.json')"));
    EXPECT_EQ(call("bridge.ecs.schema.registerComponents('ecs/units.json')"), "nil");
    EXPECT_EQ(call("bridge.ecs.schema.registerEntities('ecs/units.json')"), "nil");
    EXPECT_NE(type("Zombie"), ecs::EntityManager::invalidID);

    // Never parsed: stays unloaded, also when the text comes from the script; an empty file too.
    game.writeFile("ecs/empty.json", "");
    EXPECT_NE(call("bridge.ecs.schema.load('ecs/empty.json')"), "nil");
    EXPECT_NE(call("bridge.ecs.schema.loadString('inline', '[1,')"), "nil");
    EXPECT_NE(log.take().find("error|Error loading entity schema 'inline':\n"), std::string::npos);
    EXPECT_FALSE(eval<bool>("return bridge.ecs.schema.isLoaded('ecs/empty.json')"));
    EXPECT_FALSE(eval<bool>("return bridge.ecs.schema.isLoaded('inline')"));
}

TEST_F(EntitySchemaBridgeTest, StepsOnUnloadedNames) {
    // The expected text is taken from a real Error, so the test follows whatever that class makes
    // of its message.
    const std::string expected = Error("Attempt to access non-existent schema file never").what();
    // The leading slash is dropped before the lookup, so the message and the log both say never.
    EXPECT_EQ(call("bridge.ecs.schema.registerComponents('/never')"), expected);
    EXPECT_EQ(log.take(),
              "error|Error registering components from entity schema 'never':\n" + expected + "\n");
    EXPECT_EQ(call("bridge.ecs.schema.registerEntities('never')"), expected);
    EXPECT_EQ(log.take(), "error|Error registering entities from entity schema 'never':\n" + expected + "\n");
    // Unloading a name that was not loaded, and translating with nothing to translate, count as
    // success and log nothing.
    EXPECT_EQ(call("bridge.ecs.schema.unload('never')"), "nil");
    EXPECT_EQ(call("bridge.ecs.schema.performTranslations()"), "nil");
    EXPECT_EQ(log.take(), "");
}

TEST_F(EntitySchemaBridgeTest, ListingAndValidNames) {
    // Three of these qualify. ecs/json ends in the letters but lacks the dot, and ecsextra begins
    // with the folder's name without being inside it. b.json is written before a.json to show that
    // the listing is sorted.
    for (const char* name : {"ecs/b.json", "ecs/a.json", "ecs/deep/c.json", "ecs/readme.txt", "ecs/json",
                             "ecsextra/d.json", "other/e.json", "f.json"})
        game.writeFile(name, "{}");
    EXPECT_EQ(eval("return table.concat(bridge.ecs.schema.listSchemaFiles(), ',')"),
              "ecs/a.json,ecs/b.json,ecs/deep/c.json");
    struct Case {
        const char* name;
        bool valid;
    };
    // Validity needs the file to exist as well as to match the folder and extension. The second
    // row shows that the name is normalized before it is compared.
    for (const Case& c : std::vector<Case>{{"ecs/a.json", true},
                                           {"\\ecs\\deep//c.json", true},
                                           {"ecs/missing.json", false},
                                           {"ecs/readme.txt", false},
                                           {"ecsextra/d.json", false},
                                           {"other/e.json", false},
                                           {"f.json", false}})
        EXPECT_EQ(eval<bool>("return bridge.ecs.schema.isValidSchemaFile(" + quoted(c.name) + ")"), c.valid)
            << c.name;

    // An empty extension takes every file below the folder.
    game.setMain("qor.game.assets.ecs.extension", cfg::makeStringValue(""));
    EXPECT_EQ(eval("return table.concat(bridge.ecs.schema.listSchemaFiles(), ',')"),
              "ecs/a.json,ecs/b.json,ecs/deep/c.json,ecs/json,ecs/readme.txt");
}

TEST_F(EntitySchemaBridgeTest, UnreadableSettings) {
    // The default-constructed value set on the next line counts as missing, so reading the path
    // calls this function and throws.
    game.getConfig().setMissingKeyFunction([](std::string key) -> cfg::Value { throw Error("no " + key); });
    game.setMain("qor.game.assets.ecs.path", cfg::Value{});
    // On failure the script receives the error text where it would otherwise get a table.
    EXPECT_EQ(eval("return bridge.ecs.schema.listSchemaFiles()"),
              Error("no qor.game.assets.ecs.path").what());
    EXPECT_EQ(log.take(), std::string("error|Error listing entity schema files:\n") +
                              Error("no qor.game.assets.ecs.path").what() + "\n");
    // This function answers a boolean and has no place for an error text, so the failure is raised
    // in the script and pcall answers false.
    EXPECT_FALSE(eval<bool>("return pcall(bridge.ecs.schema.isValidSchemaFile, 'ecs/a.json')"));
}

TEST_F(EntitySchemaBridgeTest, ReloadTranslatesLiveEntitiesKeepingTheirIDs) {
    game.writeFile("ecs/units.json", UNITS);
    // Each step answers nil on success; the first failure ends the chain.
    const std::string steps =
        "return bridge.ecs.schema.load('ecs/units.json')\n"
        "    or bridge.ecs.schema.registerComponents('ecs/units.json')\n"
        "    or bridge.ecs.schema.registerEntities('ecs/units.json')\n"
        "    or bridge.ecs.schema.performTranslations()\n"
        "    or 'ok'";
    ASSERT_EQ(eval(steps), "ok");
    // The ID is kept because the name will point to another type after the reload.
    std::uint32_t before = type("Zombie");
    std::int64_t first = spawn("Zombie");
    std::int64_t second = spawn("Zombie");
    writeInt(first, "Health", "hp", 7);
    writeInt(second, "Health", "hp", 9);

    game.writeFile("ecs/units.json", UNITS_CHANGED);
    ASSERT_EQ(eval(steps), "ok");
    // The changed Health component gives Zombie a new type ID; without that there would be nothing
    // to translate and the checks below would prove little.
    ASSERT_NE(type("Zombie"), before);
    // The entities keep their own IDs while their type changes. armor did not exist when they were
    // spawned, so it holds the schema's default of 3.
    for (std::int64_t id : {first, second}) {
        ASSERT_TRUE(store.manager.entityExists(id));
        EXPECT_EQ(store.manager.getEntityType(id), type("Zombie"));
        EXPECT_EQ(readInt(id, "Health", "armor"), 3);
    }
    // The old values are matched by field name: hp was the first field and now comes after armor,
    // yet 7 and 9 are kept.
    EXPECT_EQ(readInt(first, "Health", "hp"), 7);
    EXPECT_EQ(readInt(second, "Health", "hp"), 9);
    EXPECT_EQ(log.take(), "");
}

TEST_F(EntitySchemaBridgeTest, UnloadAndUnregister) {
    registerSchema("units", UNITS);
    std::uint32_t zombie = type("Zombie");
    std::int64_t id = spawn("Zombie");
    // Unloading just makes the type inactive. The definition goes with the unregistering below,
    // and the live Zombie goes with it.
    EXPECT_EQ(call("bridge.ecs.schema.unload('units')"), "nil");
    EXPECT_FALSE(store.manager.isEntityTypeActive(zombie));
    // "(none)" means that these two functions return no value at all, not even nil.
    EXPECT_EQ(call("bridge.ecs.schema.unregisterInactiveEntityTypes()"), "(none)");
    EXPECT_EQ(call("bridge.ecs.schema.unregisterInactiveComponentTypes()"), "(none)");
    EXPECT_FALSE(store.manager.hasEntityDefinition(zombie));
    EXPECT_FALSE(store.manager.entityExists(id));
    EXPECT_EQ(store.manager.lookupComponentID("Health"), ecs::EntityManager::invalidID);
    EXPECT_EQ(log.take(), "");

    // With the manager detached both calls fail, but the script still gets no result and no error;
    // the log is where the failure shows.
    store.loader.setManager(nullptr);
    EXPECT_EQ(call("bridge.ecs.schema.unregisterInactiveEntityTypes()"), "(none)");
    EXPECT_EQ(call("bridge.ecs.schema.unregisterInactiveComponentTypes()"), "(none)");
    std::string lines = log.take();
    EXPECT_NE(lines.find("error|Error unregistering inactive entity types:\nNo entity manager"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("error|Error unregistering inactive component types:\nNo entity manager"),
              std::string::npos)
        << lines;
}

}  // namespace
