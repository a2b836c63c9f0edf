/*
 * Checks how Lua scripts read and write configuration through a bridge over a fake game. Bridge
 * writes go to the user configuration, and reads ask the command line first, then the user and
 * then the main configuration. Values are held as text, so each getter converts on reading and a
 * key may be written as one type and read as another. The fake game records each read of a missing
 * key, which lets the tests tell an absent value from an empty one.
 */
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/ConfigBridge.h"

namespace {

class ConfigBridgeTest : public bridgetest::BridgeTest {
protected:
    // The base fixture and its game exist before this body runs, so the bridge can refer to the
    // game and Lua is ready when a test starts.
    ConfigBridgeTest() { start({std::make_shared<lua::ConfigBridge>(game)}); }
};

struct ConfigCase {
    const char* code;  // run with the bridge's table as local c
    const char* expected;
};

TEST_F(ConfigBridgeTest, WrittenValuesReadBack) {
    // Floats are written with at most six decimals, so 0.0000001 becomes 0.0. setInt rounds 2.5 to
    // 3 and wraps modulo 2^32, which turns 2^31 into -2147483648. getInt cuts "2.9" to 2 and
    // yields 0 for text without a number. setBool follows Lua, where 0 is true.
    const ConfigCase cases[] = {
        {"c.setFloat('k', 1.5) return c.getString('k')", "1.5"},
        {"c.setFloat('k', 2) return c.getString('k')", "2.0"},
        {"c.setFloat('k', 1/3) return c.getString('k')", "0.333333"},
        {"c.setFloat('k', 0.0000001) return c.getString('k') .. ' ' .. c.getFloat('k')", "0.0 0"},
        {"c.setInt('k', 2.5) return c.getString('k')", "3"},
        {"c.setInt('k', 2^32 + 7) return c.getString('k') .. ' ' .. c.getInt('k')", "7 7"},
        {"c.setInt('k', 2^31) return c.getString('k') .. ' ' .. c.getInt('k')", "-2147483648 -2147483648"},
        {"c.setString('k', '2.9') return c.getInt('k')", "2"},
        {"c.setString('k', '-7') return c.getInt('k')", "-7"},
        {"c.setString('k', '4294967297') return c.getInt('k')", "1"},
        {"c.setString('k', 'abc') return c.getInt('k') .. ' ' .. c.getFloat('k')", "0 0"},
        {"c.setBool('k', 0) return c.getString('k')", "true"},
        {"c.setBool('k', false) return c.getString('k')", "false"},
        {"c.setString('k', nil) return '[' .. c.getString('k') .. ']'", "[]"},
        {"c.setString('k', 12) return c.getString('k')", "12"},
    };
    for (const ConfigCase& c : cases)
        EXPECT_EQ(eval(std::string("local c = bridge.config ") + c.code), c.expected) << c.code;
    // An empty string counts as a stored value, so not even the nil case is reported as missing.
    EXPECT_TRUE(game.missingKeys.empty());
}

TEST_F(ConfigBridgeTest, BooleanTexts) {
    // "true" matches in lower case only, and numbers count as true unless they are 0.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"1", true},  {"-3", true},    {"false", false},
        {"", false},    {"0", false}, {"TRUE", false}, {"yes", false},
    };
    for (const auto& [text, expected] : cases) {
        run(std::string("bridge.config.setString('b', '") + text + "')");
        EXPECT_EQ(eval<bool>("return bridge.config.getBool('b')"), expected) << text;
    }
}

TEST_F(ConfigBridgeTest, LayersAnswerInOrder) {
    game.mainConfig->writeValue("k", cfg::makeStringValue("main"));
    EXPECT_EQ(eval("return bridge.config.getString('k')"), "main");
    run("bridge.config.setString('k', 'user')");
    EXPECT_EQ(eval("return bridge.config.getString('k')"), "user");
    EXPECT_EQ(game.userConfig->readValue("k").value, "user");
    // Removes the user value alone, so main's value shows through again.
    run("bridge.config.unset('k')");
    EXPECT_EQ(eval("return bridge.config.getString('k')"), "main");
    game.commandLineConfig->writeValue("k", cfg::makeStringValue("command line"));
    // The write goes to the user layer and succeeds, but the command line still answers first.
    run("bridge.config.setString('k', 'user')");
    EXPECT_EQ(eval("return bridge.config.getString('k')"), "command line");
}

TEST_F(ConfigBridgeTest, MissingKeysAreReportedOnEveryRead) {
    EXPECT_EQ(
        eval("local c = bridge.config return c.getString('none') .. c.getFloat('none') .. c.getInt('none') "
             ".. tostring(c.getBool('none'))"),
        "00false");
    run("bridge.config.setInt('gone', 1) bridge.config.unset('gone') bridge.config.getInt('gone')");
    // Each of the four getters reports its own miss without merging repeats, and a key that was
    // unset counts as missing again.
    EXPECT_EQ(game.missingKeys, (std::vector<std::string>{"none", "none", "none", "none", "gone"}));
}

TEST_F(ConfigBridgeTest, NonFiniteFloatReadsAsUnset) {
    game.mainConfig->writeValue("f", cfg::makeStringValue("1.5"));
    // Writing infinity does not leave the earlier 7 in place: the user value is gone and main's
    // 1.5 answers.
    run("bridge.config.setFloat('f', 7) bridge.config.setFloat('f', 1/0)");
    EXPECT_EQ(eval("return bridge.config.getString('f')"), "1.5");
    run("bridge.config.setFloat('f', 0/0)");
    EXPECT_EQ(eval("return bridge.config.getString('f')"), "1.5");
}

TEST_F(ConfigBridgeTest, TypedCachedKeySeesABridgeWrite) {
    static const cfg::PrimitiveType<cfg::detail::IntKey, false> cached("bridge.test.cached");
    game.mainConfig->writeValue("bridge.test.cached", cfg::makeIntegerValue(1));
    // This first read fills the cache. Without it the later reads could not show that a bridge
    // write or unset replaces a cached value.
    EXPECT_EQ(game.getConfig().getCachedValue(cached), 1);
    run("bridge.config.setInt('bridge.test.cached', 5)");
    EXPECT_EQ(game.getConfig().getCachedValue(cached), 5);
    run("bridge.config.unset('bridge.test.cached')");
    EXPECT_EQ(game.getConfig().getCachedValue(cached), 1);
}

TEST_F(ConfigBridgeTest, KeyWithAnEmptyPieceRaisesFromEveryFunction) {
    const char* calls[] = {"getString(k)", "getFloat(k)",       "getInt(k)",
                           "getBool(k)",   "setString(k, 'x')", "setFloat(k, 1)",
                           "setInt(k, 1)", "setBool(k, true)",  "unset(k)"};
    for (const char* call : calls) {
        // The script's own pcall turns the error into false, so the loop can go on to the next
        // function. The key 'a..b' has an empty piece between its dots.
        std::string code =
            std::string("local k = 'a..b' return pcall(function() bridge.config.") + call + " end)";
        EXPECT_FALSE(eval<bool>(code)) << call;
    }
}

}  // namespace
