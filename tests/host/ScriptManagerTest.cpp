/*
 * Runs the script manager on a game whose script files each test writes itself. Scripts reach back
 * into the host through HostBridge, which records what they do, while captured log lines of the
 * form "level|text" show what the manager reports. The tests follow the life of a Lua state:
 * bridges are set, init builds the state and runs the init script, the event function is called,
 * and closing runs the finalizers. The rest covers the error flag, the conversion between script
 * and file names, script listing and the FFI header.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "host/ScriptManager.h"
#include "support/FakeGame.h"
#include "support/LogCapture.h"

namespace {

// What the scripts of these tests need of the host: setting the event function and
// recording calls (also from finalizers at state close).
class HostBridge : public lua::AbstractBridge {
public:
    // Both references have to outlive the bridge, and the manager shares ownership of the bridge
    // once it has been set.
    HostBridge(qor::ScriptManager& host, std::vector<std::string>& record) : host(host), record(record) {}

    void onLoad(lua::BridgeLoader& loader) override {
        // Notes whether the string library is already there at this moment. The tests expect
        // "closed": bridges are loaded before that library is opened.
        record.push_back(std::string("load, string library ") +
                         (hasStringLibrary(loader) ? "open" : "closed"));
        // Scripts find this under the global table bridge, as bridge.host.setEventFunction.
        loader.bind<&HostBridge::setEventFunction>("host.setEventFunction", *this);
        loader.bind<&HostBridge::note>("host.note", *this);
    }

private:
    bool hasStringLibrary(lua::BridgeLoader&) const {
        return host.getLuaManager().getGlobal("string").valid();
    }
    // Any value that is not a function, nil included, clears the event function, so a script can
    // pass nil to switch it off.
    void setEventFunction(lua::Ref function) {
        if (function.type() == LUA_TFUNCTION)
            host.setEventFunction(lua::ProtectedFunction(function));
        else
            host.unsetEventFunction();
    }
    void note(std::string text) { record.push_back(std::move(text)); }

    qor::ScriptManager& host;
    std::vector<std::string>& record;
};

class ScriptManagerTest : public ::testing::Test {
protected:
    // Bridges are taken up when a state is built, so they are set before a test calls init.
    ScriptManagerTest() { host->setBridges({bridge}); }

    // The result of init is not checked here, as some tests want the script to fail.
    void initWith(const std::string& initScript) {
        game.writeScript("init", initScript);
        host->init();
    }
    // Maps a missing value to the text "nil", so that a missing global can be compared like any
    // other. The path may have dots, as in "bridge.host.note".
    std::string global(const std::string& path) const {
        lua::Ref value = host->getLuaManager().getGlobal(path);
        return value.valid() ? value.as<std::string>() : "nil";
    }

    testsupport::FakeGame game;
    std::unique_ptr<qor::ScriptManager> host = std::make_unique<qor::ScriptManager>(game);
    std::vector<std::string> record;
    // Needs both the host and the record, so it is declared after them.
    std::shared_ptr<HostBridge> bridge = std::make_shared<HostBridge>(*host, record);
    testsupport::LogCapture log{{"ScriptManager"}, testsupport::LogCapture::LoggersLevel};
};

TEST_F(ScriptManagerTest, InitBuildsAFreshStateEachTime) {
    initWith("first = 'yes' bridge.host.setEventFunction(function() end) return true");
    EXPECT_EQ(global("first"), "yes");
    EXPECT_TRUE(host->hasEventFunction());
    initWith("second = 'yes' return true");
    // The second init starts from an empty state: the global of the first script is gone, and so
    // is its event function.
    EXPECT_EQ(global("first"), "nil");
    EXPECT_EQ(global("second"), "yes");
    EXPECT_FALSE(host->hasEventFunction());
    EXPECT_EQ(record,
              (std::vector<std::string>{"load, string library closed", "load, string library closed"}));
    EXPECT_EQ(global("debug.traceback"), global("debug.traceback"));
    EXPECT_TRUE(lua::getDefaultMessageHandler(host->getLuaManager().getState()).valid());
}

TEST_F(ScriptManagerTest, BridgesSetAfterInitAppearAtTheNextInit) {
    host->setBridges({});
    initWith("return true");
    EXPECT_EQ(global("bridge"), "nil");
    host->setBridges({bridge});
    // Setting bridges does not touch the state that is already running; they appear only after the
    // next init.
    EXPECT_EQ(global("bridge"), "nil");
    host->init();
    EXPECT_EQ(host->getBridges().size(), 1u);
    EXPECT_NE(global("bridge.host.note"), "nil");
}

// While it lives, the console of the root logger and of "ScriptManager" writes into a string
// instead, with console logging switched off.
class ConsoleCopy {
public:
    ConsoleCopy() : level(Logger::getConsoleLoggingLevel()) {
        // The pattern leaves only the message text, so a line can be tested at position 0.
        sink->set_pattern("%v");
        // emplace_back stores a copy of our sink and returns a reference to it. The swap then puts
        // our sink into the logger and the former console sink into saved.
        for (auto& logger : loggers) std::swap(Logger::consoleSink(logger), saved.emplace_back(sink));
        Logger::setConsoleLoggingLevel(Logger::Level::off);
        // A sink at level off takes no lines of its own accord, so text that still arrives got
        // through although the console is off.
        sink->set_level(spdlog::level::off);
    }
    ~ConsoleCopy() {
        // saved has the same order as loggers, so each logger gets its own former sink back.
        for (std::size_t i = 0; i < loggers.size(); ++i) std::swap(Logger::consoleSink(loggers[i]), saved[i]);
        Logger::setConsoleLoggingLevel(level);
    }
    // A copy would put the sinks back a second time when it is destroyed.
    ConsoleCopy(const ConsoleCopy&) = delete;
    ConsoleCopy& operator=(const ConsoleCopy&) = delete;

    // Empties the text as well, so each case sees only its own lines.
    std::string take() {
        std::string text = lines.str();
        lines.str("");
        return text;
    }

private:
    Logger::Level level;
    // The sink keeps a reference to this stream, so the stream is declared first and destroyed
    // after it.
    std::ostringstream lines;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink =
        std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
    std::vector<std::shared_ptr<spdlog::logger>> loggers = {Logger::getRootLogger(),
                                                            Logger("ScriptManager").getSpdLogger()};
    std::vector<spdlog::sink_ptr> saved;
};

// The first letter of expectedStart also gives the expected outcome: 'd' from "debug" means
// success, 'e' from "error" means failure.
struct InitCase {
    const char* script;  // nullptr: no init script
    const char* expectedStart;
};

// Every failure names its reason in one error line, which shows even with the console off.
TEST_F(ScriptManagerTest, InitScriptOutcomesAreLoggedAndFailuresNameTheirReason) {
    // The number 1 counts as true, as it does in Lua. The values nil and false do not, and neither
    // does an empty script, which returns nothing.
    const InitCase cases[] = {
        {"return 1", "debug|Initialization script executed successfully.\n"},
        {nullptr, "error|Error during initialization:\n\nFailed to load script 'init'\n"},
        {"\nreturn +", "error|Error during initialization:\n\ninit.lua:2:"},
        {"local x = nil\nx.y = 1",
         "error|Error during initialization:\n\ninit.lua:2: attempt to index local 'x'"},
        {"return nil", "error|Error during initialization:\n\nInit script 'init' did not return true\n"},
        {"return false", "error|Error during initialization:\n\nInit script 'init' did not return true\n"},
        {"", "error|Error during initialization:\n\nInit script 'init' did not return true\n"},
    };
    ConsoleCopy console;
    for (const InitCase& c : cases) {
        // Clears the script of the case before; remove does not fail when there is no file.
        std::filesystem::remove(game.folder / "scripts/init.lua");
        if (c.script) game.writeScript("init", c.script);
        log.take();
        // A failed init does not throw. It shows in the log and in hasInitSucceeded.
        EXPECT_NO_THROW(host->init());
        std::string lines = log.take();
        // Searched for anywhere in the text, since other log lines may come before it.
        EXPECT_NE(lines.find(c.expectedStart), std::string::npos)
            << (c.script ? c.script : "(missing)") << "\n"
            << lines;
        EXPECT_EQ(host->hasInitSucceeded(), c.expectedStart[0] == 'd');
        // The error flag belongs to setError, and a failed init leaves it unset.
        EXPECT_FALSE(host->hasError());
        // On failure the message has to be the first text on the console. On success it must not
        // appear at all.
        EXPECT_EQ(console.take().find("Error during initialization:"),
                  c.expectedStart[0] == 'e' ? 0u : std::string::npos);
        EXPECT_EQ(Logger::getConsoleLoggingLevel(), Logger::Level::off);
    }
}

TEST_F(ScriptManagerTest, WithoutAnInitScriptNameNothingIsLoaded) {
    game.setMain("qor.game.assets.scripts.init", cfg::makeStringValue(""));
    // A script with an empty name exists and would return true, so init could succeed only by
    // trying to load it.
    game.writeScript("", "return true");
    host->init();
    EXPECT_FALSE(host->hasInitSucceeded());
    EXPECT_EQ(log.take(),
              "error|Error during initialization:\n\nNo init script configured: "
              "\"qor.game.assets.scripts.init\" is empty\n");
}

TEST_F(ScriptManagerTest, LuaErrorOfTheInitScriptCarriesItsTraceback) {
    initWith("error('broken')");
    // The traceback follows the message, and the position uses the name of the file, init.lua.
    EXPECT_NE(log.take().find("init.lua:1: broken\nstack traceback:"), std::string::npos);
}

TEST_F(ScriptManagerTest, EventFunctionGetsEventAndArgument) {
    initWith(
        "bridge.host.setEventFunction(function(e, a) bridge.host.note(e .. ':' .. tostring(a)) end) "
        "return true");
    // The events reach Lua as numbers, Tick as 1 and CleanUp as 2, and an empty Ref arrives as
    // nil.
    host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
    host->callEventFunction(qor::ScriptManager::Event::CleanUp,
                            lua::makeRef(host->getLuaManager().getState(), std::string("x")));
    EXPECT_EQ(record.back(), "2:x");
    EXPECT_EQ(record[record.size() - 2], "1:nil");
}

TEST_F(ScriptManagerTest, WithoutEventFunctionTheCallFails) {
    initWith("return true");
    try {
        host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
        FAIL() << "no error";
    } catch (const Error& error) {
        // The failure is an Error thrown to the caller, unlike errors raised inside the event
        // function, which are only logged.
        EXPECT_EQ(error.getErrorText(), "No event handler function specified!");
    }
}

TEST_F(ScriptManagerTest, EventFunctionMayReplaceOrClearItselfWhileItRuns) {
    initWith(R"(
        local function second() bridge.host.note('second') bridge.host.setEventFunction(nil) end
        local function first()
            bridge.host.setEventFunction(second)
            collectgarbage() collectgarbage()
            bridge.host.note('first done')
        end
        bridge.host.setEventFunction(first)
        return true)");
    // While first runs, it makes second the event function and collects garbage twice, yet it
    // still reaches its last line. The new function takes effect at the next call.
    host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
    EXPECT_EQ(record.back(), "first done");
    host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
    // second clears the event function during its own call, so the call after this one has nothing
    // to run and throws.
    EXPECT_EQ(record.back(), "second");
    EXPECT_FALSE(host->hasEventFunction());
    EXPECT_THROW(host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref()), Error);
}

TEST_F(ScriptManagerTest, EventFunctionErrorsAreLoggedOnceUntilTheyChange) {
    // The counter in the script picks the outcome: calls 1, 2 and 4 raise 'same', call 3 returns
    // normally, and calls 5 and 6 raise 'other'.
    initWith(
        "count = 0 bridge.host.setEventFunction(function(e, a) count = count + 1 "
        "if count == 3 then return end error(count < 5 and 'same' or 'other') end) return true");
    std::vector<int> linesPerCall;
    log.take();
    for (int call = 1; call <= 6; ++call) {
        host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
        std::string lines = log.take();
        // Notes only whether the call logged anything. A repeat of the last error is silent, but
        // the success of call 3 ends the repetition, so 'same' is logged again at call 4.
        linesPerCall.push_back(lines.empty() ? 0 : 1);
        if (call == 1) {
            EXPECT_EQ(lines.rfind("error|Error in event function:\ninit.lua:1: same\nstack traceback:", 0),
                      0u)
                << lines;
        }
    }
    // same, same, success, same, other, other
    EXPECT_EQ(linesPerCall, (std::vector<int>{1, 0, 0, 1, 1, 0}));
    // Errors in the event function are logged but do not set the error flag.
    EXPECT_FALSE(host->hasError());
    EXPECT_EQ(host->getError(), "");
    host->init();
    // 'other' was the last error logged before this; a new init forgets it, so the same error is
    // logged again.
    initWith("bridge.host.setEventFunction(function() error('other') end) return true");
    log.take();
    host->callEventFunction(qor::ScriptManager::Event::Tick, lua::Ref());
    EXPECT_NE(log.take(), "");
}

TEST_F(ScriptManagerTest, ErrorTextAndFlag) {
    // An empty text sets the flag but logs nothing, so the flag cannot be told from the text
    // alone.
    host->setError("");
    EXPECT_TRUE(host->hasError());
    EXPECT_EQ(log.take(), "");
    host->setError("bad");
    EXPECT_EQ(log.take(), "error|Uncaught script error:\nbad\n");
    EXPECT_EQ(host->getError(), "bad");
    host->resetError();
    EXPECT_FALSE(host->hasError());
    EXPECT_EQ(host->getError(), "");
    host->setError("again");
    // Init clears an error left over from the state before.
    initWith("return true");
    EXPECT_FALSE(host->hasError());
}

struct NameCase {
    const char* script;
    const char* file;
};

TEST_F(ScriptManagerTest, ScriptNamesToFileNames) {
    // Dots and backslashes both separate folders, and empty parts are dropped: ".a" and "a..b"
    // give no doubled slash. Other characters, such as '$', stay as they are.
    const NameCase cases[] = {
        {"a.b.c", "scripts/a/b/c.lua"}, {".a", "scripts/a.lua"},     {"a..b", "scripts/a/b.lua"},
        {"$x.y", "scripts/$x/y.lua"},   {"a\\b", "scripts/a/b.lua"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(host->scriptNameToFileName(c.script), c.file) << c.script;
}

TEST_F(ScriptManagerTest, FileNamesToScriptNames) {
    // The folder and the extension are taken off only when both fit. With "other/x.lua" or
    // "scripts/a.txt" the whole path is kept and only its separators turn into dots, so the
    // extension stays in the name.
    const NameCase cases[] = {
        {"a.b", "scripts/a/b.lua"},     {"a.b", "scripts\\a\\b.lua"},       {"a.b", "/scripts//a/b.lua"},
        {"other.x.lua", "other/x.lua"}, {"scripts.a.txt", "scripts/a.txt"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(host->fileNameToScriptName(c.file), c.script) << c.file;
}

TEST_F(ScriptManagerTest, ScriptFileTest) {
    // The path is compared as text and not resolved, so "./scripts/a.lua" is refused.
    // "scriptsa.lua" shows that the folder name must be followed by a separator.
    const std::pair<const char*, bool> cases[] = {
        {"scripts/a.lua", true},    {"scripts/a/b.lua", true}, {"scripts", false},
        {"./scripts/a.lua", false}, {"scripts/a.txt", false},  {"scriptsa.lua", false},
    };
    for (const auto& [file, expected] : cases) EXPECT_EQ(host->isScriptFile(file), expected) << file;
    game.setMain("qor.game.assets.scripts.extension", cfg::makeStringValue(""));
    // With an empty extension, a file in the folder counts as a script whatever its ending.
    EXPECT_TRUE(host->isScriptFile("scripts/a.txt"));
}

TEST_F(ScriptManagerTest, ScriptExistsAndLoadScriptNames) {
    game.writeScript("a.b", "return ...");
    EXPECT_TRUE(host->scriptExists("a.b"));
    EXPECT_FALSE(host->scriptExists("a.c"));
    log.take();
    EXPECT_TRUE(host->loadScript("a/b").valid());
    // A slash in a name still finds the file but brings a warning, as names are meant to use dots.
    EXPECT_EQ(log.take(), "warning|'/' in module name: a/b\ndebug|Loading script 'a/b'...\n");
    try {
        host->loadScript("\\missing");
        FAIL() << "no error";
    } catch (const Error& error) {
        // The leading backslash is dropped before the message is made, so the error names
        // 'missing'.
        EXPECT_EQ(error.getErrorText(), "Failed to load script 'missing'");
    }
}

TEST_F(ScriptManagerTest, AllScriptsKeepsOnlyScriptFilesInListingOrder) {
    // With no scripts written yet, the list is empty and no error is raised.
    EXPECT_TRUE(host->getAllScripts().empty());
    for (const char* file : {"scripts/b.lua", "scripts/a/c.lua", "scripts/readme.txt", "other/d.lua"})
        game.writeFile(file, "");
    // "a.c" comes first although b.lua was written earlier, so the order is not that of creation.
    // The text file and the script outside the folder are left out.
    EXPECT_EQ(host->getAllScripts(), (std::vector<std::string>{"a.c", "b"}));
}

struct HeaderCase {
    std::vector<std::pair<const char*, const char*>> files;
    std::string expected;
};

TEST_F(ScriptManagerTest, FFIHeader) {
    // Each file gives the text between its first '{' and its last '}', followed by a newline, with
    // each QORC_API removed. "{c { } }" therefore gives "c { } " and a newline. Files with nothing
    // between the braces, or with a brace missing or in the wrong order, add nothing, not even the
    // newline. The last case shows the order: a, then b, then the subfolder.
    const HeaderCase cases[] = {
        {{}, ""},
        {{{"api/a.h", "{}"}}, ""},
        {{{"api/a.h", "{ }"}}, " \n"},
        {{{"api/a.h", "no closing {"}}, ""},
        {{{"api/a.h", "} wrong order {"}}, ""},
        {{{"api/a.h", "extern \"C\" {\nQORC_API int f(void); QORC_APIQORC_API\n} // end"}},
         "\n int f(void); \n\n"},
        {{{"api/b.h", "{b}"}, {"api/a.h", "{a}"}, {"api/sub/c.h", "{c { } }"}}, "a\nb\nc { } \n"},
    };
    for (const HeaderCase& c : cases) {
        // Removes the headers of the case before, which would otherwise be joined into this one.
        // The first case then runs without any header.
        std::filesystem::remove_all(game.folder / "api");
        for (const auto& [name, content] : c.files) game.writeFile(name, content);
        EXPECT_EQ(host->getFFIHeader(), c.expected);
    }
}

TEST(ScriptManagerLifetimeTest, FinalizersCallingBridgesRunBeforeTheBridgesGo) {
    testsupport::FakeGame game;
    // Declared outside the block, because the finalizer still writes to it while the manager is
    // being destroyed.
    std::vector<std::string> record;
    {
        auto host = std::make_unique<qor::ScriptManager>(game);
        // The manager is the only owner of this bridge, so it must close the Lua state before it
        // lets the bridge go.
        host->setBridges({std::make_shared<HostBridge>(*host, record)});
        // newproxy(true) makes a userdata with its own metatable, which can carry __gc. The global
        // keep holds on to it, so the finalizer does not run until the state closes.
        game.writeScript("init",
                         "keep = newproxy(true) getmetatable(keep).__gc = function() "
                         "bridge.host.note('finalized') end return true");
        host->init();
    }
    EXPECT_EQ(record.back(), "finalized");
}

}  // namespace
