/*
 * Drives the lookup of the external asset folder against temporary home and work folders, with
 * fakes in place of Steam and the folder dialog. The locator under test is one shared instance, so
 * the fixture clears both fakes and loads empty settings before each test; a test then calls
 * configure() and installs its own fakes before it asks for a path. The sources of a folder
 * (settings, Steam install folder, library search, dialog) are tried one by one, and detect() as a
 * whole. Captured log lines show which step ran and why it gave up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "cfg/JSONConfig.h"
#include "game/AppTestSupport.h"
#include "shell/ExternalAssetPath.h"

namespace {

using game::testing::HomeTest;
using game::testing::LogCapture;
using game::testing::writeFile;
using Level = Logger::Level;

// Answers the install-folder query with a fixed count and text.
class FakeSteam : public qor::SteamAppInfo {
public:
    // The count is kept apart from the text, so a test can report a length that disagrees with
    // what was written to the buffer.
    FakeSteam(std::uint32_t answer, std::string folder) : answer(answer), folder(std::move(folder)) {}
    std::uint32_t getAppID() const override { return 480; }
    std::uint32_t getAppInstallDir(std::uint32_t appID, char* buffer, std::uint32_t size) const override {
        EXPECT_EQ(appID, 480u);
        EXPECT_EQ(size, 32768u);
        // No terminating zero is written, so the caller has only the returned count to go by. When
        // that count exceeds the text, the extra bytes are whatever the caller's buffer held
        // before.
        std::memcpy(buffer, folder.data(), std::min<std::size_t>(folder.size(), size));
        return answer;
    }

private:
    std::uint32_t answer;
    std::string folder;
};

// Hands out the prepared answers in turn and records where each dialog opened.
class FakePrompt : public qor::FolderPrompt {
public:
    explicit FakePrompt(std::vector<std::string> answers) : answers(std::move(answers)) {}
    std::string chooseFolder(const std::string& title, const std::string& startFolder) override {
        titles.push_back(title);
        starts.push_back(startFolder);
        // Once the answers run out, each further dialog returns the empty text, which counts as a
        // cancelled choice and so ends a retry loop.
        if (next >= answers.size()) return "";
        return answers[next++];
    }

    std::vector<std::string> answers;
    std::size_t next = 0;
    std::vector<std::string> titles;
    std::vector<std::string> starts;
};

class ExternalAssetPathTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        locator().setSteamAPI(nullptr);
        locator().setFolderPrompt(nullptr);
        // Replaces whatever settings the previous test left in the shared locator.
        configure(R"({})");
    }
    void TearDown() override {
        // The fakes are locals of the test bodies and the shared locator outlives them, so their
        // addresses must be dropped before another test uses it.
        locator().setSteamAPI(nullptr);
        locator().setFolderPrompt(nullptr);
    }

    static ExternalAssetPath& locator() { return ExternalAssetPath::getInstance(); }

    // Loads the settings below "qor.game.assets.external" into the locator.
    void configure(const std::string& externalMembers) {
        layer = std::make_shared<cfg::JSONConfig>();
        // The argument must be a whole JSON object with its own braces; the four closing braces
        // here match the four objects opened before it.
        layer->loadFromString(R"({"qor": {"game": {"assets": {"external": )" + externalMembers + "}}}}");
        config = std::make_unique<cfg::Config>();
        config->setConfigSource(layer);
        locator().initWithConfig(*config);
    }

    std::string folder(const std::string& relative) {
        // The relative path may climb out of the work folder: "../home/..." reaches the home
        // folder, which lies beside it.
        const std::string path = home().workFolder() + "/" + relative;
        std::filesystem::create_directories(path);
        return path;
    }

    std::shared_ptr<cfg::JSONConfig> layer;
    std::unique_ptr<cfg::Config> config;
};

// The empty path is refused without a log line, a missing folder with one. While no check file is
// configured, it is enough that the folder exists.
TEST_F(ExternalAssetPathTest, ValidityWithAndWithoutCheckFile) {
    const std::string plain = folder("plain"), game = folder("game");
    writeFile(game + "/data/check.xml", "<x/>");
    LogCapture log({"ExternalAssetPath"});
    EXPECT_FALSE(locator().checkValid(""));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(locator().checkValid(home().workFolder() + "/missing"));
    EXPECT_EQ(
        log.count(Level::info, "'" + home().workFolder() + "/missing' is not a valid external asset path"),
        1u);
    EXPECT_TRUE(locator().checkValid(plain));

    configure(R"({"checkFile": "data/check.xml"})");
    EXPECT_FALSE(locator().checkValid(plain));
    EXPECT_TRUE(locator().checkValid(game));
    // An existing file is no asset folder, not even the check file itself.
    EXPECT_FALSE(locator().checkValid(game + "/data/check.xml"));
}

TEST_F(ExternalAssetPathTest, ConfiguredFolderIsTakenUncheckedAndSaved) {
    configure(R"({"path": "/not/there"})");
    EXPECT_TRUE(locator().isValid());
    EXPECT_EQ(locator().getFolder(), "/not/there");
    auto written = std::make_shared<cfg::JSONConfig>();
    // The fresh, empty layer takes the place of the loaded one, so the path read back below can
    // only have come from saveToConfig().
    config->setConfigSource(written);
    locator().saveToConfig(*config);
    EXPECT_EQ(written->readValue("qor.game.assets.external.path").value, "/not/there");
}

// The cases sit at the limits of the 32768-byte buffer: 0 and 32769 are refused, while 32768 is
// accepted although the text fills just the start of the buffer.
TEST_F(ExternalAssetPathTest, SteamInstallFolderAnswers) {
    const std::string installed = folder("installed");
    struct Case {
        std::int64_t answer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, ""},
        {-1, ""},
        {32769, ""},
        {static_cast<std::int64_t>(installed.size()), installed},
        {static_cast<std::int64_t>(installed.size()) + 3, installed},  // trailing zero bytes dropped
        {32768, installed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The cast wraps -1 to 4294967295, a count far beyond the buffer.
        FakeSteam steam(static_cast<std::uint32_t>(c.answer), installed);
        locator().setSteamAPI(&steam);
        LogCapture log({"ExternalAssetPath"});
        EXPECT_EQ(locator().checkSteamAppInstallPath(), c.expected);
        if (c.expected.empty()) {
            EXPECT_EQ(log.count(Level::warning, "No Steam application installation directory for AppID 480"),
                      1u);
        } else {
            EXPECT_EQ(log.count(Level::info,
                                "Checking Steam application installation directory: '" + installed + "'"),
                      1u);
        }
    }
}

TEST_F(ExternalAssetPathTest, DetectionPrefersTheSteamInstallFolder) {
    const std::string installed = folder("installed");
    FakeSteam steam(static_cast<std::uint32_t>(installed.size()), installed);
    locator().setSteamAPI(&steam);
    // The dialog would offer an existing folder too, so the result shows the order of preference
    // and not a lack of choice.
    FakePrompt prompt({folder("picked")});
    locator().setFolderPrompt(&prompt);
    EXPECT_TRUE(locator().detect());
    EXPECT_EQ(locator().getFolder(), installed);
    EXPECT_TRUE(prompt.titles.empty());
}

TEST_F(ExternalAssetPathTest, LibrarySearchFindsTheGameInAListedLibrary) {
    configure(R"({"steamAppName": "Some Game", "checkFile": "game.dat"})");
    const std::string steamFolder = folder("home-steam");
    const std::string library = folder("library two");
    writeFile(library + "/steamapps/common/Some Game/game.dat", "x");
    folder("home-steam/steamapps/common/Some Game");  // present, but without the check file
    // The key "label" is not a number, so its path is not listed a second time. The lines end in
    // CR LF, and the CR must not end up in a path.
    writeFile(home().homeFolder() + "/.local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\r\n{\r\n\t\"0\"\t\t\"" + steamFolder + "\"\r\n\t\"1\"\t\t\"" + library +
                  "\"\r\n\t\"label\"\t\t\"" + library + "\"\r\n}\r\n");
    LogCapture log({"ExternalAssetPath"});
    const std::string steam = home().homeFolder() + "/.local/share/Steam";
    const std::string expected = library + "/steamapps/common/Some Game";
    EXPECT_EQ(locator().guessSteamAppPath(), expected);
    std::vector<std::string> infos;
    for (const auto& line : log.lines()) infos.push_back(line.text);
    const std::vector<std::string> wanted = {
        "Using Steam installation directory '" + steam + "'",
        "Found external library path '" + steamFolder + "'",
        "Found external library path '" + library + "'",
        "Checking library path '" + steam + "'",
        "'" + steam + "/steamapps/common/Some Game' is not a valid external asset path",
        "Checking library path '" + steamFolder + "'",
        "'" + steamFolder + "/steamapps/common/Some Game' is not a valid external asset path",
        "Checking library path '" + library + "'",
        "Found game directory '" + expected + "'",
    };
    // The whole log is compared in order: the list file is read first, then the Steam folder
    // itself is searched before the listed libraries, and the search ends at the first hit.
    EXPECT_EQ(infos, wanted);
}

TEST_F(ExternalAssetPathTest, SteamFolderCandidates) {
    configure(R"({"steamAppName": "G"})");
    LogCapture log({"ExternalAssetPath"});
    // The new variable hides the method of the same name even in its own initializer, hence
    // this->.
    const std::string home = this->home().homeFolder();
    EXPECT_EQ(locator().guessSteamAppPath(), "");
    EXPECT_EQ(log.count(Level::warning, "Invalid Steam installation directory '" + home + "/.steam/steam'"),
              1u);

    folder("../home/.local/share/Steam/steamapps/common/G");
    EXPECT_EQ(locator().guessSteamAppPath(), home + "/.local/share/Steam/steamapps/common/G");
    // Now both candidates exist, and ".steam/steam" wins over ".local/share/Steam". With no check
    // file set, the bare game folder is enough.
    folder("../home/.steam/steam/steamapps/common/G");
    EXPECT_EQ(locator().guessSteamAppPath(), home + "/.steam/steam/steamapps/common/G");

    configure(R"({})");
    log.clear();
    EXPECT_EQ(locator().guessSteamAppPath(), "");
    EXPECT_EQ(
        log.count(Level::info, "Skipping Steam application directory heuristic (no application name given)"),
        1u);
}

TEST_F(ExternalAssetPathTest, ManualChoice) {
    configure(R"({"prompt": "Where is the game?"})");
    const std::string invalid = home().workFolder() + "/nowhere", valid = folder("here");
    {
        FakePrompt cancel({});
        locator().setFolderPrompt(&cancel);
        EXPECT_EQ(locator().choosePathManually(), "");
        // A cancelled dialog is not opened again: one start folder is recorded.
        EXPECT_EQ(cancel.starts, std::vector<std::string>{home().workFolder()});
    }
    {
        FakePrompt retry({invalid, valid});
        locator().setFolderPrompt(&retry);
        EXPECT_EQ(locator().choosePathManually(), valid);
        // A rejected choice opens the dialog once more, starting at the folder that was just
        // refused.
        EXPECT_EQ(retry.starts, (std::vector<std::string>{home().workFolder(), invalid}));
        EXPECT_EQ(retry.titles, (std::vector<std::string>{"Where is the game?", "Where is the game?"}));
    }
    locator().setFolderPrompt(nullptr);
    EXPECT_EQ(locator().choosePathManually(), "");
}

// The headless server: no Steam, no dialog, so detection fails and says why.
TEST_F(ExternalAssetPathTest, DetectionWithoutSteamOrDialogFails) {
    // A configured path alone makes isValid() true without a check, so the false below shows that
    // a failed detection discards it.
    configure(R"({"path": "/configured"})");
    LogCapture log({"ExternalAssetPath"});
    EXPECT_FALSE(locator().detect());
    EXPECT_FALSE(locator().isValid());
    EXPECT_EQ(
        log.count(Level::warning, "Cannot check Steam application installation directory: API not loaded"),
        1u);
    EXPECT_EQ(
        log.count(Level::info, "Skipping Steam application directory heuristic (no application name given)"),
        1u);
}

}  // namespace
