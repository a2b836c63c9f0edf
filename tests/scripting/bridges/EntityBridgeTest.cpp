/*
 * Checks the script side of the entity store: type queries by component, the full reset, the
 * numeric handle of the manager and the storage dump. Two schemas are registered first, the second
 * so that one type can be unloaded alone. The tests then run Lua queries, flatten the returned
 * tables to comma-separated type IDs and compare them with IDs looked up by name. Results are
 * ordered by type name and not by ID, so expected names are listed alphabetically.
 */
#include <string>
#include <vector>

#include "scriptdata/ECSRegistry.h"
#include "scripting/bridges/EntityBridgesFixture.h"
#include "support/LogCapture.h"

namespace {

// Entity type IDs follow the order of the file (Zombie 0, Arrow 1, Rock 2, Marker 3); their
// names order them Arrow, Marker, Rock, Zombie. "Ghost" comes from a second file.
const char* SCHEMA = R"({
    "components": [
        {"name": "Position", "fields": [{"name": "x", "type": "Int32"}]},
        {"name": "Velocity", "fields": [{"name": "dx", "type": "Int32"}]},
        {"name": "Health", "fields": [{"name": "hp", "type": "Int32"}]},
        {"name": "Tag", "fields": [{"name": "t", "type": "Bool"}]}],
    "entities": [
        {"name": "Zombie", "components": ["Position", "Velocity", "Health"]},
        {"name": "Arrow", "components": ["Velocity", "Position"]},
        {"name": "Rock", "components": ["Position"]},
        {"name": "Marker", "components": ["Tag"]}]
})";
// Ghost uses a component of the first schema, so units has to be registered before this one.
const char* GHOSTS = R"({"entities": [{"name": "Ghost", "components": ["Position"]}]})";

class EntityBridgeTest : public bridgetest::EntityBridgesTest {
protected:
    EntityBridgeTest() {
        registerSchema("units", SCHEMA);
        registerSchema("ghosts", GHOSTS);
    }

    // The type IDs of the named types, comma-separated, as the query answers them.
    std::string ids(const std::vector<std::string>& names) const {
        // The order of the names is kept: Arrow and Zombie give "1,0", although 0 is the smaller
        // ID.
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : ",") + std::to_string(type(name));
        return text;
    }
    // Runs a type query on a Lua expression; the result table's values, comma-separated, or
    // "(not a list)" when the table has other keys or values that are not numbers.
    std::string query(const std::string& function, const std::string& names) const {
        // For a proper list the number of pairs equals the length, so an extra key such as a name
        // or a gap makes the two differ. An empty result is an empty string, which equals ids({}).
        return eval("local t = bridge.ecs." + function + "(" + names +
                    ")\n"
                    "local count = 0\n"
                    "for k, v in pairs(t) do\n"
                    "  if type(v) ~= 'number' then return '(not a list)' end\n"
                    "  count = count + 1\n"
                    "end\n"
                    "if count ~= #t then return '(not a list)' end\n"
                    "return table.concat(t, ',')");
    }

    testsupport::LogCapture log{{"EntityBridge"}, testsupport::LogCapture::LoggersLevel};
};

struct QueryCase {
    const char* names;
    std::vector<std::string> types;
    int nonStrings;          // warnings for skipped values
    const char* unresolved;  // the name of the one warning for an unknown component
};

TEST_F(EntityBridgeTest, TypeQuery) {
    const std::vector<std::string> everyActive = {"Arrow", "Ghost", "Marker", "Rock", "Zombie"};
    // Values count whatever their key, and repeats change nothing. Values that are not strings are
    // skipped with a warning each, so a table holding nothing else filters nothing and answers
    // every active type. An unknown component ends the query with an empty result: after Nope
    // there is no warning for Later or for 5.
    const QueryCase cases[] = {
        {"{}", everyActive, 0, nullptr},
        {"{1, true, {}}", everyActive, 3, nullptr},
        {"{'Position'}", {"Arrow", "Ghost", "Rock", "Zombie"}, 0, nullptr},
        {"{'Velocity', 'Position'}", {"Arrow", "Zombie"}, 0, nullptr},
        {"{'Position', 'Velocity', 'Position', 'Velocity'}", {"Arrow", "Zombie"}, 0, nullptr},
        {"{a = 'Health', [7] = 'Position', b = 2}", {"Zombie"}, 1, nullptr},
        {"{'Tag', 'Position'}", {}, 0, nullptr},
        {"{'Position', 'Nope', 'Later', 5}", {}, 0, "Nope"},
    };
    for (const QueryCase& c : cases) {
        EXPECT_EQ(query("getEntityTypesWithComponents", c.names), ids(c.types)) << c.names;
        std::string expected;
        for (int i = 0; i < c.nonStrings; ++i)
            expected += "warning|Non-string argument passed to 'getEntityTypesWithComponents'.\n";
        if (c.unresolved)
            expected += std::string("warning|Failed to resolve component '") + c.unresolved + "'.\n";
        EXPECT_EQ(log.take(), expected) << c.names;
    }
}

TEST_F(EntityBridgeTest, InactiveAndFreeTypeSlotsAreLeftOut) {
    // Unloading makes Ghost inactive while its definition is still in place, so the first two
    // queries test the active check. After the unregistering the slot itself is empty, and the
    // last query has to pass over it.
    store.loader.unload("ghosts");
    EXPECT_EQ(query("getEntityTypesWithComponents", "{}"), ids({"Arrow", "Marker", "Rock", "Zombie"}));
    EXPECT_EQ(query("getEntityTypesWithComponents", "{'Position'}"), ids({"Arrow", "Rock", "Zombie"}));
    // The ID is taken before the slot is freed, so that the assertion below is about Ghost's own
    // slot.
    std::uint32_t ghost = type("Ghost");
    store.manager.unregisterInactiveEntityTypes();
    ASSERT_FALSE(store.manager.hasEntityDefinition(ghost));
    EXPECT_EQ(query("getEntityTypesWithComponents", "{}"), ids({"Arrow", "Marker", "Rock", "Zombie"}));
}

TEST_F(EntityBridgeTest, NonTableArgumentRaises) {
    for (const char* argument : {"", "'Position'", "3"}) {
        // The comma is added just when there is an argument, so the empty entry calls the function
        // with none at all.
        std::string code = std::string("local ok, e = pcall(bridge.ecs.getEntityTypesWithComponents") +
                           (*argument ? ", " : "") + argument + ") return ok and 'ok' or e";
        EXPECT_NE(eval(code).find("bad argument #1 to 'getEntityTypesWithComponents' (table expected, got "),
                  std::string::npos)
            << argument;
    }
    EXPECT_NE(eval("local ok, e = pcall(bridge.ecs.getLiveEntityTypesWithComponents, 'x') return e")
                  .find("to 'getLiveEntityTypesWithComponents' (table expected, got string)"),
              std::string::npos);
}

TEST_F(EntityBridgeTest, LiveQueryAndResetAll) {
    spawn("Zombie");
    std::int64_t rock = spawn("Rock");
    spawn("Marker");
    // One Rock goes and another is spawned after it, so Rock still has a live entity and must be
    // listed once.
    store.manager.despawn(rock);
    spawn("Rock");
    // Arrow and Ghost also have a Position but no live entity, so they are missing here.
    EXPECT_EQ(query("getLiveEntityTypesWithComponents", "{'Position'}"), ids({"Rock", "Zombie"}));
    EXPECT_EQ(query("getLiveEntityTypesWithComponents", "{}"), ids({"Marker", "Rock", "Zombie"}));
    EXPECT_EQ(query("getLiveEntityTypesWithComponents", "{'Position', 'Nope'}"), "");

    run("bridge.ecs.resetAll()");
    EXPECT_EQ(query("getLiveEntityTypesWithComponents", "{'Position'}"), "");
    EXPECT_EQ(query("getLiveEntityTypesWithComponents", "{}"), "");
    // The reset removes entities and leaves the types registered, so the query over types answers
    // as before.
    EXPECT_EQ(query("getEntityTypesWithComponents", "{'Position'}"),
              ids({"Arrow", "Ghost", "Rock", "Zombie"}));
    // Four entities were spawned before the reset, yet the next one gets ID 1: the numbering
    // starts over.
    EXPECT_EQ(spawn("Arrow"), 1);
}

TEST_F(EntityBridgeTest, HandleNamesTheManagerAndSurvivesScriptResets) {
    int id = eval<int>("return bridge.ecs.getID()");
    EXPECT_EQ(id, entityBridge->getID());
    EXPECT_EQ(qorc::getECS(id), &store.manager);
    // This sets up the script state anew. The handle belongs to the bridge object, which lives on,
    // so scripts that kept the number can go on using it.
    host.init();
    EXPECT_EQ(eval<int>("return bridge.ecs.getID()"), id);

    int otherID = -1;
    {
        // The manager is declared first so that the bridge, which refers to it, is destroyed
        // before it. Leaving the block must withdraw the handle, so a stale number finds null and
        // not a dangling pointer.
        ecs::EntityManager otherManager;
        lua::EntityBridge other(otherManager);
        otherID = other.getID();
        EXPECT_NE(otherID, id);
        EXPECT_EQ(qorc::getECS(otherID), &otherManager);
    }
    EXPECT_EQ(qorc::getECS(otherID), nullptr);
    EXPECT_EQ(qorc::getECS(id), &store.manager);
}

TEST_F(EntityBridgeTest, DumpStorageLayout) {
    testsupport::LogCapture layout{{"ECSDebug"}, testsupport::LogCapture::LoggersLevel};
    run("bridge.ecs.dumpStorageLayout(" + std::to_string(type("Arrow")) + ")");
    std::string lines = layout.take();
    EXPECT_NE(lines.find("debug|Fields for Arrow:\n"), std::string::npos) << lines;
    // The text stops at the bracket so that the test does not depend on the storage position
    // printed after it.
    EXPECT_NE(lines.find("debug|Position.x : Int32 ["), std::string::npos) << lines;

    std::uint32_t ghost = type("Ghost");
    store.loader.unload("ghosts");
    store.manager.unregisterInactiveEntityTypes();
    // A freed slot, the ID just past it and the largest 32-bit value must all raise an error and
    // not reach into the type table.
    for (std::uint32_t bad : {ghost, ghost + 1, 0xFFFFFFFFu}) {
        std::string code = "local ok, e = pcall(bridge.ecs.dumpStorageLayout, " + std::to_string(bad) +
                           ") return ok and 'ok' or e";
        // rfind with position 0 matches at the start alone, so this tests how the message begins
        // and leaves its tail open.
        EXPECT_EQ(eval(code).rfind("Invalid entity list requested (ID = " + std::to_string(bad) + ")", 0), 0u)
            << bad;
    }
    EXPECT_EQ(layout.take(), "");
}

}  // namespace
