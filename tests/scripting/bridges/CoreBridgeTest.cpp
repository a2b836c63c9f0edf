/*
 * Runs short Lua scripts against the core bridge and checks what reaches the loggers and the fake
 * game. Each log test attaches a capture to a named logger, lets the script log by level number
 * and name, then compares the drained text, a level|message line per logged call.
 */
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/CoreBridge.h"

namespace {

class CoreBridgeTest : public bridgetest::BridgeTest {
protected:
    CoreBridgeTest() { start({std::make_shared<lua::CoreBridge>(game)}); }
};

struct LogCase {
    const char* level;
    const char* expected;
};

TEST_F(CoreBridgeTest, LevelsChooseTheLineOrNothing) {
    // A new logger drops trace, so without this the rows for 0 and nil would come back empty.
    Logger("ScriptLog").getSpdLogger()->set_level(spdlog::level::trace);
    testsupport::LogCapture lines{{"ScriptLog"}, testsupport::LogCapture::LoggersLevel};
    // 2.5 comes out as 3, the text '4' counts as 4 and nil as 0; the numbers outside 0 to 5 log
    // nothing.
    const LogCase cases[] = {
        {"0", "trace|m\n"},
        {"1", "debug|m\n"},
        {"2", "info|m\n"},
        {"3", "warning|m\n"},
        {"4", "error|m\n"},
        {"5", "critical|m\n"},
        {"6", ""},
        {"-1", ""},
        {"100", ""},
        {"2.5", "warning|m\n"},
        {"'4'", "error|m\n"},
        {"nil", "trace|m\n"},
    };
    for (const LogCase& c : cases) {
        run(std::string("bridge.core.log(") + c.level + ", 'ScriptLog', 'm')");
        EXPECT_EQ(lines.take(), c.expected) << c.level;
    }
}

TEST_F(CoreBridgeTest, MessagesAndNamesAsGiven) {
    testsupport::LogCapture braces{{"Braces"}, testsupport::LogCapture::LoggersLevel};
    run("bridge.core.log(2, 'Braces', 'a {} b {0}')");
    EXPECT_EQ(braces.take(), "info|a {} b {0}\n");
    run("bridge.core.log(2, 'Braces')");
    EXPECT_EQ(braces.take(), "info|\n");
    testsupport::LogCapture numbered{{"12.5"}, testsupport::LogCapture::LoggersLevel};
    run("bridge.core.log(4, 12.5, 'x')");
    EXPECT_EQ(numbered.take(), "error|x\n");
}

TEST_F(CoreBridgeTest, TraceThroughANewLoggerIsDropped) {
    // This call brings up the logger before a capture names it; of the next two calls, just the
    // debug one gets through.
    run("bridge.core.log(0, 'FreshFromScript', 'hidden')");
    testsupport::LogCapture fresh{{"FreshFromScript"}, testsupport::LogCapture::LoggersLevel};
    run("bridge.core.log(0, 'FreshFromScript', 'hidden') bridge.core.log(1, 'FreshFromScript', 'shown')");
    EXPECT_EQ(fresh.take(), "debug|shown\n");
}

TEST_F(CoreBridgeTest, ExitAndShowErrorReachTheGame) {
    // The exit is a request to the game: the script runs on and returns its text.
    EXPECT_EQ(eval("bridge.core.exit(1, 2) return 'after'"), "after");
    EXPECT_EQ(game.exitRequests, 1);
    run("bridge.core.showError('') bridge.core.showError(7)");
    EXPECT_EQ(game.shownErrors, (std::vector<std::string>{"", "7"}));
}

}  // namespace
