/*
 * A file observer is polled after changes in its folder: poll() answers whether the target itself
 * changed and ignores its neighbours. The tests also cover how a target path is normalised, and
 * use a fake watcher to inject a notification that is hard to provoke on a real disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/FileObserver.h"
#include "platform/FakeFileWatcher.h"
#include "platform/WatchTestHelpers.h"

TEST(FileObserver, ReportsOnlyItsOwnFile) {
    WatchDir dir;
    dir.write("config.json", "{}");
    dir.write("other.json", "{}");
    fs::FileObserver observer(dir.path("config.json"));
    EXPECT_EQ(observer.getTargetFile(), dir.path("config.json"));
    // Writes made before the observer existed are not reported.
    EXPECT_FALSE(observer.poll());

    dir.write("other.json", "x");
    EXPECT_FALSE(observer.poll());
    dir.write("config.json", "x");
    dir.write("other.json", "x");
    EXPECT_TRUE(observer.poll());
    EXPECT_FALSE(observer.poll());  // the rest of the queue was discarded
    std::filesystem::remove(dir.path("config.json"));
    // Removing the target counts as a change of it.
    EXPECT_TRUE(observer.poll());
}

TEST(FileObserver, BareNameWatchesWorkingFolder) {
    WatchDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        // The observer lives in its own scope, so it is gone before the working folder is switched
        // back.
        fs::FileObserver observer("config.json");
        EXPECT_EQ(observer.getTargetFile(), "./config.json");
        // This name begins with the target's full name, so a comparison by prefix would wrongly
        // report it.
        dir.write("config.jsonx", "1");
        EXPECT_FALSE(observer.poll());
        dir.write("config.json", "1");
        EXPECT_TRUE(observer.poll());
    }
    std::filesystem::current_path(previous);
}

TEST(FileObserver, BackslashesAndEmptyTarget) {
    WatchDir dir;
    dir.makeFolder("sub");
    std::string windowsStyle = dir.path() + "\\sub\\a.txt";
    fs::FileObserver observer(windowsStyle);
    EXPECT_EQ(observer.getTargetFile(), dir.path("sub/a.txt"));
    dir.write("sub/a.txt", "1");
    // An empty target stops the observer but keeps the old target path, and the write made just
    // before is no longer reported.
    observer.setTargetFile("");
    EXPECT_EQ(observer.getTargetFile(), dir.path("sub/a.txt"));
    EXPECT_FALSE(observer.poll());  // stopped: nothing was watched
}

// Notifications lost to a queue overflow arrive as one change of the folder itself.
TEST(FileObserver, LostNotificationsCountAsChangeOfFile) {
    auto state = std::make_shared<platform::FakeFileWatcher::State>();
    fs::FileObserver observer("dir/config.json", platform::FakeFileWatcher::factory(state));
    struct Case {
        int kind;
        std::string path;
        bool directory;
        bool reported;
    };
    // All cases share one observer, so each poll() must use up its notification. A change of the
    // watched folder itself counts for the file, since the lost notifications may have concerned
    // it; a new subfolder does not.
    for (const Case& c : {Case{platform::KindRootChanged, "dir", true, true},
                          Case{platform::KindModified, "dir/other.json", false, false},
                          Case{platform::KindCreated, "dir/sub", true, false},
                          Case{platform::KindModified, "dir/config.json", false, true}}) {
        state->pending.push_back({c.path, c.kind, c.directory});
        EXPECT_EQ(observer.poll(), c.reported) << c.path;
    }
}
