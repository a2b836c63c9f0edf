/*
 * Checks the watcher against real temporary folders: each test sets up a folder, calls watch(),
 * changes files and then collects the notifications with drain(). The kernel queues events from
 * the moment a watch exists, so the tests need neither threads nor sleeps. Order matters, though:
 * what is created before watch() is not reported, and what happens after a drain() belongs to the
 * next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "platform/InotifyWatcher.h"
#include "platform/TooDeepFolder.h"
#include "platform/WatchTestHelpers.h"
#include "support/TempFolder.h"

using platform::WatchNotification;

namespace {

// Each kind is one bit, 127 together. A kind added later needs its bit here too, or these tests
// will not request it.
constexpr int allKinds = 1 | 2 | 4 | 8 | 16 | 32 | 64;

struct Collected {
    std::vector<WatchNotification> notes;
    // The kind must match exactly, so a notification that combined two bits would not be found.
    bool has(const std::string& path, int kind) const {
        for (const auto& n : notes)
            if (n.path == path && n.kind == kind) return true;
        return false;
    }
};

Collected drain(platform::FileWatcher& watcher) {
    Collected out;
    watcher.poll([&](const WatchNotification& n) { out.notes.push_back(n); });
    return out;
}

}  // namespace

TEST(InotifyWatcher, ReportsKindsWithDirectoryFlag) {
    WatchDir dir;
    // Written before the watch starts, so the permission change below is its only event.
    dir.write("keep.txt", "x");
    platform::InotifyWatcher watcher;
    watcher.watch(dir.path(), allKinds, false);

    dir.write("a.txt", "1");
    std::filesystem::permissions(dir.path("keep.txt"), std::filesystem::perms::owner_all);
    std::filesystem::rename(dir.path("a.txt"), dir.path("b.txt"));
    dir.makeFolder("sub");
    std::filesystem::remove(dir.path("b.txt"));

    // By now a.txt and b.txt are both gone; each event must still carry the name its file had when
    // it happened.
    Collected got = drain(watcher);
    EXPECT_TRUE(got.has(dir.path("a.txt"), platform::KindCreated));
    EXPECT_TRUE(got.has(dir.path("a.txt"), platform::KindModified));
    EXPECT_TRUE(got.has(dir.path("keep.txt"), platform::KindAttributes));
    EXPECT_TRUE(got.has(dir.path("a.txt"), platform::KindRenamedOld));
    EXPECT_TRUE(got.has(dir.path("b.txt"), platform::KindRenamedNew));
    EXPECT_TRUE(got.has(dir.path("b.txt"), platform::KindRemoved));
    ASSERT_TRUE(got.has(dir.path("sub"), platform::KindCreated));
    for (const auto& n : got.notes) EXPECT_EQ(n.directory, n.path == dir.path("sub")) << n.path;
}

TEST(InotifyWatcher, DeliversOnlyRequestedKinds) {
    WatchDir dir;
    platform::InotifyWatcher watcher;
    watcher.watch(dir.path(), platform::KindRemoved, false);
    // Creating and filling the file raises events as well, and the count of one below proves that
    // they are filtered out.
    dir.write("a.txt", "1");
    std::filesystem::remove(dir.path("a.txt"));
    Collected got = drain(watcher);
    ASSERT_EQ(got.notes.size(), 1u);
    EXPECT_EQ(got.notes[0].kind, platform::KindRemoved);
}

TEST(InotifyWatcher, NonRecursiveIgnoresSubfolders) {
    WatchDir dir;
    dir.makeFolder("sub");
    platform::InotifyWatcher watcher;
    watcher.watch(dir.path(), allKinds, false);
    dir.write("sub/a.txt", "1");
    EXPECT_TRUE(drain(watcher).notes.empty());
}

TEST(InotifyWatcher, RecursiveFollowsExistingAndNewFolders) {
    WatchDir dir;
    dir.makeFolder("old/deep");
    platform::InotifyWatcher watcher;
    watcher.watch(dir.path(), allKinds, true);

    dir.write("old/deep/a.txt", "1");
    // Created together before the next poll: the inner entries predate their folder's watch.
    dir.makeFolder("new/inner");
    dir.write("new/inner/early.txt", "1");
    // This poll also has to put watches on new and new/inner; without them late.txt below would
    // raise no event under its original path.
    Collected first = drain(watcher);
    EXPECT_TRUE(first.has(dir.path("old/deep/a.txt"), platform::KindCreated));
    EXPECT_TRUE(first.has(dir.path("new"), platform::KindCreated));
    EXPECT_TRUE(first.has(dir.path("new/inner"), platform::KindCreated));
    EXPECT_TRUE(first.has(dir.path("new/inner/early.txt"), platform::KindCreated));

    dir.write("new/inner/late.txt", "1");
    // An inotify event names only an entry within a watched folder, so the watcher must keep each
    // folder's path itself. It has to switch from new to moved exactly when it reaches the rename:
    // late.txt came before it and after.txt follows it.
    std::filesystem::rename(dir.path("new"), dir.path("moved"));
    dir.write("moved/inner/after.txt", "1");
    Collected second = drain(watcher);
    EXPECT_TRUE(second.has(dir.path("new/inner/late.txt"), platform::KindCreated));
    EXPECT_TRUE(second.has(dir.path("new"), platform::KindRenamedOld));
    EXPECT_TRUE(second.has(dir.path("moved"), platform::KindRenamedNew));
    EXPECT_TRUE(second.has(dir.path("moved/inner/after.txt"), platform::KindCreated));
    for (const auto& n : second.notes) EXPECT_NE(n.path, dir.path("new/inner/after.txt"));
}

TEST(InotifyWatcher, FolderMovedOutStopsReporting) {
    WatchDir dir, outside;
    dir.makeFolder("sub");
    platform::InotifyWatcher watcher;
    watcher.watch(dir.path(), allKinds, true);
    std::filesystem::rename(dir.path("sub"), outside.path("sub"));
    // Lets the watcher see the folder leave. A kernel watch follows the folder, not its path, so
    // unless it is dropped here the write below would still be reported.
    drain(watcher);
    outside.write("sub/a.txt", "1");
    EXPECT_TRUE(drain(watcher).notes.empty());
}

namespace {

// More notifications than the kernel queues for one watcher.
int overflowingWriteCount() {
    // This value stays in place when the file below cannot be opened.
    long limit = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    return static_cast<int>(limit) + 4096;
}

}  // namespace

// When its queue is full the kernel drops events and leaves only an overflow marker. Which files
// were affected is then unknown, so the watcher reports the root folder as changed, provided the
// caller asked for that kind.
TEST(InotifyWatcher, QueueOverflowReportsRootChangeOnlyWhenRequested) {
    struct Case {
        int kinds;
        bool rootChangeExpected;
    };
    for (const Case& c : {Case{allKinds, true}, Case{platform::KindModified, false}}) {
        WatchDir dir;
        platform::InotifyWatcher watcher;
        watcher.watch(dir.path(), c.kinds, true);
        {
            // Each flush makes a write of its own; buffered output would reach the kernel in a few
            // large writes and never fill the queue.
            std::ofstream a(dir.path("a")), b(dir.path("b"));
            // Alternating files so that the kernel cannot merge neighbouring events.
            const int writes = overflowingWriteCount();
            for (int i = 0; i < writes; ++i) {
                (i % 2 ? a : b) << 'x' << std::flush;
            }
        }
        // The marker comes after the queued events, so this single poll has to read the queue to
        // its end.
        Collected got = drain(watcher);
        EXPECT_EQ(got.has(dir.path(), platform::KindRootChanged), c.rootChangeExpected) << c.kinds;
        for (const auto& n : got.notes) {
            EXPECT_NE(n.kind & c.kinds, 0) << n.path;
            if (n.kind == platform::KindRootChanged) {
                EXPECT_TRUE(n.directory);
            }
        }
    }
}

TEST(InotifyWatcher, MissingFolderYieldsNothing) {
    WatchDir dir;
    platform::InotifyWatcher watcher;
    EXPECT_NO_THROW(watcher.watch(dir.path("missing"), allKinds, true));
    // A write in the parent shows that the watcher did not fall back to watching that instead.
    dir.write("a.txt", "1");
    EXPECT_TRUE(drain(watcher).notes.empty());
}

// Exactly one slash joins the parts, and none is added when either is empty: "" and "b" must not
// become "/b", a path at the root.
TEST(InotifyWatcher, JoinWatchPath) {
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
        {{"a", "b"}, "a/b"}, {{"a/", "b"}, "a/b"}, {{"", "b"}, "b"}, {{"a", ""}, "a"}, {{"/", "x"}, "/x"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(platform::joinWatchPath(in.first, in.second), out);
}

TEST(InotifyWatcher, FoldersThatCannotBeWatchedAreSkipped) {
    WatchDir dir;
    std::vector<std::string> siblings;
    // Several ordinary folders stand beside the bad ones, so a walk that stopped at the first
    // failure would be likely to miss some of them.
    for (int i = 0; i < 8; ++i) {
        siblings.push_back("s" + std::to_string(i));
        dir.makeFolder(siblings.back() + "/inner");
    }
    // A link to itself, which cannot be resolved.
    std::filesystem::create_symlink("loop", dir.path("loop"));
    const TooDeepFolder deep(dir.path());
    platform::InotifyWatcher watcher;
    ASSERT_NO_THROW(watcher.watch(dir.path(), allKinds, true));

    for (const auto& sibling : siblings) dir.write(sibling + "/inner/new.txt", "x");
    dir.write(TooDeepFolder::name() + "/new.txt", "x");
    Collected got = drain(watcher);
    for (const auto& sibling : siblings)
        EXPECT_TRUE(got.has(dir.path(sibling + "/inner/new.txt"), platform::KindCreated)) << sibling;
    EXPECT_TRUE(got.has(deep.top() + "/new.txt", platform::KindCreated)) << "the chain's readable part";
}
