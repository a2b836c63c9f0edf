/*
 * Tests the file functions of bridge.res.storage: resolving paths, getting information, deleting,
 * creating, moving, and reading single entries out of packages. The constructor empties the
 * storage root before each test, so no test sees the files of another. Tests lay out files
 * directly on disk, work on them from Lua, and check the return values or the disk. Another
 * fixture gives the bridge a storage on which each operation has to fail.
 */
#include "res/PackageHelpers.h"
#include "scripting/bridges/ResourceBridgeFixture.h"

namespace {

// Lives at namespace scope, so the data folder is redirected before a test here starts, and it
// stays the same for all of them.
const bridgetest::TemporaryDataHome dataHome;

class StorageBridgeTest : public bridgetest::ResourceBridgeTest {
protected:
    // root is declared last but is already set here, since members are initialised before the
    // constructor's body runs.
    StorageBridgeTest() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        startBridge();
    }
    // Writes a file below the storage root, making its folders.
    void writeStored(const std::string& name, const std::string& content) const {
        std::filesystem::path path = root + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(root + "/" + name); }

    const std::string root = dataHome.storageRoot();
};

TEST_F(StorageBridgeTest, ResolveConfinesToTheRoot) {
    // Parts that are '..' are dropped, not followed: 'a/../../b' gives a/b and not b, so no path
    // leaves the root. Backslashes count as slashes, repeated slashes become one, and a zero byte
    // ends the path.
    const std::pair<const char*, std::string> cases[] = {
        {"''", root},
        {"'../x'", root + "/x"},
        {"'/a//b\\\\c'", root + "/a/b/c"},
        {"'a/../../b'", root + "/a/b"},
        {"'a\\0/../../etc'", root + "/a"},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(eval(std::string("return bridge.res.storage.resolve(") + argument + ")"), expected)
            << argument;
}

TEST_F(StorageBridgeTest, InfoOfFilesAndFolders) {
    writeStored("f.txt", "x");
    writeStored("dir/b.txt", "");
    writeStored("dir/a.txt", "");
    writeStored("dir/sub/c.txt", "");
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.getInfo('missing', 3) == nil"));
    // Collects every key, to show that a file has neither a directory nor a contents field.
    EXPECT_EQ(eval("local keys = {} for k, v in pairs(bridge.res.storage.getInfo('f.txt', 3)) do "
                   "keys[#keys + 1] = k .. '=' .. tostring(v) end return table.concat(keys, ',')"),
              "file=true");
    // With no flags set nothing is listed, but contents is still a table.
    EXPECT_EQ(eval("local i = bridge.res.storage.getInfo('dir', 0) "
                   "return tostring(i.directory) .. #i.contents .. tostring(i.file)"),
              "true0nil");
    // Files, folders and sorted: sub is listed by name, while its content isn't because 4 is
    // missing.
    EXPECT_EQ(eval("return table.concat(bridge.res.storage.getInfo('dir', 1 + 2 + 8).contents, ',')"),
              "a.txt,b.txt,sub");
    // Files, recursive, sorted and with full paths: sub itself is left out, but the file in it
    // appears.
    EXPECT_EQ(eval("return table.concat(bridge.res.storage.getInfo('/dir', 1 + 4 + 8 + 16).contents, ',')"),
              root + "/dir/a.txt," + root + "/dir/b.txt," + root + "/dir/sub/c.txt");
}

TEST_F(StorageBridgeTest, DeleteFilesAndFolders) {
    writeStored("full/inner/f.txt", "x");
    writeStored("g.txt", "x");
    // Without the recursive flag a folder with content is refused, and nothing in it is touched.
    EXPECT_FALSE(eval<bool>("return bridge.res.storage.delete('full', false)"));
    EXPECT_TRUE(exists("full/inner/f.txt"));
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.delete('full', true)"));
    EXPECT_FALSE(exists("full"));
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.delete('g.txt', false)"));
    EXPECT_FALSE(exists("g.txt"));
    // A missing target is a failure for the plain delete but a success for the recursive one.
    EXPECT_FALSE(eval<bool>("return bridge.res.storage.delete('gone', false)"));
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.delete('gone', true)"));
    EXPECT_TRUE(std::filesystem::exists(root));
}

TEST_F(StorageBridgeTest, CreateAndMove) {
    // Without the flag the parent folders have to exist already.
    EXPECT_FALSE(eval<bool>("return bridge.res.storage.createDirectory('a/b/c', false)"));
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.createDirectory('a/b/c', true)"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    // A folder that exists already counts as success.
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.createDirectory('a/b', false)"));

    writeStored("from.txt", "moved");
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.move('from.txt', 'a/to.txt')"));
    EXPECT_FALSE(exists("from.txt"));
    EXPECT_TRUE(eval<bool>("return bridge.res.storage.getInfo('a/to.txt', 0).file"));
    // The file was moved away above, so there is nothing left to move.
    EXPECT_FALSE(eval<bool>("return bridge.res.storage.move('from.txt', 'x.txt')"));
}

class UnusableStorageTest : public bridgetest::BridgeTest {
protected:
    UnusableStorageTest() { start({std::make_shared<lua::StorageBridge>(storage)}); }

    fs::LocalStorage storage{std::string()};
};

TEST_F(UnusableStorageTest, EveryOperationFails) {
    EXPECT_EQ(eval("return bridge.res.storage.resolve('x')"), "");
    // Failure shows only in the results, false for actions and nil for queries; a Lua error would
    // make the chunk fail.
    EXPECT_EQ(
        eval("local s = bridge.res.storage return tostring(s.createDirectory('', true)) .. "
             "tostring(s.delete('', true)) .. tostring(s.move('a', 'b')) .. tostring(s.getInfo('', 3)) .. "
             "tostring(s.peekPackageFile('p.gmp', 'a'))"),
        "falsefalsefalsenilnil");
}

class PeekPackageTest : public StorageBridgeTest {
protected:
    // Builds a package on one thread and copies it below the storage root.
    void buildPackage(const std::string& name, const res::testing::PackageBuilder::Files& entries) const {
        res::testing::PackageBuilder builder;
        builder.files = entries;
        std::string built = builder.build();
        // A failed ASSERT leaves only this helper; the calling test goes on and then fails at its
        // own checks.
        ASSERT_FALSE(built.empty());
        std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
        std::filesystem::copy_file(built, root + "/" + name);
    }
};

TEST_F(PeekPackageTest, ReadsEntriesAndMissesCleanly) {
    buildPackage("packs/p.gmp", {{"data/a.txt", std::string(3000, 'a') + "\xff"}, {"b.lua", "return 1"}});
    writeStored("plain.txt", "not a package");
    // The package path is cleaned up as in resolve(). The name 'b' finds b.lua without its
    // extension, but a wrong extension misses. A missing package, a file of another kind and a
    // folder all give nil.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"'packs/p.gmp', 'data/a.txt'", std::string(3000, 'a') + "\xff"},
        {"'/packs//p.gmp', 'b'", "return 1"},
        {"'../packs/p.gmp', 'b.lua'", "return 1"},
        {"'packs/p.gmp', 'b.txt'", std::nullopt},
        {"'packs/p.gmp', 'c.lua'", std::nullopt},
        {"'packs/missing.gmp', 'b.lua'", std::nullopt},
        {"'plain.txt', 'b.lua'", std::nullopt},
        {"'packs', 'b.lua'", std::nullopt},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(bytes(std::string("return bridge.res.storage.peekPackageFile(") + arguments + ")"),
                  expected)
            << arguments;
}

TEST_F(PeekPackageTest, DamagedEntryIsNil) {
    buildPackage("p.gmp", {{"z.txt", std::string(5000, 'z')}});
    std::string bytesOnDisk;
    {
        // The inner block closes the file before it is written again.
        std::ifstream in(root + "/p.gmp", std::ios::binary);
        bytesOnDisk.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<res::testing::RawRecord> records = res::testing::parseRecords(bytesOnDisk);
    ASSERT_EQ(records.size(), 1u);
    // The test needs a compressed entry, because the damage is meant to break the inflating.
    ASSERT_EQ(records[0].compressed, 1);
    // Overwrite the compressed stream's first bytes so it no longer inflates.
    std::size_t data = records[0].offset + 8 + records[0].name.size();
    // The data start behind the entry's name: for "z.txt" at offset + 8 + 5. The check keeps the
    // overwritten bytes inside the buffer.
    ASSERT_LT(data + 8, bytesOnDisk.size());
    // Overwrites in place, so the file keeps its size and the records keep their offsets.
    std::fill_n(bytesOnDisk.begin() + static_cast<std::ptrdiff_t>(data), 8, '\xff');
    // The temporary stream is closed at the end of this statement, so the damaged file is complete
    // before Lua reads it.
    std::ofstream(root + "/p.gmp", std::ios::binary | std::ios::trunc) << bytesOnDisk;
    EXPECT_EQ(bytes("return bridge.res.storage.peekPackageFile('p.gmp', 'z.txt')"), std::nullopt);
}

}  // namespace
