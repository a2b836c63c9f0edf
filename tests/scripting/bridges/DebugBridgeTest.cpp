/*
 * Checks how the debug bridge turns a script name, a line and a configured command line into a run
 * of an external editor. The fixture writes small shell programs into a temporary folder and
 * points the setting at one that records its arguments in a file. A test then calls the bridge
 * from Lua, reads the recorded arguments back and compares the captured log. Reading either one
 * empties it, so each check sees just what happened since the last.
 */
#include <filesystem>
#include <fstream>

#include "res/DirectorySource.h"
#include "res/MemorySource.h"
#include "res/SourcePrefixer.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/DebugBridge.h"
#include "support/TempFolder.h"

namespace {

class DebugBridgeTest : public bridgetest::BridgeTest {
protected:
    DebugBridgeTest() {
        writeProgram(editor, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + output + "'\n");
        writeProgram(failing, "exit 3\n");
        game.writeFile("scripts/main.lua", "");
        start({std::make_shared<lua::DebugBridge>(game, host)});
        // The path is quoted for the bridge's own parsing of the pattern. The first {} takes the
        // script's file and the second the line number.
        setEditor(true, "'" + editor + "' \"{}\" {}");
    }

    static void writeProgram(const std::string& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        // A file written through a stream is not executable, and the programs are started directly
        // by path.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    void setEditor(bool enabled, const std::string& pattern) {
        game.setMain("qor.game.debug.openEditorOnError",
                     cfg::Value{cfg::Value::Bool, enabled ? "true" : "false"});
        game.setMain("qor.game.debug.editorCommandLine", cfg::makeStringValue(pattern));
    }
    // The editor's arguments, one per line; "(not run)" when it did not run.
    std::string editorArguments() {
        if (!std::filesystem::exists(output)) return "(not run)";
        std::ifstream in(output);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Removing the file makes the next read answer "(not run)" unless the editor ran again,
        // which the loops over several cases depend on.
        std::filesystem::remove(output);
        return text;
    }
    std::string pathOf(const std::string& name) const { return game.getResources().resolveToFileName(name); }

    // The folder must stay declared before the paths, since members are initialized in this order
    // and the paths are built from it.
    testsupport::TempFolder programs;
    std::string editor = programs / "editor";
    std::string failing = programs / "failing";
    std::string output = programs / "arguments.txt";
    testsupport::LogCapture log{{"DebugBridge"}, testsupport::LogCapture::LoggersLevel};
};

TEST_F(DebugBridgeTest, PathWithShellSyntaxArrivesAsOneArgument) {
    // The quote, the spaces and the $(...) would each change the command if a shell read the name
    // unquoted: it would split the argument or create a file called injected.
    std::string name = "scripts/it's a $(touch injected).lua";
    game.writeFile(name, "");
    run("bridge.debug.openScriptEditor(\"" + name + "\", 12)");
    EXPECT_EQ(editorArguments(), pathOf(name) + "\n12\n");
    // The file would appear in the working directory of whichever process ran the touch, so both
    // likely folders are checked.
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_FALSE(std::filesystem::exists(programs / "injected"));
    std::string lines = log.take();
    EXPECT_NE(lines.find("debug|Opening script editor for '" + name + "' with command line '"),
              std::string::npos)
        << lines;
    // In the logged command a single quote inside a quoted argument is written by closing the
    // quote, adding an escaped one and reopening: it's becomes 'it'\''s'. The last quote here
    // closes the log message's own quotation.
    EXPECT_NE(lines.find("/scripts/it'\\''s a $(touch injected).lua' '12''"), std::string::npos) << lines;
}

struct PatternCase {
    std::string pattern;
    const char* line;
    std::string expected;
};

TEST_F(DebugBridgeTest, PatternsAndLines) {
    std::string path = pathOf("scripts/main.lua");
    // {0} is the file and {1} the line, while plain {} takes them in turn. In the fourth row the
    // double quotes, the backslash and the empty quotes give "a b", "c d" and an empty argument,
    // and the omitted line becomes 0. In the last row the shell operators and $HOME arrive as
    // ordinary text.
    const PatternCase cases[] = {
        {"'" + editor + "' {1} {0}", "7", "7\n" + path + "\n"},
        {"'" + editor + "' --line={1} {0} {1}", "-3", "--line=-3\n" + path + "\n-3\n"},
        {"'" + editor + "' {}", "nil", path + "\n"},
        {"'" + editor + "' \"a b\" c\\ d '' {}:{}", "", "a b\nc d\n\n" + path + ":0\n"},
        {"'" + editor + "' | rm -rf x & $HOME", "1", "|\nrm\n-rf\nx\n&\n$HOME\n"},
    };
    for (const PatternCase& c : cases) {
        setEditor(true, c.pattern);
        // An empty entry leaves the argument out of the call altogether, whereas "nil" passes an
        // explicit nil.
        std::string line = *c.line ? std::string(", ") + c.line : "";
        run("bridge.debug.openScriptEditor('scripts/main.lua'" + line + ")");
        EXPECT_EQ(editorArguments(), c.expected) << c.pattern;
    }
}

TEST_F(DebugBridgeTest, RejectedPatternsRaiseAndRunNothing) {
    // An unclosed brace, a third {} when there are two values to fill in, and a quote without its
    // end.
    for (const char* pattern : {"{", "{} {} {}", "\"unterminated {}"}) {
        setEditor(true, std::string("'") + editor + "' " + pattern);
        EXPECT_FALSE(eval<bool>("return pcall(bridge.debug.openScriptEditor, 'scripts/main.lua', 1)"))
            << pattern;
        EXPECT_EQ(editorArguments(), "(not run)") << pattern;
    }
}

TEST_F(DebugBridgeTest, FailuresAreWarnings) {
    setEditor(true, "'" + failing + "' {}");
    run("bridge.debug.openScriptEditor('scripts/main.lua', 1)");
    EXPECT_NE(
        log.take().find("warning|Error code 3 returned when opening script editor for 'scripts/main.lua'"),
        std::string::npos);
    // A program that cannot be started is reported as -1, in the same warning as a nonzero exit
    // code.
    setEditor(true, "'" + (programs / "missing") + "' {}");
    run("bridge.debug.openScriptEditor('scripts/main.lua', 1)");
    EXPECT_NE(log.take().find("warning|Error code -1 returned"), std::string::npos);
    // A name leaving the resource folder resolves to nothing.
    run("bridge.debug.openScriptEditor('../none.lua', 1)");
    EXPECT_NE(log.take().find("warning|Attempt to open script editor on non-existent script '../none.lua'\n"),
              std::string::npos);
}

// The editor gets the file of the first source that holds the script, below the loose folder
// as in the application: mount points and packages in a nested aggregator.
TEST_F(DebugBridgeTest, EditorGetsTheFileTheNameResolvesTo) {
    testsupport::TempFolder mounted;
    std::filesystem::create_directories(mounted / "sub");
    std::ofstream(mounted / "sub/mod.lua") << "";
    auto assets = std::make_shared<res::SourceAggregator>();
    auto package = std::make_shared<res::testing::MemorySource>(
        std::map<std::string, std::string>{{"scripts/packed.lua", ""}, {"scripts/main.lua", ""}});
    assets->addSource(std::make_shared<res::SourcePrefixer>(
                          std::make_shared<res::DirectorySource>(mounted.path), "scripts/mount"),
                      0);
    assets->addSource(package, 1);
    game.getResources().addSource(assets, 1, "assets");
    struct Case {
        const char* name;
        std::string file;  // "" when the editor must not run
    };
    // main.lua is also in the memory package, but the loose file wins. packed.lua exists in memory
    // alone, so there is no file to hand to an editor and it is treated like a missing script.
    const Case cases[] = {
        {"scripts/main.lua", game.folder / "scripts/main.lua"},
        {"scripts/mount/sub/mod.lua", mounted / "sub/mod.lua"},
        {"scripts/nosuch.lua", ""},
        {"scripts/packed.lua", ""},
        {"../none.lua", ""},
    };
    for (const Case& c : cases) {
        run(std::string("bridge.debug.openScriptEditor('") + c.name + "', 4)");
        std::string lines = log.take();
        const std::string warning =
            std::string("warning|Attempt to open script editor on non-existent script '") + c.name + "'\n";
        EXPECT_EQ(editorArguments(), c.file.empty() ? "(not run)" : c.file + "\n4\n") << c.name;
        // Comparing the two conditions checks both directions: the warning appears for the rows
        // without a file and is absent from the others.
        EXPECT_EQ(lines.find(warning) != std::string::npos, c.file.empty()) << c.name << "\n" << lines;
    }
}

TEST_F(DebugBridgeTest, DisabledDoesNothing) {
    setEditor(false, "'" + editor + "' {}");
    // The second name does not exist, so the empty log also shows that the setting is tested
    // before the script is looked up.
    run("bridge.debug.openScriptEditor('scripts/main.lua', 1) bridge.debug.openScriptEditor('none', 1)");
    EXPECT_EQ(editorArguments(), "(not run)");
    EXPECT_EQ(log.take(), "");
}

TEST_F(DebugBridgeTest, WriteAndShowError) {
    // The braces must come out unchanged, which they would not if the message were used as a
    // format string.
    run("bridge.debug.write('a {} b') bridge.debug.showError('shown')");
    EXPECT_EQ(log.take(), "debug|a {} b\n");
    EXPECT_EQ(game.shownErrors, std::vector<std::string>{"shown"});
}

}  // namespace
