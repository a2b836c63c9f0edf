/*
 * Tests bridge.script, through which Lua loads and lists scripts, sets the event function and gets
 * the FFI header. Scripts and settings are put into the fake game and asked for from Lua. The
 * event function is set from Lua but checked on the host, which the bridge was given.
 */
#include "foundation/Error.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/ScriptBridge.h"

namespace {

class ScriptBridgeTest : public bridgetest::BridgeTest {
protected:
    ScriptBridgeTest() { start({std::make_shared<lua::ScriptBridge>(host)}); }
};

TEST_F(ScriptBridgeTest, LoadReturnsAChunkOrTheFailureText) {
    game.writeScript("lib.twice", "ran = (ran or 0) + 1 return (...) * 2");
    game.writeScript("broken", "return +");
    // Loading only compiles: ran is still nil after two loads, and each load gives a chunk of its
    // own. Calling one with 21 then runs it and gives 42.
    EXPECT_EQ(eval("local a, b = bridge.script.load('lib.twice'), bridge.script.load('lib.twice') "
                   "return type(a) .. tostring(a ~= b) .. tostring(ran) .. a(21)"),
              "functiontruenil42");
    // On failure the text comes in place of the chunk, so callers have to check the type of the
    // result.
    EXPECT_EQ(eval("return bridge.script.load('nosuch')"), "Failed to load script 'nosuch'");
    std::string syntax = eval("return bridge.script.load('broken')");
    EXPECT_EQ(syntax.rfind("broken.lua:1:", 0), 0u) << syntax;
}

TEST_F(ScriptBridgeTest, SetEventFunctionKeepsOnlyFunctions) {
    // The second entry makes a call without an argument. The last is a table that can be called,
    // which still doesn't count as a function.
    const char* clearing[] = {"nil", "", "5", "{}", "setmetatable({}, {__call = function() end})"};
    for (const char* value : clearing) {
        // Set anew in each round, so that every value has something to clear.
        run("bridge.script.setEventFunction(function() end)");
        ASSERT_TRUE(host.hasEventFunction());
        run(std::string("bridge.script.setEventFunction(") + value + ")");
        EXPECT_FALSE(host.hasEventFunction()) << value;
    }
    run("bridge.script.setEventFunction(print)");
    EXPECT_TRUE(host.hasEventFunction());
    // Raises an error after storing its argument; the call below must not pass that error on to
    // C++.
    run("bridge.script.setEventFunction(function(e) seen = e error('x') end)");
    host.callEventFunction(qor::ScriptManager::Event::CleanUp, lua::Ref());
    EXPECT_EQ(eval<int>("return seen"), 2);
}

// Sets the event function from a finalizer, which runs while the state closes.
const char* const settingFinalizer =
    "keep = newproxy(true) getmetatable(keep).__gc = function() "
    "bridge.script.setEventFunction(function() end) end";

TEST_F(ScriptBridgeTest, FinalizersCannotSetTheEventFunctionWhileTheStateCloses) {
    gametest::LogLines log{"ScriptManager"};
    run(settingFinalizer);
    host.init();
    EXPECT_FALSE(host.hasEventFunction());
    // Calling without an event function throws, so callers have to ask hasEventFunction() first.
    EXPECT_THROW(host.callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref()), Error);
    EXPECT_NE(log.take().find("warning|Event function set while the script state closes: ignored"),
              std::string::npos);
    {
        // The other way a state closes: here the manager's destructor runs the finalizer at the
        // end of the block. The log was emptied above, so the line found afterwards comes from
        // this one.
        qor::ScriptManager closing(game);
        closing.setBridges({std::make_shared<lua::ScriptBridge>(closing)});
        closing.init();
        luatest::run(closing.getLuaManager().getState(), settingFinalizer);
    }
    EXPECT_NE(log.take().find("ignored"), std::string::npos);
}

TEST_F(ScriptBridgeTest, ListExistsAndFFIHeader) {
    game.setMain("qor.game.assets.scripts.path", cfg::makeStringValue("empty"));
    EXPECT_EQ(eval("local t = bridge.script.listScripts() return type(t) .. #t"), "table0");
    game.setMain("qor.game.assets.scripts.path", cfg::makeStringValue("scripts"));
    game.writeScript("b", "");
    game.writeScript("a.c", "");
    game.writeFile("scripts/notes.txt", "");
    // notes.txt is left out, and init comes from the fixture.
    EXPECT_EQ(eval("return table.concat(bridge.script.listScripts(), ',')"), "a.c,b,init");
    EXPECT_EQ(
        eval("return tostring(bridge.script.scriptExists('a.c')) .. tostring(bridge.script.scriptExists())"),
        "truefalse");
    // The braces and QORC_API are cut out, the spaces around them stay, and a line break is added.
    game.writeFile("api/x.h", "{ QORC_API int f(void); }");
    EXPECT_EQ(eval("return bridge.script.getFFIHeader()"), "  int f(void); \n");
}

}  // namespace
