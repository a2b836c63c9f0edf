/*
 * Checks a source that serves a real folder: which names it refuses, what it loads and lists, and
 * how changes on disk become resource events. Most tests start from the same small file tree,
 * built anew for each of them. The event tests need a fixed order: enable polling, attach a log,
 * change the disk, then poll until enough events have come or time runs out. Many of them look for
 * an event among others, because one change on disk may be reported more than once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/Utilities.h"
#include "res/DirectorySource.h"
#include "res/MemorySource.h"
#include "res/SourcePrefixer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace res {
namespace {

using testing::EventLog;
using testing::Events;
using namespace testing;
using testing::load;
using testsupport::LogCapture;
using testsupport::TempFolder;
using Strings = std::vector<std::string>;

class DirectorySourceTest : public ::testing::Test {
protected:
    // Each file has its own content, so a load shows which file was read. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(createDirectory(folder / "img/deep", true));
        ASSERT_TRUE(createDirectory(folder / "sub"));
        ASSERT_TRUE(writeStringToFile(folder / "a.txt", "alpha"));
        ASSERT_TRUE(writeStringToFile(folder / "img/b.png", "bee"));
        ASSERT_TRUE(writeStringToFile(folder / "img/deep/c.png", "sea"));
        ASSERT_TRUE(writeStringToFile(folder / "sub/x.png", "ex"));
    }

    TempFolder folder;
};

TEST(DirectorySourceNames, RefusedNames) {
    struct Case {
        std::string name;
        bool refused;
    };
    // Two dots are refused only as a whole segment between slashes of either kind, so a/..b and
    // ... are accepted. The explicit length 3 keeps the null byte inside its name. A leading $
    // gives no exemption, although normalisation leaves such names alone.
    const Case cases[] = {
        {"..", true},
        {"../x", true},
        {"a/..", true},
        {"a/../b", true},
        {"..\\x", true},
        {"a\\..\\b", true},
        {"a\\..", true},
        {"//..//x", true},
        {"/../x", true},
        {"a//..//b", true},
        {std::string("a\0b", 3), true},
        {"$/../x", true},
        {"a/..b", false},
        {"..a", false},
        {"./a", false},
        {"a/b..", false},
        {"...", false},
        {"/etc/passwd", false},
        {"$packageHash", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectorySource::isDisallowedPath(c.name), c.refused) << "'" << c.name << "'";
    }
}

TEST_F(DirectorySourceTest, RefusedNamesNeverReachTheFileSystem) {
    // The secret lies right beside the served folder, so a name that escaped would find a real
    // file and the test would notice.
    TempFolder outside;
    ASSERT_TRUE(createDirectory(outside / "served"));
    ASSERT_TRUE(writeStringToFile(outside / "secret", "s"));
    DirectorySource source(outside / "served");
    // Every operation is tried with each name, since a refusal in one of them says nothing about
    // the others. The third name steps down first and then up twice, so looking at the start of
    // the name is not enough.
    for (const std::string name : {"../secret", "..\\secret", "x/../../secret"}) {
        EXPECT_FALSE(source.resourceExists(name)) << name;
        EXPECT_EQ(load(source, name), "<missing>") << name;
        EXPECT_EQ(source.openStream(name), nullptr) << name;
        EXPECT_EQ(source.resolveToFileName(name), "") << name;
        EXPECT_TRUE(source.getResourceList(name, flags(Files | Dirs)).empty()) << name;
    }
    EXPECT_EQ(load(source, "/secret"), "<missing>") << "an absolute-looking name stays inside";
}

TEST_F(DirectorySourceTest, ServesFilesOfTheFolder) {
    DirectorySource source(folder.path);
    EXPECT_TRUE(source.isValid());
    EXPECT_EQ(load(source, "a.txt"), "alpha");
    EXPECT_EQ(load(source, "img/deep/c.png"), "sea");
    EXPECT_EQ(load(source, "missing"), "<missing>");
    EXPECT_EQ(load(source, "img"), "<missing>") << "a folder is not a resource";
    EXPECT_TRUE(source.resourceExists("img/b.png"));
    EXPECT_FALSE(source.resourceExists("img"));

    // Filled beforehand so that both outcomes show: a failed load must leave these four bytes
    // alone, a successful one must drop them.
    std::vector<char> data{'k', 'e', 'e', 'p'};
    EXPECT_FALSE(source.loadResource("missing", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "keep");
    ASSERT_TRUE(source.loadResource("a.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "alpha") << "content replaced, not appended";

    auto stream = source.openStream("img/b.png");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->getSize(), 3);
    EXPECT_EQ(source.openStream("nope"), nullptr);

    // Resolving only builds the path and does not ask whether the file exists, so a missing file
    // gets one too.
    EXPECT_EQ(source.resolveToFileName("a.txt"), folder / "a.txt");
    EXPECT_EQ(source.resolveToFileName("not/there.txt"), folder / "not/there.txt");
}

TEST_F(DirectorySourceTest, UninitialisedAndMissingDirectories) {
    // Without a directory the source must answer with nothing, not fall back to the working
    // folder.
    DirectorySource empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.resolveToFileName("a.txt"), "");
    EXPECT_FALSE(empty.resourceExists("a.txt"));
    EXPECT_TRUE(empty.getResourceList("", flags(Files)).empty());

    // Validity follows the disk and is not fixed at construction: the same object turns valid once
    // its folder appears, with no further call to setDirectory.
    DirectorySource later(folder / "later");
    EXPECT_FALSE(later.isValid());
    EXPECT_EQ(later.getDirectory(), folder / "later");
    EXPECT_FALSE(later.resourceExists("f"));
    ASSERT_TRUE(createDirectory(folder / "later"));
    ASSERT_TRUE(writeStringToFile(folder / "later/f", "1"));
    EXPECT_TRUE(later.isValid());
    EXPECT_EQ(load(later, "f"), "1");
}

// In a recursive listing all files come before all folders, and each group is sorted by itself, so
// sub/x.png stands ahead of img.
TEST_F(DirectorySourceTest, ListingsPutFilesBeforeFolders) {
    DirectorySource source(folder.path);
    struct Case {
        std::string path;
        int bits;
        Strings expected;
    };
    // Names are relative to the listed folder, or to the source's root with Full: listing img
    // gives deep/c.png or img/deep/c.png. A missing folder, a path that is a file and an empty set
    // of flags all give an empty list.
    const Case cases[] = {
        {"", Files | Sorted, {"a.txt"}},
        {"", Dirs | Sorted, {"img", "sub"}},
        {"", Files | Dirs | Sorted | Full, {"a.txt", "img", "sub"}},
        {"",
         Files | Dirs | Recursive | Sorted,
         {"a.txt", "img/b.png", "img/deep/c.png", "sub/x.png", "img", "img/deep", "sub"}},
        {"img", Files | Dirs | Recursive | Sorted, {"b.png", "deep/c.png", "deep"}},
        {"img", Files | Dirs | Recursive | Sorted | Full, {"img/b.png", "img/deep/c.png", "img/deep"}},
        {"/img/", Files | Sorted | Full, {"img/b.png"}},
        {"sub", Files | Full, {"sub/x.png"}},
        {"missing", Files | Dirs, {}},
        {"a.txt", Files | Dirs, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(source.getResourceList(c.path, flags(c.bits)), c.expected)
            << "'" << c.path << "' " << c.bits;
    }
}

TEST_F(DirectorySourceTest, BehindAPrefixer) {
    auto source = std::make_shared<DirectorySource>(folder.path);
    SourcePrefixer prefixer(source, "a/b/");
    // Full names must carry the prefix so that they can be loaded through the prefixer again;
    // relative names must not, as they start at the listed folder.
    EXPECT_EQ(prefixer.getResourceList("a/b/sub", flags(Files | Full)), Strings{"a/b/sub/x.png"});
    EXPECT_EQ(prefixer.getResourceList("a/b/sub", flags(Files)), Strings{"x.png"});
    EXPECT_EQ(load(prefixer, "a/b/img/b.png"), "bee");
}

TEST_F(DirectorySourceTest, SetDirectoryAnnouncesTheChange) {
    DirectorySource source(folder.path);
    EventLog log(source);
    // Setting the same folder again is no change and fires nothing. A different one fires a single
    // event with an empty name, which is how the root is named in listings too.
    source.setDirectory(folder.path);
    EXPECT_TRUE(log.take().empty());
    source.setDirectory(folder / "sub");
    EXPECT_EQ(log.take(), (Events{{ResourceEvent::FolderModified, ""}}));
    EXPECT_EQ(load(source, "x.png"), "ex");
}

TEST_F(DirectorySourceTest, PathPrefixes) {
    // The trailing slash must not be doubled when a name is appended, nor stay in front of a name
    // when the prefix is removed.
    DirectorySource source(folder.path + "/");
    EXPECT_EQ(source.removePathPrefix(folder / "img/b.png"), "img/b.png");
    // A path from outside the folder loses just its leading slash.
    EXPECT_EQ(source.removePathPrefix("/elsewhere/x"), "elsewhere/x") << "kept, with a warning";
    DirectorySource dot(".");
    EXPECT_EQ(dot.removePathPrefix("other/x"), "other/x");
    EXPECT_EQ(source.addPathPrefix("x"), folder.path + "/x");
}

TEST(DirectorySourceEvents, ConvertEventType) {
    using E = fs::DirectoryObserver::Event;
    struct Case {
        E::Type observed;
        int expected;
    };
    // The results are resource event bits: 1 modified, 4 added, 8 removed. The two halves of a
    // rename become a removal and an addition. Attribute changes and unknown values give 0, which
    // is no event type.
    const Case cases[] = {{E::Created, 4},
                          {E::Removed, 8},
                          {E::Modified, 1},
                          {E::RenamedOld, 8},
                          {E::RenamedNew, 4},
                          {E::AttributesChanged, 0},
                          {static_cast<E::Type>(0), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DirectorySource::convertEventType(c.observed), c.expected) << c.observed;
}

// Polls until at least `count` events arrived or a generous bound passed.
Events pollFor(DirectorySource& source, EventLog& log, std::size_t count) {
    // The steady clock is not affected when the system time is set during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (log.events.size() < count && std::chrono::steady_clock::now() < deadline) {
        source.pollChanges();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up events that arrived just after the count was reached, so that fewer of them spill
    // into the next step of a test.
    source.pollChanges();
    return log.take();
}

// Searches the whole batch, so extra events and their order do not matter.
bool contains(const Events& events, const std::pair<int, std::string>& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST_F(DirectorySourceTest, PollingTurnsFileChangesIntoEvents) {
    DirectorySource source(folder.path);
    // Must come before the file changes below, as they are reported only while polling is on.
    source.setPollingEnabled(true);
    EventLog log(source);

    // Written in place: a save through a temporary file would add and rename that file first.
    { std::ofstream(folder / "img/new.png") << "1"; }
    Events events = pollFor(source, log, 1);
    ASSERT_FALSE(events.empty());
    // Only the first event is fixed: the new file must be announced before anything else is said
    // about it.
    EXPECT_EQ(events.front(), (std::pair<int, std::string>{ResourceEvent::FileAdded, "img/new.png"}));

    { std::ofstream(folder / "img/new.png", std::ios::app) << "more"; }
    events = pollFor(source, log, 1);
    EXPECT_TRUE(contains(events, {ResourceEvent::FileModified, "img/new.png"}));

    ASSERT_TRUE(moveFile(folder / "a.txt", folder / "b.txt"));
    // A move is two events, the old name removed and the new one added, so waiting for one could
    // return too early.
    events = pollFor(source, log, 2);
    EXPECT_TRUE(contains(events, {ResourceEvent::FileRemoved, "a.txt"}));
    EXPECT_TRUE(contains(events, {ResourceEvent::FileAdded, "b.txt"}));

    ASSERT_TRUE(deleteFile(folder / "img/new.png"));
    events = pollFor(source, log, 1);
    EXPECT_TRUE(contains(events, {ResourceEvent::FileRemoved, "img/new.png"}));
}

// Once a path is deleted, the disk can no longer tell whether it was a folder, so the source has
// to remember its folders. The steps cover folders known from the start, created later, nested,
// and removed together with their parent.
TEST_F(DirectorySourceTest, PollingRecognisesFolders) {
    // Its name begins with maps, so forgetting maps by a plain text prefix would wrongly forget
    // this folder as well.
    ASSERT_TRUE(createDirectory(folder / "maps2"));
    DirectorySource source(folder.path);
    source.setPollingEnabled(true);
    EventLog log(source);

    ASSERT_TRUE(createDirectory(folder / "maps"));
    Events events = pollFor(source, log, 1);
    EXPECT_TRUE(contains(events, {ResourceEvent::FolderModified, "maps"}));
    // Works only if the folder created a moment ago is being watched too.
    ASSERT_TRUE(createDirectory(folder / "maps/inner"));
    events = pollFor(source, log, 1);
    EXPECT_TRUE(contains(events, {ResourceEvent::FolderModified, "maps/inner"}));

    ASSERT_TRUE(deleteDirectory(folder / "maps", true));
    events = pollFor(source, log, 2);
    EXPECT_TRUE(contains(events, {ResourceEvent::FolderModified, "maps"}));
    // A folder the source had forgotten would be reported as a removed file; this covers
    // maps/inner, which goes along with its parent.
    for (const auto& event : events) EXPECT_NE(event.first, ResourceEvent::FileRemoved) << event.second;

    ASSERT_TRUE(deleteDirectory(folder / "maps2"));
    events = pollFor(source, log, 1);
    EXPECT_TRUE(contains(events, {ResourceEvent::FolderModified, "maps2"})) << "a sibling stays known";

    ASSERT_TRUE(deleteDirectory(folder / "img", true));
    events = pollFor(source, log, 1);
    EXPECT_TRUE(contains(events, {ResourceEvent::FolderModified, "img"})) << "a folder known from the start";
}

TEST_F(DirectorySourceTest, LoopingLinksAreSkippedWithOneWarningPerListing) {
    // Each link points to its own name in its own folder, so following it never ends and the
    // system reports an error.
    std::filesystem::create_symlink("loop", folder / "loop");
    std::filesystem::create_symlink("loop", folder / "img/loop");
    LogCapture warnings{{"DirectorySource"}, LogCapture::LoggersLevel};
    // Both links share one message, in path order: img/loop before loop.
    const std::string skipped = "warning|Skipped unreadable entries in resource directory '" + folder.path +
                                "': " + folder.path + "/img/loop (Too many levels of symbolic links), " +
                                folder.path + "/loop (Too many levels of symbolic links)\n";
    DirectorySource source;
    // Polling is enabled first, so setting the directory already has to read the folders, and
    // meets the links while doing so.
    source.setPollingEnabled(true);
    source.setDirectory(folder.path);
    EXPECT_EQ(warnings.take(), skipped) << "the folder cache at start";

    EventLog log(source);
    ASSERT_TRUE(createDirectory(folder / "maps"));
    // The unreadable entries must not keep the rest of the tree from being watched.
    EXPECT_TRUE(contains(pollFor(source, log, 1), {ResourceEvent::FolderModified, "maps"}));

    const auto recursive = static_cast<fs::ListFlags>(1 | 2 | 4 | 8);
    EXPECT_EQ(
        source.getResourceList("", recursive),
        (Strings{"a.txt", "img/b.png", "img/deep/c.png", "sub/x.png", "img", "img/deep", "maps", "sub"}));
    EXPECT_EQ(warnings.take(), skipped) << "one warning for the files and the folders";
    std::vector<char> data;
    // A link that cannot be followed counts as a missing resource, not as an error.
    EXPECT_FALSE(source.resourceExists("loop"));
    EXPECT_FALSE(source.loadResource("loop", data));
}

TEST_F(DirectorySourceTest, DisablingPollingStopsEvents) {
    DirectorySource source(folder.path);
    EXPECT_FALSE(source.isPollingEnabled());
    source.setPollingEnabled(true);
    EXPECT_TRUE(source.isPollingEnabled());
    // Switched on first, so that there is something to stop; a source that never polled would pass
    // without proving it.
    source.setPollingEnabled(false);
    EventLog log(source);
    ASSERT_TRUE(writeStringToFile(folder / "quiet.txt", "q"));
    ASSERT_TRUE(deleteDirectory(folder / "sub", true));
    // Gives a notification time to arrive, so an empty log means it was not delivered rather than
    // late.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    source.pollChanges();
    EXPECT_TRUE(log.take().empty());
}

TEST_F(DirectorySourceTest, EventCoalescenceGoesToTheObserver) {
    DirectorySource source(folder.path);
    // The two durations differ, so settings stored in the wrong field would show.
    fs::DirectoryObserver::CoalescenceSettings settings{true, sf::milliseconds(100), sf::seconds(2)};
    source.setEventCoalescence(settings);
    EXPECT_TRUE(source.getEventCoalescence().enabled);
    EXPECT_EQ(source.getEventCoalescence().interval, sf::milliseconds(100));
    EXPECT_EQ(source.getEventCoalescence().maximum, sf::seconds(2));
}

}  // namespace
}  // namespace res
