/*
 * Checks the folder and file names that the path functions build from the APPDATA variable, and
 * the executable's location. Tests that depend on APPDATA set it through a ScopedEnv before the
 * first call, so the expected names follow from the test and not from the machine. Most cases
 * compare text alone; the package lookup needs a real temporary folder because its result depends
 * on which files exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cfg/Paths.h"
#include "foundation/Utilities.h"
#include "platform/ScopedEnv.h"
#include "platform/WatchTestHelpers.h"

TEST(Paths, Extensions) {
    paths::createPaths();
    EXPECT_EQ(paths::getPackageExtension(), ".gmp");
    EXPECT_EQ(paths::getContentExtension(), ".gmc");
    EXPECT_EQ(paths::getScriptExtension(), ".gms");
    EXPECT_EQ(paths::getConfigExtension(), ".gmn");
}

TEST(Paths, FoldersUnderAppData) {
    ScopedEnv appData("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    // The variable's text is kept as it is and the rest is joined with forward slashes, hence the
    // mixed separators.
    const std::string main = "C:\\Users\\u\\AppData\\Roaming/Hestrel/Glassmeadow";
    EXPECT_EQ(paths::getMainPath(), main);
    EXPECT_EQ(paths::getDefaultDataPath(), main);
    EXPECT_EQ(paths::getConfigPath(), main + "/config");
    EXPECT_EQ(paths::getConfigFileName("user"), main + "/config/user.gmn");
    EXPECT_EQ(paths::getConfigFileName(paths::Game), main + "/config/game.gmn");
    EXPECT_EQ(paths::getConfigFileName(paths::ModelEditor), main + "/config/modeleditor.gmn");
    // A number outside the enumeration still gives a usable name, with the number appended: 7
    // gives config7 and -1 gives config-1.
    EXPECT_EQ(paths::getConfigFileName(static_cast<paths::ConfigFile>(7)), main + "/config/config7.gmn");
    EXPECT_EQ(paths::getConfigFileName(static_cast<paths::ConfigFile>(-1)), main + "/config/config-1.gmn");
    EXPECT_EQ(paths::getAssetsFileName(true), main + "/assets.gmp");
    EXPECT_EQ(paths::getPluginPath(), main + "/plugins");
    EXPECT_EQ(paths::getPluginSourcePath(), main + "/dev");
    // Indexes 0 and 1 give the same folder here; 4 and -1 lie outside the list and give an empty
    // string.
    EXPECT_EQ(paths::getDataPath(0), main);
    EXPECT_EQ(paths::getDataPath(1), main);
    EXPECT_EQ(paths::getDataPath(3), ".");
    EXPECT_EQ(paths::getDataPath(4), "");
    EXPECT_EQ(paths::getDataPath(-1), "");
}

TEST(Paths, UnsetAppDataGivesNoPaths) {
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        // A null entry becomes nullopt, since a std::string must not be built from a null pointer;
        // the empty entry covers a variable that is set but blank.
        ScopedEnv appData("APPDATA", value ? std::optional<std::string>(value) : std::nullopt);
        EXPECT_EQ(paths::getMainPath(), "");
        EXPECT_EQ(paths::getConfigPath(), "");
        EXPECT_EQ(paths::getConfigFileName(paths::Game), "");
        EXPECT_EQ(paths::getAssetsFileName(true), "");
        EXPECT_EQ(paths::getAssetsFileName(false), "");
        EXPECT_EQ(paths::getPluginPath(), "");
    }
}

TEST(Paths, ExecutableFromKernel) {
    const std::string file = paths::getExecutableFileName();
    EXPECT_EQ(file, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(paths::getExecutablePath() + "/" + extractFileName(file), file);
    EXPECT_EQ(paths::getDataPath(2), paths::getExecutablePath());
}

TEST(Paths, AssetsPackageFoundInFirstDataPathHoldingIt) {
    WatchDir dir;
    ScopedEnv appData("APPDATA", dir.path());
    dir.makeFolder("Hestrel/Glassmeadow");
    // The folder alone is not enough: without the package in it the lookup returns an empty
    // string.
    EXPECT_EQ(paths::getAssetsFileName(false), "");
    dir.write("Hestrel/Glassmeadow/assets.gmp", "x");
    EXPECT_EQ(paths::getAssetsFileName(false), dir.path("Hestrel/Glassmeadow/assets.gmp"));
}
