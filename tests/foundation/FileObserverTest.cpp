#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "foundation/FileObserver.h"
#include "platform/WatchTestHelpers.h"

TEST(FileObserver, ReportsOnlyItsOwnFile) {
    WatchDir dir;
    dir.write("config.json", "{}");
    dir.write("other.json", "{}");
    fs::FileObserver observer(dir.path("config.json"));
    EXPECT_EQ(observer.getTargetFile(), dir.path("config.json"));
    EXPECT_FALSE(observer.poll());

    dir.write("other.json", "x");
    EXPECT_FALSE(observer.poll());
    dir.write("config.json", "x");
    dir.write("other.json", "x");
    EXPECT_TRUE(observer.poll());
    EXPECT_FALSE(observer.poll());  // the rest of the queue was discarded
    std::filesystem::remove(dir.path("config.json"));
    EXPECT_TRUE(observer.poll());
}

TEST(FileObserver, BareNameWatchesWorkingFolder) {
    WatchDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        fs::FileObserver observer("config.json");
        EXPECT_EQ(observer.getTargetFile(), "./config.json");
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
    observer.setTargetFile("");
    EXPECT_EQ(observer.getTargetFile(), dir.path("sub/a.txt"));
    EXPECT_FALSE(observer.poll());  // stopped: nothing was watched
}
