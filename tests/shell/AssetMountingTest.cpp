/*
 * Checks what loadAssets mounts and which source wins when several hold the same name. Loose files
 * take order 0, external mount points count up from 50 and packages from 100, and the lower order
 * is asked first. Tests write config.json, construct the application, then call loadAssets; before
 * that call there are no resources. Results are read either through the root, as the program
 * would, or from the aggregator below it to see each source and its order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "game/AppTestSupport.h"
#include "res/PackageHelpers.h"
#include "res/PackageSource.h"
#include "res/SourcePrefixer.h"
#include "shell/ExternalAssetPath.h"
#include "shell/QORApplication.h"

namespace {

using game::testing::HomeTest;
using game::testing::LogCapture;
using game::testing::writeFile;
using Level = Logger::Level;

// Nothing is escaped, so the text must not contain quotes or backslashes.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The items must be JSON already: {"1", "2"} gives [1, 2], and strings have to go through quoted
// first.
std::string jsonList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
    return text + "]";
}

std::string load(res::AbstractSource& source, const std::string& name) {
    std::vector<char> bytes;
    // The marker keeps a resource that is not found apart from one that is empty.
    if (!source.loadResource(name, bytes)) return "<none>";
    return std::string(bytes.begin(), bytes.end());
}

class AssetMountingTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The instance is shared by the whole process, so each test clears both ways of finding a
        // folder that an earlier test may have set.
        ExternalAssetPath::getInstance().setSteamAPI(nullptr);
        ExternalAssetPath::getInstance().setFolderPrompt(nullptr);
    }

    // config.json with the given members inside "qor.game.assets".
    void writeAssetConfig(const std::string& assetMembers) {
        // The four closing braces match the four opened here, so the members are passed without
        // braces of their own; an empty text gives an empty object.
        writeFile("config.json", R"({"qor": {"game": {"assets": {)" + assetMembers + "}}}}");
    }

    // The root holds a single source, labelled "", which in turn holds the mounted ones. Call it
    // after loadAssets, since the root is null until then.
    static std::shared_ptr<res::SourceAggregator> assets(QORApplication& app) {
        auto root = app.getResources();
        EXPECT_EQ(root->getSources().size(), 1u);
        return std::dynamic_pointer_cast<res::SourceAggregator>(root->lookUpSourceByLabel(""));
    }
};

TEST_F(AssetMountingTest, NothingBeforeLoadAssets) {
    writeAssetConfig("");
    QORApplication app({"Glassmeadow"});
    EXPECT_EQ(app.getResources(), nullptr);
}

TEST_F(AssetMountingTest, PackagesThatOpenTakeConsecutiveOrders) {
    res::testing::PackageBuilder first{{"one.txt", "1"}}, third{{"three.txt", "3"}};
    const std::string firstPath = first.build(), thirdPath = third.build();
    ASSERT_FALSE(firstPath.empty());
    // Seven bytes fail the length check. The 2000 bytes of the next file pass it and fail on their
    // content instead.
    writeFile("not-a-package.gmp", "GMP? no");
    writeFile("foreign.gmp", std::string(2000, 'x'));
    writeAssetConfig(R"("packages": )" +
                     jsonList({quoted(firstPath), quoted("missing.gmp"), quoted("not-a-package.gmp"),
                               quoted("foreign.gmp"), quoted(thirdPath)}));
    QORApplication app({"Glassmeadow"});
    // Packages are opened by loadAssets, so a capture created after the constructor misses none of
    // these messages.
    LogCapture log({"PackageSource"});
    app.loadAssets();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Package 'missing.gmp' cannot be opened: No such file or directory",
                               "Package 'not-a-package.gmp' cannot be opened: shorter than a package header "
                               "(7 of 1032 bytes)",
                               "Package 'foreign.gmp' cannot be opened: not a package file",
                           }));
    auto mounted = assets(app);
    const auto sources = mounted->getSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(mounted->getSourceOrder(*sources[0]), 100);
    // The third good package was fifth in the list but gets 101, not 104: entries that fail to
    // open use up no order.
    EXPECT_EQ(mounted->getSourceOrder(*sources[1]), 101);
    EXPECT_EQ(load(*sources[0], "one.txt"), "1");
    EXPECT_EQ(load(*sources[1], "three.txt"), "3");
    EXPECT_EQ(load(*app.getResources(), "three.txt"), "3");
}

TEST_F(AssetMountingTest, LooseFilesWinOverExternalFoldersOverPackages) {
    // Each name tests one step of the precedence: "shared.txt" is in all three places, "ext/a.lua"
    // in the external folder and the package, "only.txt" in the package alone.
    res::testing::PackageBuilder package{
        {"shared.txt", "package"}, {"ext/a.lua", "package"}, {"only.txt", "package"}};
    const std::string packagePath = package.build();
    writeFile("loose/shared.txt", "loose");
    const std::string external = home().workFolder() + "/game";
    writeFile(external + "/scripts/a.lua", "external");
    writeFile(external + "/scripts/shared.txt", "external");
    writeAssetConfig(R"("path": "loose", "packages": [)" + quoted(packagePath) + R"(],
        "external": {"required": true, "path": )" +
                     quoted(external) + R"(,
                     "mountPoints": [{"source": "scripts", "target": "ext"}, {"source": "scripts"}]})");
    QORApplication app({"Glassmeadow"});
    app.loadAssets();
    auto root = app.getResources();
    EXPECT_EQ(load(*root, "shared.txt"), "loose");
    // The prefix "ext" maps to the folder "scripts", so this reads scripts/a.lua.
    EXPECT_EQ(load(*root, "ext/a.lua"), "external");
    EXPECT_EQ(load(*root, "only.txt"), "package");
    EXPECT_EQ(load(*root, "a.lua"), "external");  // the second mount point has no prefix

    auto mounted = assets(app);
    std::vector<int> orders;
    for (const auto& source : mounted->getSources()) orders.push_back(mounted->getSourceOrder(*source));
    // Loose files, then two mount points at 50 plus their index, then the first package at 100.
    EXPECT_EQ(orders, (std::vector<int>{0, 50, 51, 100}));
}

TEST_F(AssetMountingTest, MountPointFiftySharesTheFirstPackageOrderAndStaysAhead) {
    res::testing::PackageBuilder package{{"50/x.txt", "package"}};
    const std::string packagePath = package.build();
    const std::string external = home().workFolder() + "/game";
    std::vector<std::string> points;
    // Indexes 0 to 50 make 51 mount points, and the last gets 50 + 50 = 100, the order of the
    // first package.
    for (int i = 0; i <= 50; ++i) {
        points.push_back(R"({"source": "m)" + std::to_string(i) + R"(", "target": ")" + std::to_string(i) +
                         "\"}");
    }
    // Of the 51 source folders just this one is created; the others are mounted all the same.
    writeFile(external + "/m50/x.txt", "mount point 50");
    writeAssetConfig(R"("packages": [)" + quoted(packagePath) +
                     R"(], "external": {"required": true, "path": )" + quoted(external) +
                     R"(, "mountPoints": )" + jsonList(points) + "}");
    QORApplication app({"Glassmeadow"});
    app.loadAssets();
    auto mounted = assets(app);
    const auto sources = mounted->getSources();
    // 51 mount points and one package.
    ASSERT_EQ(sources.size(), 52u);
    EXPECT_EQ(mounted->getSourceOrder(*sources[50]), 100);
    // The orders are equal, so the type of each source shows which of the two comes first.
    EXPECT_NE(std::dynamic_pointer_cast<res::SourcePrefixer>(sources[50]), nullptr);
    EXPECT_EQ(mounted->getSourceOrder(*sources[51]), 100);
    EXPECT_NE(std::dynamic_pointer_cast<res::PackageSource>(sources[51]), nullptr);
    // With equal orders, the source that was mounted earlier answers.
    EXPECT_EQ(load(*app.getResources(), "50/x.txt"), "mount point 50");
}

TEST_F(AssetMountingTest, ExternalAssetsNotRequiredReadNoMountPoints) {
    // The mount points are left out on purpose: looking them up would log a missing entry that
    // names them.
    writeAssetConfig(R"("external": {"required": false})");
    LogCapture log({"Config", "ExternalAssetPath"});
    QORApplication app({"Glassmeadow"});
    app.loadAssets();
    EXPECT_TRUE(assets(app)->getSources().empty());
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("mountPoints"), std::string::npos) << line.text;
        EXPECT_NE(line.logger, "ExternalAssetPath") << line.text;
    }
}

TEST_F(AssetMountingTest, MissingExternalFolderFailsTheLoad) {
    // Requires the external folder but gives no path, and SetUp has removed the other ways to find
    // one.
    writeAssetConfig(R"("path": "loose", "external": {"required": true})");
    writeFile("loose/a.txt", "a");
    QORApplication app({"Glassmeadow"});
    try {
        app.loadAssets();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(), "Invalid game directory specified");
    }
    // Loose files are mounted before the external folder is looked for, and the failure does not
    // take them away again.
    EXPECT_EQ(assets(app)->getSources().size(), 1u);  // only the directory assets
}

// A configured folder is used unchecked and copied into the user configuration.
TEST_F(AssetMountingTest, ConfiguredExternalFolderIsSavedToTheUserFile) {
    writeAssetConfig(R"("external": {"required": true, "path": "/no/such/folder"})");
    {
        QORApplication app({"Glassmeadow"});
        app.loadAssets();
        // No mount points are configured, so nothing is mounted, yet the absent folder raises no
        // error.
        EXPECT_EQ(assets(app)->getSources().size(), 0u);
    }
    cfg::JSONConfig saved;
    saved.loadFromString(game::testing::readFile(home().userFile()));
    EXPECT_EQ(saved.readValue("qor.game.assets.external.path").value, "/no/such/folder");
}

TEST_F(AssetMountingTest, MissingAssetFolderMountsNothingButTakesSettings) {
    // The delays are given in seconds: 0.5 becomes 500 ms.
    writeAssetConfig(R"("path": "absent", "autoReload": {"enabled": true,
        "delay": {"enabled": true, "interval": 0.5, "maximum": 2}})");
    QORApplication app({"Glassmeadow"});
    app.loadAssets();
    EXPECT_TRUE(assets(app)->getSources().empty());
    const auto settings = app.getCoalescenceSettings();
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.interval, sf::milliseconds(500));
    EXPECT_EQ(settings.maximum, sf::seconds(2));
}

TEST_F(AssetMountingTest, AbsurdReloadDelaysSaturate) {
    // Seconds as JSON text, with the expected microseconds. 1e10 s is 1e16 microseconds and still
    // fits 64 bits, 1e300 is held at the limits, and -1e-9 s is a fraction of a microsecond that
    // becomes 0.
    const struct {
        const char* interval;
        const char* maximum;
        sf::Int64 intervalMicros, maximumMicros;
    } cases[] = {
        {"0.25", "3", 250000, 3000000},
        {"1e300", "-1e300", std::numeric_limits<sf::Int64>::max(), std::numeric_limits<sf::Int64>::min()},
        {"1e10", "-1e-9", 10000000000000000, 0},
    };
    for (const auto& c : cases) {
        writeAssetConfig(std::string(R"("path": "absent", "autoReload": {"delay": {"interval": )") +
                         c.interval + R"(, "maximum": )" + c.maximum + "}}");
        // loadAssets is not called: the delay settings can be read from the constructed
        // application.
        QORApplication app({"Glassmeadow"});
        const auto settings = app.getCoalescenceSettings();
        EXPECT_EQ(settings.interval.asMicroseconds(), c.intervalMicros) << c.interval;
        EXPECT_EQ(settings.maximum.asMicroseconds(), c.maximumMicros) << c.maximum;
    }
}

}  // namespace
