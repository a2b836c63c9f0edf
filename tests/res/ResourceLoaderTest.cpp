/*
 * Checks how a ResourceLoader mounts directories, packages, Lua functions and ready-made sources
 * in an aggregator that it does not own. Each source has a name, a path prefix and an order; the
 * name decides what a later call replaces, removes or reorders. The tests act through the loader
 * and look at the result through the root aggregator, by its labels and by loading resources. Some
 * add a source to the root directly, to tell what the loader owns from what it merely finds there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "lua/LuaTestHelpers.h"
#include "res/DirectorySource.h"
#include "res/MemorySource.h"
#include "res/ResourceLoader.h"
#include "res/SourcePrefixer.h"
#include "scriptdata/ArrayContext.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using res::testing::load;
using res::testing::MemorySource;
using testsupport::TempFolder;

// Creates the missing parent folders first, since an output stream does not, and writes in binary
// so that the content is stored unchanged.
void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The application's root aggregator with its asset source under the label "" at order 0.
class ResourceLoaderTest : public ::testing::Test {
protected:
    // The assets are in the root before any test makes its loader, as removeAllSources is expected
    // to bring them back to order 0.
    ResourceLoaderTest() { root.addSource(assets, 0, ""); }

    // Goes by the sequence of the root's own list, so comparing the result checks the position of
    // the sources as well as their presence.
    std::vector<std::string> labels() const {
        std::vector<std::string> result;
        for (const auto& source : root.getSources()) result.push_back(root.getSourceLabel(*source));
        return result;
    }

    res::SourceAggregator root;
    std::shared_ptr<MemorySource> assets =
        std::make_shared<MemorySource>(std::map<std::string, std::string>{{"a.txt", "asset"}});
    TempFolder folder;
};

TEST_F(ResourceLoaderTest, MountingANameAgainReplacesIt) {
    writeFile(folder / "one/x.txt", "first");
    writeFile(folder / "two/x.txt", "second");
    qor::ResourceLoader loader(root);
    loader.addDirectorySource("mods", "m", 10, folder / "one", false, false);
    // Same name as before, so the first folder goes instead of both being searched. The prefix m
    // is part of each path, which is why the bare x.txt is not found.
    loader.addDirectorySource("mods", "m", 10, folder / "two", false, false);
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "mods"}));
    EXPECT_EQ(load(root, "m/x.txt"), "second");
    EXPECT_EQ(load(root, "x.txt"), "<missing>");
}

TEST_F(ResourceLoaderTest, RemovingAllSourcesKeepsTheAssetsAtOrderZero) {
    qor::ResourceLoader loader(root);
    loader.addSource(std::make_shared<MemorySource>(), 3, "extra");
    // Added past the loader, yet removeAllSources takes it away too, unlike removeOwnedSources.
    root.addSource(std::make_shared<MemorySource>(), 4, "foreign");
    // Moves the assets away from 0 so that the check after the removal can tell a restored order
    // from an untouched one.
    loader.setSourceOrder("", 5);
    EXPECT_EQ(loader.getSourceOrder(""), 5);
    loader.removeAllSources();
    EXPECT_EQ(labels(), (std::vector<std::string>{""}));
    EXPECT_EQ(loader.getSourceOrder(""), 0);
    EXPECT_EQ(load(root, "a.txt"), "asset");
}

TEST_F(ResourceLoaderTest, RemovingOwnedSourcesLeavesOthersAlone) {
    {
        // The inner block ends the loader's life while the root lives on, so that the effect of
        // its destructor can be checked.
        qor::ResourceLoader loader(root);
        loader.addSource(std::make_shared<MemorySource>(), 3, "one");
        loader.addSource(std::make_shared<MemorySource>(), 1, "two");
        // Order 2 lies between the loader's two sources, so removing by position instead of by
        // ownership would show.
        root.addSource(std::make_shared<MemorySource>(), 2, "foreign");
        loader.removeOwnedSources();
        EXPECT_EQ(labels(), (std::vector<std::string>{"", "foreign"}));
        loader.addSource(std::make_shared<MemorySource>(), 3, "three");
    }
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "foreign"}));  // the destructor removed "three"
}

TEST_F(ResourceLoaderTest, RemovedAssetsAreNotPutBack) {
    qor::ResourceLoader loader(root);
    // Once the assets are removed by name, removeAllSources leaves the root empty; it keeps them
    // only if they are still mounted.
    loader.removeSource("");
    EXPECT_FALSE(loader.hasSource(""));
    loader.removeAllSources();
    EXPECT_TRUE(labels().empty());
}

TEST_F(ResourceLoaderTest, ByNameOperationsIgnoreUnknownNames) {
    qor::ResourceLoader loader(root);
    EXPECT_FALSE(loader.hasSource("nosuch"));
    // An unknown name gives 0, the same as a source that really is at order 0, so only hasSource
    // can tell the two apart.
    EXPECT_EQ(loader.getSourceOrder("nosuch"), 0);
    loader.setSourceOrder("nosuch", 9);
    loader.removeSource("nosuch");
    EXPECT_EQ(labels(), (std::vector<std::string>{""}));
}

TEST_F(ResourceLoaderTest, DirectoryUnderTheExternalAssetPath) {
    writeFile(folder / "ext/sub/x.txt", "external");
    qor::ResourceLoader loader(root);
    // Has to be set before the mount: the true passed below makes sub relative to this path. In
    // the resolved name the prefix e gives way to the folder, so e/x.txt becomes ext/sub/x.txt.
    loader.setExternalAssetPath(folder / "ext");
    loader.addDirectorySource("ext", "e", 50, "sub", true, false);
    EXPECT_EQ(load(root, "e/x.txt"), "external");
    EXPECT_EQ(root.resolveToFileName("e/x.txt"), folder / "ext/sub/x.txt");
}

TEST_F(ResourceLoaderTest, EmptyExternalAssetPathIsRefused) {
    qor::ResourceLoader loader(root);
    loader.addSource(std::make_shared<MemorySource>(), 3, "ext");
    // The external path has not been set, so there is no folder for etc to be relative to. The
    // call throws before it touches the source already named ext, and nothing new is mounted, as
    // the two checks below show.
    EXPECT_THROW(loader.addDirectorySource("ext", "", 50, "etc", true, false), Error);
    EXPECT_EQ(labels(), (std::vector<std::string>{"", "ext"}));
    EXPECT_EQ(root.resolveToFileName("passwd"), "");
}

TEST_F(ResourceLoaderTest, CoalescenceReachesEveryDirectorySource) {
    // This directory source sits inside a prefixer, inside an aggregator, inside the root, so the
    // settings reach it only if the loader descends through both kinds of wrapper.
    auto nested = std::make_shared<res::DirectorySource>(folder.path);
    auto assetTree = std::make_shared<res::SourceAggregator>();
    assetTree->addSource(std::make_shared<res::SourcePrefixer>(nested, "inner"), 0, "");
    root.addSource(assetTree, 1, "tree");
    qor::ResourceLoader loader(root);
    fs::DirectoryObserver::CoalescenceSettings settings{true, sf::milliseconds(40), sf::milliseconds(500)};
    loader.setAutoReloadCoalescence(settings);
    EXPECT_TRUE(nested->getEventCoalescence().enabled);
    EXPECT_EQ(nested->getEventCoalescence().interval, sf::milliseconds(40));

    // Mounted after the settings were made, so the loader must have kept them for new sources.
    loader.addDirectorySource("later", "", 2, folder.path, false, false);
    // The directory source comes wrapped in a prefixer even though its prefix is empty, so the
    // test has to unwrap it to see the settings.
    auto prefixer = std::dynamic_pointer_cast<res::SourcePrefixer>(root.lookUpSourceByLabel("later"));
    ASSERT_TRUE(prefixer);
    auto later = std::dynamic_pointer_cast<res::DirectorySource>(prefixer->getSource());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->getEventCoalescence().maximum, sf::milliseconds(500));
}

TEST_F(ResourceLoaderTest, PackageThatDoesNotOpenIsAnEmptySource) {
    qor::ResourceLoader loader(root);
    testsupport::LogCapture log{{"PackageSource"}};
    // Neither call throws: a package that cannot be opened is reported in the log and still
    // mounted under its name and order, with no entries to find.
    loader.addPackageSource("pkg", "p", 100, folder / "missing.gmp");
    loader.addPackageSource("folder", "f", 101, folder.path);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "Package '" + (folder / "missing.gmp") + "' cannot be opened: No such file or directory",
                  "Package '" + folder.path + "' cannot be opened: not a regular file"}));
    EXPECT_TRUE(loader.hasSource("pkg"));
    EXPECT_EQ(loader.getSourceOrder("pkg"), 100);
    EXPECT_FALSE(root.resourceExists("p/a.txt"));
}

TEST_F(ResourceLoaderTest, FunctionSourceUsesTheLoadersArrayContext) {
    lua::State state;
    luaL_openlibs(state.get());
    // Declared before the loader and so destroyed after it, as the loader is given only a pointer.
    qorc::ArrayContext context;
    std::int32_t id = context.newArray(3);
    static_cast<char*>(context.getArrayInfo(id).data)[1] = 'z';
    qor::ResourceLoader loader(root);
    loader.setArrayContext(&context);
    // The script sets data to the number of an array, not to a string, so the source must look the
    // bytes up in the loader's context. It compares with pix because the prefix v is removed
    // before the function is called.
    lua::ProtectedFunction function(luatest::eval<lua::Ref>(
        state.get(), "local id = ... return function(r) if r.name == 'pix' then r.data = id end end", id));
    loader.addLuaFunctionSource("virtual", "v", 7, function);
    // The length is given because the expected bytes contain zeros, at which a plain literal would
    // end.
    EXPECT_EQ(load(root, "v/pix"), std::string("\0z\0", 3));
    EXPECT_EQ(load(root, "pix"), "<missing>");
    loader.removeOwnedSources();  // before the state closes
}

TEST_F(ResourceLoaderTest, FunctionSourcesReleaseTheirReferencesWhenReplacedOrRemoved) {
    lua::State state;
    luaL_openlibs(state.get());
    lua_State* L = state.get();
    lua::ProtectedFunction function(luatest::eval<lua::Ref>(L, "return function(r) r.data = r.name end"));
    // Counted while the test's own function already holds its reference, so any rise comes from
    // mounting.
    int before = luatest::liveReferences(L);
    qor::ResourceLoader loader(root);
    loader.addLuaFunctionSource("virtual", "v", 7, function);
    int mounted = luatest::liveReferences(L);
    EXPECT_GT(mounted, before);
    loader.addLuaFunctionSource("virtual", "w", 7, function);
    // Replacing must release the old source's references as it takes new ones; a leak would make
    // the number grow with each mount.
    EXPECT_EQ(luatest::liveReferences(L), mounted);
    EXPECT_EQ(load(root, "w/pix"), "pix");
    EXPECT_EQ(load(root, "v/pix"), "<missing>");
    loader.removeOwnedSources();
    EXPECT_EQ(luatest::liveReferences(L), before);
}

}  // namespace
