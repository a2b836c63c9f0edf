/*
 * Exercises QORApplication from construction to destruction: how its configuration layers combine,
 * how ticks reload them, and what is saved at exit. The constructor reads the files and applies
 * the log settings, so tests write their files first and create the log capture before the
 * application when start-up messages matter. The destructor saves the user file, which is why many
 * tests close an inner block before reading that file back. A change of config.json triggers a
 * reload, which also reads the user file again.
 */
#include <gtest/gtest.h>

#include <SFML/System/Err.hpp>
#include <SFML/System/Sleep.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cfg/BytesRead.h"
#include "cfg/DataTypes.h"
#include "cfg/JSONConfig.h"
#include "foundation/Error.h"
#include "game/AppTestSupport.h"
#include "shell/QORApplication.h"

namespace {

using game::testing::HomeTest;
using game::testing::LogCapture;
using game::testing::readFile;
using game::testing::writeFile;
using Level = Logger::Level;

const std::string missingPrefix = "Missing configuration entry ";

std::string missing(const std::string& key) { return missingPrefix + "'" + key + "'"; }

// Ticks until the core has seen a change of "config.json" (bounded).
bool tickUntil(QORApplication& app, const std::function<bool()>& done) {
    // Up to 200 ticks with a 5 ms sleep after each give a change at least a second to be noticed.
    // Callers assert on the result, so a timeout is a failure and not a hang.
    for (int attempt = 0; attempt < 200; ++attempt) {
        app.tick();
        if (done()) return true;
        sf::sleep(sf::milliseconds(5));
    }
    return false;
}

// A missing key reads as "", the same as a key holding an empty text. Tests that need to tell them
// apart check the missing-entry warning as well.
std::string readString(QORApplication& app, const std::string& key) {
    return app.getConfig().getTransientValue<cfg::detail::StringKey>(key);
}

class ApplicationCoreTest : public HomeTest {};

// The main file says 60 and the user file 45, so reading 30 shows that the argument lies above
// both.
TEST_F(ApplicationCoreTest, CommandLineArgumentsSetTheTopLayer) {
    writeFile("config.json", R"({"qor": {"game": {"framerate": 60}}, "name": "main"})");
    writeFile(home().userFile(), R"({"qor": {"game": {"framerate": 45}}})");
    struct Case {
        std::string argument;
        std::string key;
        std::optional<std::string> expected;  // nothing: the key is missing everywhere
    };
    // The key starts right after "-c" and ends at the first "=", so "-cname=a=b" gives "a=b" and
    // "-chat=1" sets "hat". Without "=" nothing is set and the main file's "main" shows through.
    // "-cother=1" sets another key, leaving "hat" missing.
    const std::vector<Case> cases = {
        {"-cqor.game.framerate=30", "qor.game.framerate", "30"},
        {"-cname", "name", "main"},
        {"-cname=a=b", "name", "a=b"},
        {"-cname=", "name", ""},
        {"-chat=1", "hat", "1"},
        {"-cother=1", "hat", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        LogCapture log({"Config"});
        QORApplication app({"Glassmeadow", c.argument});
        EXPECT_EQ(readString(app, c.key), c.expected.value_or(""));
        // An empty value counts as present: "-cname=" reads as "" without a warning, while the
        // missing "hat" warns once.
        EXPECT_EQ(log.count(Level::warning, missing(c.key)), c.expected ? 0u : 1u);
    }
    // The argument's text "30" must also convert when read through a number key.
    QORApplication app({"Glassmeadow", "-cqor.game.framerate=30"});
    EXPECT_DOUBLE_EQ(app.getConfig().getTransientValue<cfg::detail::FloatKey>("qor.game.framerate"), 30.0);
}

TEST_F(ApplicationCoreTest, KeyTheJsonLayerRejectsLeavesTheConstructor) {
    // Here the key is ".x", and its rejection must reach the caller as an Error.
    EXPECT_THROW(QORApplication({"Glassmeadow", "-c.x=5"}), Error);
    // The program path counts like any other argument.
    QORApplication app({"-cfirst=yes"});
    EXPECT_EQ(readString(app, "first"), "yes");
}

TEST_F(ApplicationCoreTest, VerbosityGivesLoggingLevels) {
    writeFile("config.json", R"({"qor": {}})");
    // Verbosity is clamped at both ends: 6 and 100 give trace, 0 and -3 give off.
    const std::vector<std::pair<std::string, Level>> cases = {
        {"4", Level::info},    {"5", Level::debug}, {"6", Level::trace},
        {"100", Level::trace}, {"0", Level::off},   {"-3", Level::off},
    };
    for (const auto& [verbosity, level] : cases) {
        SCOPED_TRACE(verbosity);
        // No case expects critical, so a matching level afterwards must have been set by the
        // constructor.
        Logger::setConsoleLoggingLevel(Level::critical);
        Logger::setFileLoggingLevel(Level::critical);
        LogCapture log({"QORApplication"});
        QORApplication app({"Glassmeadow", "-cqor.game.debug.logging.console.verbosity=" + verbosity,
                            "-cqor.game.debug.logging.file.verbosity=" + verbosity});
        EXPECT_EQ(Logger::getConsoleLoggingLevel(), level);
        EXPECT_EQ(Logger::getFileLoggingLevel(), level);
        const std::string name = Logger::getLevelName(level);
        // The debug message is expected even when the new level is off, because the capture does
        // not depend on the console or file level.
        EXPECT_EQ(log.count(Level::debug, "Console logging level has been set to " + name), 1u);
        EXPECT_EQ(log.count(Level::debug, "File logging level has been set to " + name), 1u);
    }
}

TEST_F(ApplicationCoreTest, MissingKeyWarnsOncePerKeyAndReload) {
    writeFile("config.json", "{}");
    LogCapture log({"Config"});
    QORApplication app({"Glassmeadow"});
    const std::string flush = "qor.game.debug.logging.file.flushInterval";
    app.tick();
    app.tick();
    // Two ticks, one warning: a missing key is reported the first time and then remembered.
    EXPECT_EQ(log.count(Level::warning, missing(flush)), 1u);

    // Calls the missing-key handler directly. A "[type]" query gives an empty value but no
    // warning, even though the entry is missing.
    const cfg::Value none = app.getConfig().getMissingKeyFunction()("qor.game.assets.packages[type]");
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(log.startingWith(Level::warning, missing("qor.game.assets.packages[type]")).empty());

    writeFile("config.json", R"({"changed": true})");
    // The reload clears the memory of reported keys, so the same key warns again and the count
    // goes from 1 to 2.
    ASSERT_TRUE(tickUntil(app, [&] { return log.count(Level::warning, missing(flush)) == 2; }));
}

TEST_F(ApplicationCoreTest, HotReloadOfTheBuiltInFile) {
    writeFile("config.json",
              R"({"a": "one", "qor": {"game": {"debug": {"logging": {"console": {"verbosity": 3}}}}}})");
    writeFile(home().userFile(), R"({"u": "user-1"})");
    LogCapture log({"QORApplication", "Config"});
    QORApplication app({"Glassmeadow"});
    // The same key objects are used before and after the reload, so the cached reads below also
    // show that a reload refreshes cached values.
    const cfg::PrimitiveType<cfg::detail::StringKey, false> a("a"), u("u");
    cfg::Config& config = app.getConfig();
    ASSERT_EQ(config.getCachedValue(a), "one");
    ASSERT_EQ(config.getCachedValue(u), "user-1");

    std::vector<std::string> calls;
    // Records the console level at the time of the call, which shows whether the new log settings
    // were already in force.
    app.addConfigCallback([&] {
        calls.push_back(std::string("first ") + Logger::getLevelName(Logger::getConsoleLoggingLevel()));
    });
    app.addConfigCallback([&] { calls.push_back("second"); });

    // A user-file edit alone changes nothing.
    writeFile(home().userFile(), R"({"u": "user-2"})");
    for (int i = 0; i < 5; ++i) app.tick();
    EXPECT_EQ(config.getCachedValue(u), "user-1");
    EXPECT_TRUE(calls.empty());

    // A file that does not parse leaves the configuration in force as it is: one error line.
    const std::size_t warnings = log.startingWith(Level::warning, missingPrefix).size();
    writeFile("config.json", "{ malformed");
    const std::string parseError = "Error loading config file 'config.json': Error parsing JSON: ";
    ASSERT_TRUE(tickUntil(app, [&] { return log.startingWith(Level::error, parseError).size() == 1; }));
    // Further ticks must not try the same bad content again, so the error count stays at 1.
    for (int i = 0; i < 5; ++i) app.tick();
    EXPECT_EQ(log.startingWith(Level::error, parseError).size(), 1u);
    EXPECT_EQ(config.getCachedValue(a), "one");
    EXPECT_EQ(config.getCachedValue(u), "user-1");
    // Warning is the level for verbosity 3, set by the first config.json.
    EXPECT_EQ(Logger::getConsoleLoggingLevel(), Level::warning);
    EXPECT_EQ(log.startingWith(Level::warning, missingPrefix).size(), warnings);
    EXPECT_TRUE(calls.empty());

    writeFile("config.json",
              R"({"a": "two", "qor": {"game": {"debug": {"logging": {"console": {"verbosity": 5}}}}}})");
    ASSERT_TRUE(tickUntil(app, [&] { return !calls.empty(); }));
    EXPECT_EQ(config.getCachedValue(a), "two");
    // The earlier user-file edit arrives now, because this reload reads both files.
    EXPECT_EQ(config.getCachedValue(u), "user-2");
    // Callbacks run after updateConfig has applied the new log settings.
    EXPECT_EQ(calls, (std::vector<std::string>{"first debug", "second"}));
    // One for the malformed file and one for the good one; the user-file edit started no reload.
    EXPECT_EQ(log.count(Level::info, "Reloading application configuration..."), 2u);
}

// Settings written while the program runs outlive each reload, over what the user file holds,
// and are saved at exit.
TEST_F(ApplicationCoreTest, AReloadKeepsTheSettingsWrittenSinceStart) {
    writeFile("config.json", R"({"title": "first"})");
    writeFile(home().userFile(),
              R"({"probe": {"user": "saved-before", "other": "kept"}, "list": [1, 2, 3]})");
    {
        QORApplication app({"Glassmeadow"});
        cfg::Config& config = app.getConfig();
        // The setting is written twice, here and below straight through the config source. The
        // later write, "unsaved-2", must win.
        config.writeValue(cfg::PrimitiveType<cfg::detail::StringKey, false>("probe.user"), "unsaved");
        // Shortens the saved list from three elements to one before the first element is replaced.
        config.getConfigSource()->writeValue("list[length]", cfg::makeIntegerValue(1));
        config.getConfigSource()->writeValue("list[0]", cfg::makeStringValue("one"));
        config.getConfigSource()->writeValue("probe.user", cfg::makeStringValue("unsaved-2"));

        // Edits the file behind the running program's back, with values that clash with the writes
        // above and one, "probe.other", that does not.
        writeFile(home().userFile(), R"({"probe": {"user": "edited", "other": "edited"}, "list": [7, 8]})");
        // The user-file edit alone would go unnoticed; this change makes the reload happen.
        writeFile("config.json", R"({"title": "second"})");
        ASSERT_TRUE(tickUntil(app, [&] { return readString(app, "title") == "second"; }));
        EXPECT_EQ(readString(app, "probe.user"), "unsaved-2");
        EXPECT_EQ(readString(app, "probe.other"), "edited");
        EXPECT_EQ(readString(app, "list[0]"), "one");
        // The written length of 1 holds although the edited file has two elements.
        EXPECT_EQ(readString(app, "list[length]"), "1");
    }
    // The block's end has saved the file: the program's own writes are in it, together with the
    // outside edit it did not override.
    cfg::JSONConfig saved;
    saved.loadFromString(readFile(home().userFile()));
    EXPECT_EQ(saved.readValue("probe.user").value, "unsaved-2");
    EXPECT_EQ(saved.readValue("probe.other").value, "edited");
    EXPECT_EQ(saved.readValue("list[length]").value, "1");
}

// A number setting holding text or a truth value is told once per reload, naming the key.
TEST_F(ApplicationCoreTest, ANumberSettingThatIsNoNumberWarnsOnce) {
    // Two settings are of the wrong kind. The empty name and the numeric console verbosity are
    // there to show that they draw no warning.
    writeFile("config.json", R"({"qor": {"game": {"debug": {"logging": {"file": {"flushInterval": "fast",
        "verbosity": true, "name": ""}, "console": {"verbosity": 3}}}}}})");
    LogCapture log({"Config"});
    QORApplication app({"Glassmeadow"});
    for (int i = 0; i < 3; ++i) app.tick();
    EXPECT_EQ(
        log.count(Level::warning,
                  "Configuration entry 'qor.game.debug.logging.file.flushInterval' is not a number: 'fast'"),
        1u);
    EXPECT_EQ(
        log.count(Level::warning,
                  "Configuration entry 'qor.game.debug.logging.file.verbosity' is not a number: 'true'"),
        1u);
    // Exactly the two wrong settings are reported, and the three ticks do not repeat them.
    EXPECT_EQ(log.startingWith(Level::warning, "Configuration entry").size(), 2u);
}

// Something at the user file's place that cannot be read (here a symbolic link that loops) is
// reported at start and left as it is at exit.
TEST_F(ApplicationCoreTest, AUserFileThatIsALoopingLinkIsReportedAndKept) {
    writeFile("config.json", "{}");
    // The folder must exist before a link can be created in it.
    std::filesystem::create_directories(home().userFolder());
    // The target is relative and is the link's own name, so opening it loops back to itself and
    // fails.
    std::filesystem::create_symlink("userconfig.json", home().userFile());
    LogCapture log({"QORApplication"});
    {
        QORApplication app({"Glassmeadow"});
        // Gives the exit something to save, so that the link survives a real reason to write.
        app.getConfig().writeValue(cfg::PrimitiveType<cfg::detail::StringKey, false>("new"), "value");
    }
    EXPECT_EQ(log.count(Level::warning, "Cannot read user configuration file '" + home().userFile() +
                                            "': Failed to open " + home().userFile() +
                                            ": Too many levels of symbolic links"),
              1u);
    // is_symlink looks at the link itself and does not follow it, so it works on a loop.
    EXPECT_TRUE(std::filesystem::is_symlink(home().userFile()));
    EXPECT_EQ(std::filesystem::read_symlink(home().userFile()), "userconfig.json");
}

TEST_F(ApplicationCoreTest, LegacyFileIsSavedToTheUserFile) {
    writeFile("config.json", "{}");
    // With no user file present, the settings come from config.cfg instead.
    writeFile("config.cfg", R"({"legacy": {"value": "kept"}})");
    {
        QORApplication app({"Glassmeadow"});
        EXPECT_EQ(readString(app, "legacy.value"), "kept");
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(home().userFile()));
    cfg::JSONConfig saved;
    saved.loadFromString(readFile(home().userFile()));
    EXPECT_EQ(saved.readValue("legacy.value").value, "kept");
    // The old file is read but neither changed nor removed.
    EXPECT_EQ(readFile("config.cfg"), R"({"legacy": {"value": "kept"}})");
}

TEST_F(ApplicationCoreTest, WritesLandInTheUserFileOnly) {
    writeFile("config.json", R"({"a": "main"})");
    {
        // Three layers hold one key each: "a" the main file, "b" the command line, and "written"
        // the running program. Only the last may reach the user file.
        QORApplication app({"Glassmeadow", "-cb=line"});
        app.getConfig().writeValue(cfg::PrimitiveType<cfg::detail::StringKey, false>("written"), "yes");
    }
    cfg::JSONConfig saved;
    saved.loadFromString(readFile(home().userFile()));
    EXPECT_EQ(saved.readValue("written").value, "yes");
    EXPECT_TRUE(saved.readValue("a").isEmpty());
    EXPECT_TRUE(saved.readValue("b").isEmpty());
    EXPECT_EQ(readFile("config.json"), R"({"a": "main"})");
}

// A user file that cannot be parsed is neither lost nor overwritten.
TEST_F(ApplicationCoreTest, UnreadableUserFileIsKept) {
    writeFile("config.json", "{}");
    const std::string broken = "{\"kept\": \"settings\",,, \n";
    writeFile(home().userFile(), broken);
    LogCapture log({"QORApplication"});
    {
        QORApplication app({"Glassmeadow"});
        app.getConfig().writeValue(cfg::PrimitiveType<cfg::detail::StringKey, false>("new"), "value");
        const auto warnings = log.startingWith(
            Level::warning, "Cannot read user configuration file '" + home().userFile() + "': ");
        // An assertion, because the next check indexes the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Error parsing JSON"), std::string::npos);
        // The explicit save must refuse to replace the broken file, as must the save at the
        // block's end.
        app.saveConfig();
    }
    EXPECT_EQ(readFile(home().userFile()), broken);
    // One refusal from saveConfig and one from the destructor. The load warning starts with
    // "Cannot read" and is not counted.
    EXPECT_EQ(log.startingWith(Level::warning, "User configuration file '" + home().userFile()).size(), 2u);
    // A broken user file must not be taken for an absent one, which would be announced with this
    // info message.
    EXPECT_TRUE(log.startingWith(Level::info, "Config file").empty());

    // Once a reload reads the repaired file, saving works again.
    QORApplication app({"Glassmeadow"});
    // The application above started with the broken file, so it refuses to save until a reload
    // succeeds.
    writeFile(home().userFile(), R"({"kept": "settings"})");
    writeFile("config.json", R"({"touched": 1})");
    ASSERT_TRUE(tickUntil(app, [&] { return readString(app, "kept") == "settings"; }));
    app.getConfig().writeValue(cfg::PrimitiveType<cfg::detail::StringKey, false>("new"), "value");
    app.saveConfig();
    cfg::JSONConfig saved;
    saved.loadFromString(readFile(home().userFile()));
    EXPECT_EQ(saved.readValue("new").value, "value");
    EXPECT_EQ(saved.readValue("kept").value, "settings");
}

// Sparse files of 2 GiB: a settings file past 16 MiB is refused unread, named with its size.
// The main file's settings are then missing; the user file stays as it is.
TEST_F(ApplicationCoreTest, SettingsFilesPastTheLimitAreRefusedUnread) {
    // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. The result is
    // 2147483648 bytes.
    const std::uintmax_t huge = std::uintmax_t{2} << 30;
    for (const std::string& file : {std::string("config.json"), home().userFile()}) {
        // Starts with valid JSON, so a reader that took just the beginning would find the title
        // "padded". The empty title below rules that out.
        writeFile(file, R"({"qor": {"game": {"title": "padded"}}})");
        std::filesystem::resize_file(file, huge);
    }
    LogCapture log({"QORApplication"});
    // The counter is cumulative, so the test compares a difference.
    const std::uint64_t before = cfgtest::bytesReadSoFar();
    {
        QORApplication app({"Glassmeadow"});
        // Less than 1 MiB (1048576 bytes) may be read for both files together.
        EXPECT_LT(cfgtest::bytesReadSoFar() - before, 1u << 20);
        EXPECT_FALSE(app.isMainConfigLoaded());
        EXPECT_EQ(readString(app, "qor.game.title"), "");
    }
    EXPECT_EQ(log.count(Level::error,
                        "Error loading config file 'config.json': Failed to read config.json: "
                        "larger than 16777216 bytes (2147483648 bytes)"),
              1u);
    EXPECT_EQ(log.count(Level::warning, "Cannot read user configuration file '" + home().userFile() +
                                            "': Failed to read " + home().userFile() +
                                            ": larger than 16777216 bytes (2147483648 bytes)"),
              1u);
    // Unchanged after the destructor, so the save at exit left the refused file alone.
    EXPECT_EQ(std::filesystem::file_size(home().userFile()), huge);
}

// The dedicated server needs the "qor" object of the main file.
TEST_F(ApplicationCoreTest, ProgramSettingsAreTheQorObjectOfTheMainFile) {
    // Valid JSON is not enough: "qor" must be an object directly inside the top-level object, so a
    // number or an enclosing array fails.
    const std::pair<std::string, bool> cases[] = {{R"({"qor": {}})", true},
                                                  {R"({"qor": 1})", false},
                                                  {"[{\"qor\": {}}]", false},
                                                  {R"({"x": {}})", false}};
    for (const auto& [text, expected] : cases) {
        writeFile("config.json", text);
        writeFile(home().userFile(), R"({"qor": {}})");
        // The user file and this argument both supply "qor" settings, which must not count for the
        // main file.
        QORApplication app({"Glassmeadow", "-cqor.game.title=x"});
        EXPECT_TRUE(app.isMainConfigLoaded()) << text;
        EXPECT_EQ(app.hasProgramSettings(), expected) << text;
    }
}

TEST_F(ApplicationCoreTest, UnreadableLegacyFileIsReplacedOnSave) {
    writeFile("config.json", "{}");
    // Unlike a broken user file, a broken old file blocks nothing: the program treats the user
    // file as absent and creates it at exit.
    writeFile("config.cfg", "not json");
    LogCapture log({"QORApplication"});
    { QORApplication app({"Glassmeadow"}); }
    EXPECT_EQ(log.count(Level::info, "Config file '" + home().userFile() +
                                         "' does not exist; it will be created upon closing"),
              1u);
    cfg::JSONConfig saved;
    // Even with no settings to keep, the saved file must be valid JSON.
    EXPECT_NO_THROW(saved.loadFromString(readFile(home().userFile())));
    EXPECT_EQ(readFile("config.cfg"), "not json");
}

TEST_F(ApplicationCoreTest, FailedSaveIsReportedAndLeavesNoTemporaryFile) {
    writeFile("config.json", "{}");
    // A folder stands where the user file belongs, so the save at exit cannot put a file there.
    std::filesystem::create_directories(home().userFile());
    LogCapture log({"QORApplication"});
    { QORApplication app({"Glassmeadow"}); }
    EXPECT_EQ(log.count(Level::error, "Failed to save user configuration to '" + home().userFile() + "'"),
              1u);
    // Lists the whole folder, so a leftover from the failed save would appear as a second name.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home().userFolder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"userconfig.json"});
    EXPECT_TRUE(std::filesystem::is_directory(home().userFile()));
}

TEST_F(ApplicationCoreTest, LogFileThatCannotBeOpenedKeepsTheOldOne) {
    writeFile("config.json", R"({"qor": {}})");
    const std::string good = home().workFolder() + "/good.log";
    // The path runs through "plain-file", which is a regular file, so nothing can be opened below
    // it.
    const std::string bad = home().workFolder() + "/plain-file/app.log";
    writeFile("plain-file", "a file, not a folder");
    LogCapture log({"QORApplication"});
    {
        // The log file belongs to the process and not to the application object, so it stays in
        // use after this block.
        QORApplication first({"Glassmeadow", "-cqor.game.debug.logging.file.name=" + good});
        EXPECT_EQ(Logger::getLogFileName(), good);
    }
    QORApplication second({"Glassmeadow", "-cqor.game.debug.logging.file.name=" + bad});
    EXPECT_EQ(Logger::getLogFileName(), good);
    EXPECT_EQ(log.startingWith(Level::error, "Cannot open log file '" + bad + "': ").size(), 1u);
}

TEST_F(ApplicationCoreTest, SfmlErrorLinesGoToTheLog) {
    writeFile("config.json", "{}");
    // The application comes first because its construction sends SFML's error stream to the log.
    QORApplication app({"Glassmeadow"});
    LogCapture log({"SFML"});
    sf::err() << "Failed to load image" << std::endl;
    // Has no newline, so it is held back and the error count stays at 1 until the rest of the line
    // arrives.
    sf::err() << "first part, ";
    EXPECT_EQ(log.countLevel(Level::error), 1u);
    sf::err() << "second part\n";
    const auto lines = log.lines();
    // Each error is followed by a stack trace at debug level, so two errors make four entries.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Failed to load image");
    EXPECT_EQ(lines[0].level, Level::error);
    EXPECT_EQ(lines[1].text, "Stack trace:\n");
    EXPECT_EQ(lines[1].level, Level::debug);
    EXPECT_EQ(lines[2].text, "first part, second part");
}

}  // namespace
