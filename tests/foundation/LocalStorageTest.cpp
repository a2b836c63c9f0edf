/*
 * LocalStorage is held to one rule: resolve() turns a caller's path into one below the storage
 * root, and file operations, listings and observers work on the result. Other tests cover how the
 * root is derived from user folders or environment variables. An empty root must make operations
 * fail instead of falling back to the file system root. Checks through std::filesystem bypass the
 * storage to see where things really landed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Error.h"
#include "foundation/LocalStorage.h"
#include "platform/ScopedEnv.h"
#include "platform/WatchTestHelpers.h"

using fs::LocalStorage;

namespace {

// OR on plain integers gives an int, which needs a cast to the enum that list() takes.
fs::ListFlags flags(int bits) { return static_cast<fs::ListFlags>(bits); }

}  // namespace

TEST(LocalStorage, ResolveConfinesPathsUnderRoot) {
    const LocalStorage storage("R");
    // Each ".." part is dropped instead of climbing, so "a/../b" gives "R/a/b" and not "R/b".
    // Backslashes count as slashes, runs of slashes shrink to one, and leading ones go, so an
    // absolute path also lands below the root. Only ".." is dropped: "." and "..." stay as they
    // are. A path ends at its first NUL; the explicit lengths 10 and 2 keep the bytes behind it in
    // the input, so the test shows that they are ignored.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\b//c", "R/a/b/c"},
        {"/a", "R/a"},
        {"", "R"},
        {"../../x", "R/x"},
        {"a/../b", "R/a/b"},
        {"a/..", "R/a"},
        {"..", "R/"},
        {"dir/", "R/dir/"},
        {"dir/../", "R/dir"},
        {"\\\\..\\..\\etc/passwd", "R/etc/passwd"},
        {"./a/.../b", "R/./a/.../b"},
        {"C:/x", "R/C:/x"},
        {std::string("a\0/../../b", 10), "R/a"},
        {std::string("\0x", 2), "R/"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(storage.resolve(input), expected) << input;
}

TEST(LocalStorage, EmptyRootFailsEverything) {
    WatchDir dir;
    dir.write("a.txt", "x");
    const LocalStorage storage{std::string()};
    std::string path = dir.path("a.txt");
    EXPECT_FALSE(storage.checkPath(path));
    EXPECT_EQ(storage.resolve("a.txt"), "");
    EXPECT_EQ(storage.resolve(""), "");
    // Paths that would name existing entries if resolved from "/".
    const std::string fromRoot = dir.path("a.txt").substr(1);
    EXPECT_FALSE(storage.fileExists(fromRoot));
    EXPECT_FALSE(storage.isRegularFile(fromRoot));
    EXPECT_FALSE(storage.isDirectory("tmp"));
    EXPECT_FALSE(storage.deleteFile(fromRoot));
    EXPECT_FALSE(storage.moveFile(fromRoot, fromRoot + ".moved"));
    EXPECT_FALSE(storage.createDirectory(dir.path("made").substr(1)));
    EXPECT_FALSE(storage.deleteDirectory(dir.path().substr(1), true));
    EXPECT_TRUE(storage.list("tmp", flags(1 | 2)).empty());
    EXPECT_EQ(storage.observeDirectory("tmp"), nullptr);
    EXPECT_EQ(storage.observeFile(fromRoot), nullptr);
    EXPECT_FALSE(storage.openInputStream(fromRoot).isOpen());
    EXPECT_FALSE(storage.openOutputStream(dir.path("out").substr(1)).isOpen());
    // Return values alone would not reveal a side effect, so the disk is checked too: the source
    // is still there and nothing was created.
    EXPECT_TRUE(std::filesystem::exists(dir.path("a.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("made")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("out")));
    // The shared WorkingDirectory instance has an empty root as well, so it resolves nothing.
    EXPECT_EQ(LocalStorage::getInstance(LocalStorage::WorkingDirectory).resolve("x"), "");
}

TEST(LocalStorage, SpecialPathsFromUserFolders) {
    const platform::FakeUserFolders folders("/home/u", "/home/u/.config", "/home/u/.local/share");
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::WorkingDirectory, folders), "");
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::UserProfile, folders), "/home/u/Pulsevane");
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::AppData, folders), "/home/u/.config/Pulsevane");
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::LocalAppData, folders),
              "/home/u/.local/share/Pulsevane");
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::LocalCache, folders),
              "/home/u/.local/share/cache/Pulsevane");
    // A value outside the enum gives an empty path here, whereas getInstance() throws for one.
    EXPECT_EQ(LocalStorage::getSpecialPath(static_cast<LocalStorage::Path>(7), folders), "");

    const platform::FakeUserFolders none("", "", "");
    // An unknown base folder must give an empty result; appending the application name anyway
    // would produce a path directly under "/".
    for (int p = 0; p <= 4; ++p)
        EXPECT_EQ(LocalStorage::getSpecialPath(static_cast<LocalStorage::Path>(p), none), "");
    EXPECT_EQ(LocalStorage::getApplicationIdentifier(), "Pulsevane");
}

TEST(LocalStorage, SpecialPathsFromEnvironment) {
    WatchDir dir;
    {
        // The trailing slash must not be doubled when the application name is appended.
        ScopedEnv home("HOME", dir.path() + "/");
        ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
        // A relative value is ignored as if unset, so the data folder falls back to .local/share
        // under HOME, just as the unset config folder falls back to .config.
        ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::UserProfile), dir.path() + "/Pulsevane");
        EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::AppData), dir.path() + "/.config/Pulsevane");
        EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::LocalCache),
                  dir.path() + "/.local/share/cache/Pulsevane");
    }
    // HOME is restored by now; absolute values are used directly, without it.
    ScopedEnv config("XDG_CONFIG_HOME", dir.path("cfg"));
    ScopedEnv data("XDG_DATA_HOME", dir.path("data"));
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::AppData), dir.path("cfg/Pulsevane"));
    EXPECT_EQ(LocalStorage::getSpecialPath(LocalStorage::LocalAppData), dir.path("data/Pulsevane"));
}

TEST(LocalStorage, SharedInstances) {
    LocalStorage& appData = LocalStorage::getInstance(LocalStorage::AppData);
    EXPECT_EQ(&appData, &LocalStorage::getInstance(LocalStorage::AppData));
    // Resolving an empty path returns the root itself.
    EXPECT_EQ(appData.resolve(""), LocalStorage::getSpecialPath(LocalStorage::AppData));
    EXPECT_THROW(LocalStorage::getInstance(static_cast<LocalStorage::Path>(5)), Error);
}

TEST(LocalStorage, ListingFlags) {
    WatchDir dir;
    dir.makeFolder("top/c/deep");
    dir.write("top/b", "1");
    dir.write("top/a", "1");
    dir.write("top/c/d", "1");
    const LocalStorage storage(dir.path());
    using V = std::vector<std::string>;
    // Bit 1 selects files, 2 folders, 4 descends into subfolders and 16 returns full paths. Bit 8
    // is set wherever several entries are compared in order. With 1, 4 and 8 the folder "c" is
    // left out but its file appears as "c/d".
    EXPECT_EQ(storage.list("top", flags(1 | 2 | 8)), (V{"a", "b", "c"}));
    EXPECT_EQ(storage.list("top", flags(1 | 2 | 8 | 16)),
              (V{dir.path("top/a"), dir.path("top/b"), dir.path("top/c")}));
    EXPECT_EQ(storage.list("top", flags(1 | 8 | 4)), (V{"a", "b", "c/d"}));
    EXPECT_EQ(storage.list("top", flags(2 | 8 | 4)), (V{"c", "c/deep"}));
    EXPECT_EQ(storage.list("/../top/", flags(2)), (V{"c"}));
    // Neither files nor folders are selected, so the other bits have nothing to act on.
    EXPECT_TRUE(storage.list("top", flags(4 | 8 | 16)).empty());
    EXPECT_TRUE(storage.list("missing", flags(1 | 2)).empty());
}

TEST(LocalStorage, FileOperationsStayUnderRoot) {
    WatchDir dir;
    dir.makeFolder("root");
    const LocalStorage storage(dir.path("root"));
    // The ".." is dropped, so this creates root/x/y. The parent "x" does not exist yet and has to
    // be made on the way.
    EXPECT_TRUE(storage.createDirectory("../x/y", true));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("root/x/y")));
    {
        // The scope ends the output stream before the file is read back below.
        DataStream out = storage.openOutputStream("x/y/f.bin");
        ASSERT_TRUE(out.isOpen());
        out << std::string("hello");
    }
    EXPECT_TRUE(storage.isRegularFile("..\\x\\y\\f.bin"));
    DataStream in = storage.openInputStream("x/y/f.bin");
    ASSERT_TRUE(in.isOpen());
    std::string text;
    in >> text;
    EXPECT_EQ(text, "hello");
    EXPECT_FALSE(storage.openInputStream("x/y/missing").isOpen());

    // Both arguments are resolved: the target becomes root/f.bin, not a file beside the root.
    EXPECT_TRUE(storage.moveFile("x/y/f.bin", "/../f.bin"));
    EXPECT_TRUE(std::filesystem::exists(dir.path("root/f.bin")));
    EXPECT_TRUE(storage.deleteFile("f.bin"));
    // "x" still contains "y", so the folder has to be removed with its contents.
    EXPECT_TRUE(storage.deleteDirectory("x", true));
    EXPECT_FALSE(storage.fileExists("x"));
}

TEST(LocalStorage, Observers) {
    WatchDir dir;
    dir.makeFolder("sub");
    dir.write("sub/f.txt", "1");
    const LocalStorage storage(dir.path());
    // The kind must match: a file cannot be observed as a folder, nor a folder or a missing entry
    // as a file.
    EXPECT_EQ(storage.observeDirectory("sub/f.txt"), nullptr);
    EXPECT_EQ(storage.observeFile("sub"), nullptr);
    EXPECT_EQ(storage.observeFile("sub/missing"), nullptr);

    auto folder = storage.observeDirectory("sub", 1, true);
    ASSERT_NE(folder, nullptr);
    // The folder observer is handed over configured but stopped, so the caller has to start it.
    EXPECT_FALSE(folder->isWatching());
    EXPECT_EQ(folder->getWatchedDirectory(), dir.path("sub"));
    EXPECT_EQ(folder->getEventMask(), 1);
    EXPECT_TRUE(folder->isRecursive());
    EXPECT_EQ(storage.observeDirectory("sub")->getEventMask(), 31);

    auto file = storage.observeFile("sub/f.txt");
    ASSERT_NE(file, nullptr);
    // The file observer, in contrast, reports this write without a separate start.
    dir.write("sub/f.txt", "2");
    EXPECT_TRUE(file->poll());
}
