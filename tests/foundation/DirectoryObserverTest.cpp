/*
 * A directory observer is driven through its cycle of process() and then pollEvent(), with a clock
 * that the tests advance by hand, so coalescing delays are exact and need no sleeping. Some tests
 * change a real temporary folder; others put notifications into the shared state of a fake watcher
 * and read back what the observer asked of it. In both, process() moves notifications either to
 * the event queue or to entries held back for coalescing, and drain() sees only the queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/DirectoryObserver.h"
#include "platform/FakeFileWatcher.h"
#include "platform/WatchTestHelpers.h"

using fs::DirectoryObserver;
using Event = DirectoryObserver::Event;

namespace {

// Empties the queue in order. Held-back entries do not show up here until a later process()
// releases them.
std::vector<Event> drain(DirectoryObserver& observer) {
    std::vector<Event> events;
    Event event;
    while (observer.pollEvent(event)) events.push_back(event);
    return events;
}

bool contains(const std::vector<Event>& events, Event::Type type, const std::string& path) {
    for (const auto& e : events)
        if (e.type == type && e.path == path) return true;
    return false;
}

// Observer over a real folder with a hand-moved clock.
struct RealObserver {
    // Member order matters: the folder outlives the observer because members are destroyed in
    // reverse, and the clock exists before the lambda can read it. The lambda captures this, so
    // the struct must stay where it was built.
    WatchDir dir;
    sf::Time now;
    DirectoryObserver observer{platform::createFileWatcher, [this] { return now; }};

    // The default mask 31 sets the five lowest bits; AttributesChanged is not among them and has
    // to be added by the caller.
    explicit RealObserver(bool recursive = false, int mask = 31) {
        observer.setWatchedDirectory(dir.path());
        observer.setRecursive(recursive);
        observer.setEventMask(mask);
        observer.startWatching();
    }
    // The interval is the quiet time since the last repeat, the maximum is the age since the first
    // one. Zero switches that limit off.
    void coalesce(bool enabled, float interval, float maximum) {
        observer.setEventCoalescence({enabled, sf::seconds(interval), sf::seconds(maximum)});
    }
    // The clock moves before process(), so notifications picked up in this call count as happening
    // at the new time.
    std::vector<Event> step(float seconds = 0) {
        now += sf::seconds(seconds);
        observer.process();
        return drain(observer);
    }
};

// Observer over the fake watcher: the test injects notifications directly.
struct FakeObserver {
    // Shared with the watcher the factory makes, so the test can still reach it. It must come
    // before the observer, whose initialiser uses it.
    std::shared_ptr<platform::FakeFileWatcher::State> state =
        std::make_shared<platform::FakeFileWatcher::State>();
    sf::Time now;
    DirectoryObserver observer{platform::FakeFileWatcher::factory(state), [this] { return now; }};

    FakeObserver() {
        observer.setWatchedDirectory("root");
        observer.startWatching();
    }
    void notify(int kind, const std::string& path, bool directory = false) {
        state->pending.push_back({path, kind, directory});
    }
};

}  // namespace

TEST(DirectoryObserver, ReportsCreateModifyRenameDelete) {
    RealObserver o;
    // The file is already gone when the single step runs, so the events must come from recorded
    // notifications; comparing folder contents would find nothing.
    o.dir.write("a.txt", "1");
    o.dir.write("a.txt", "2");
    std::filesystem::rename(o.dir.path("a.txt"), o.dir.path("b.txt"));
    std::filesystem::remove(o.dir.path("b.txt"));
    auto events = o.step();
    EXPECT_TRUE(contains(events, Event::Created, o.dir.path("a.txt")));
    EXPECT_TRUE(contains(events, Event::Modified, o.dir.path("a.txt")));
    EXPECT_TRUE(contains(events, Event::RenamedOld, o.dir.path("a.txt")));
    EXPECT_TRUE(contains(events, Event::RenamedNew, o.dir.path("b.txt")));
    EXPECT_TRUE(contains(events, Event::Removed, o.dir.path("b.txt")));
    ASSERT_FALSE(events.empty());
    ASSERT_TRUE(events.front().file);
    EXPECT_EQ(events.front().file->getPath(), events.front().path);
}

TEST(DirectoryObserver, RecursiveSeesInsideFolderCreatedLater) {
    RealObserver o(true);
    o.dir.makeFolder("sub");
    // Written before the observer has processed the creation of "sub", so the observer must also
    // find entries that were there before it could follow the new folder.
    o.dir.write("sub/early.txt", "1");
    auto first = o.step();
    EXPECT_TRUE(contains(first, Event::Created, o.dir.path("sub")));
    EXPECT_TRUE(contains(first, Event::Created, o.dir.path("sub/early.txt")));
    for (const auto& e : first) {
        EXPECT_EQ(e.file->isDirectory(), e.path == o.dir.path("sub")) << e.path;
    }

    o.dir.write("sub/early.txt", "2");
    std::filesystem::rename(o.dir.path("sub/early.txt"), o.dir.path("sub/late.txt"));
    std::filesystem::remove(o.dir.path("sub/late.txt"));
    auto second = o.step();
    EXPECT_TRUE(contains(second, Event::Modified, o.dir.path("sub/early.txt")));
    EXPECT_TRUE(contains(second, Event::RenamedOld, o.dir.path("sub/early.txt")));
    EXPECT_TRUE(contains(second, Event::RenamedNew, o.dir.path("sub/late.txt")));
    EXPECT_TRUE(contains(second, Event::Removed, o.dir.path("sub/late.txt")));
}

TEST(DirectoryObserver, AttributesOnlyWhenMasked) {
    RealObserver plain;
    RealObserver withAttributes(false, 31 | Event::AttributesChanged);
    for (auto* o : {&plain, &withAttributes}) {
        o->dir.write("a", "x");
        // Uses up the creation events, leaving only the permission change for the final step.
        o->step();
        std::filesystem::permissions(o->dir.path("a"), std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(plain.step().empty());
    EXPECT_TRUE(contains(withAttributes.step(), Event::AttributesChanged, withAttributes.dir.path("a")));
}

TEST(DirectoryObserver, QuickModificationsCoalesceIntoOne) {
    RealObserver o;
    o.dir.write("a.txt", "");
    o.step();
    o.coalesce(true, 0.5f, 0);
    for (int i = 0; i < 3; ++i) {
        o.dir.write("a.txt", "x");
        EXPECT_TRUE(o.step(0.1f).empty());
    }
    // Each repeat restarts the interval. The last write was processed at 0.3 s, so 0.49 s later
    // (0.79 s) it is still held, and 0.01 s more (0.80 s) completes the 0.5 s.
    EXPECT_TRUE(o.step(0.49f).empty());
    auto released = o.step(0.01f);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].type, Event::Modified);
    EXPECT_EQ(released[0].path, o.dir.path("a.txt"));
    EXPECT_TRUE(o.step(10).empty());
}

TEST(DirectoryObserver, ContinuousModificationReleasedByMaximumAge) {
    RealObserver o;
    o.dir.write("a.txt", "");
    o.step();
    // Writes come every 0.5 s, so the quiet interval of 1 s is never reached and only the maximum
    // of 2 s can release. The write at 2.5 s is absorbed by the entry released in that step, which
    // is why the next entry starts at 3.0 s.
    o.coalesce(true, 1, 2);
    std::vector<float> releases;
    for (int i = 1; i <= 10; ++i) {
        o.dir.write("a.txt", "x");
        for (const auto& e : o.step(0.5f)) {
            EXPECT_EQ(e.type, Event::Modified);
            releases.push_back(o.now.asSeconds());
        }
    }
    // First entry made at 0.5 s is 2 s old at 2.5 s; the next, made at 3.0 s, at 5.0 s.
    EXPECT_EQ(releases, (std::vector<float>{2.5f, 5.0f}));
}

TEST(DirectoryObserver, CreateAndRemoveAreNeverHeldBack) {
    RealObserver o;
    // With both times zero a modification stays held, so Modified must be missing below while
    // Created and Removed pass straight through.
    o.coalesce(true, 0, 0);
    o.dir.write("a.txt", "x");
    std::filesystem::remove(o.dir.path("a.txt"));
    auto events = o.step();
    EXPECT_TRUE(contains(events, Event::Created, o.dir.path("a.txt")));
    EXPECT_TRUE(contains(events, Event::Removed, o.dir.path("a.txt")));
    EXPECT_FALSE(contains(events, Event::Modified, o.dir.path("a.txt")));
}

TEST(DirectoryObserver, ZeroTimesHoldUntilCoalescingIsDisabled) {
    FakeObserver f;
    f.observer.setEventCoalescence({true, sf::Time::Zero, sf::Time::Zero});
    f.notify(platform::KindModified, "root/a");
    f.notify(platform::KindModified, "root/b");
    f.observer.process();
    f.now += sf::seconds(1000);
    f.observer.process();
    EXPECT_TRUE(drain(f.observer).empty());

    // Disabling ends the hold, and the following process() has moved the entries to the queue by
    // the time it is drained.
    f.observer.setEventCoalescence({false, sf::Time::Zero, sf::Time::Zero});
    f.observer.process();
    auto events = drain(f.observer);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(contains(events, Event::Modified, "root/a"));
    EXPECT_TRUE(contains(events, Event::Modified, "root/b"));
}

TEST(DirectoryObserver, UncoalescedRepeatReplacesPendingEntry) {
    FakeObserver f;
    f.observer.setEventCoalescence({true, sf::seconds(1), sf::Time::Zero});
    f.notify(platform::KindModified, "root/a");
    f.observer.process();
    // The held entry and this direct push must give one event in total. An entry left behind would
    // fall due after 1 s and make it two by the 5 s mark.
    f.observer.pushEvent(Event{Event::Modified, "root/a", nullptr}, false);
    f.now += sf::seconds(5);
    f.observer.process();
    EXPECT_EQ(drain(f.observer).size(), 1u);
}

TEST(DirectoryObserver, PendingEventsSurviveStopWatching) {
    FakeObserver f;
    f.observer.setEventCoalescence({true, sf::seconds(1), sf::Time::Zero});
    f.notify(platform::KindModified, "root/a");
    f.observer.process();
    // Stopping keeps the held entry, and process() still releases it once its second has passed.
    f.observer.stopWatching();
    f.now += sf::seconds(1);
    f.observer.process();
    EXPECT_EQ(drain(f.observer).size(), 1u);
}

TEST(DirectoryObserver, QueueOverflowIsModificationOfRootNotHeldBack) {
    FakeObserver f;
    f.observer.setEventCoalescence({true, sf::seconds(1), sf::Time::Zero});
    // An ordinary modification would be held for 1 s here; a change of the root is delivered by
    // the first process() without moving the clock.
    f.notify(platform::KindRootChanged, "root", true);
    f.observer.process();
    auto events = drain(f.observer);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Event::Modified);
    EXPECT_EQ(events[0].path, "root");
    EXPECT_TRUE(events[0].file->isDirectory());
}

TEST(DirectoryObserver, MaskTranslatesToWatcherKinds) {
    struct Case {
        int mask;
        int kinds;
    };
    // Observer bits and watcher kinds are numbered differently. Mask 4 needs two kinds, 4 and 16,
    // giving 20, and mask 32 becomes kind 8. The default 31 therefore gives 1+2+4+16+32+64 = 119,
    // without kind 8.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{4, 4 | 16}, Case{8, 32}, Case{16, 64}, Case{32, 8},
                          Case{31, 1 | 2 | 4 | 16 | 32 | 64}}) {
        FakeObserver f;
        f.observer.setEventMask(c.mask);
        EXPECT_EQ(f.state->kinds, c.kinds) << c.mask;
    }
}

TEST(DirectoryObserver, RestartsOnlyOnRealChanges) {
    FakeObserver f;
    EXPECT_EQ(f.state->watchCalls, 1);
    // These three calls repeat the values already in force, so the watcher is not restarted.
    f.observer.setWatchedDirectory("root");
    f.observer.setEventMask(31);
    f.observer.setRecursive(false);
    EXPECT_EQ(f.state->watchCalls, 1);
    f.observer.setWatchedDirectory("other");
    EXPECT_EQ(f.state->directory, "other");
    f.observer.setRecursive(true);
    EXPECT_TRUE(f.state->recursive);
    f.observer.updateSettings();
    // One call from the constructor, one for the new directory, one for the recursive flag, and
    // one because updateSettings() restarts even when nothing changed.
    EXPECT_EQ(f.state->watchCalls, 4);
}

TEST(DirectoryObserver, EmptyDirectoryOrMaskWatchesNothing) {
    for (int variant = 0; variant < 2; ++variant) {
        FakeObserver f;
        f.observer.stopWatching();
        // Drops the constructor's call from the count, so only calls made after this point are
        // seen.
        f.state->watchCalls = 0;
        if (variant == 0) f.observer.setWatchedDirectory("");
        if (variant == 1) f.observer.setEventMask(0);
        f.observer.startWatching();
        // isWatching() tells that the observer was started, not that a watcher is running
        // underneath.
        EXPECT_TRUE(f.observer.isWatching());
        EXPECT_EQ(f.state->watchCalls, 0);
        f.notify(platform::KindCreated, "root/a");
        f.observer.process();
        EXPECT_TRUE(drain(f.observer).empty());
    }
}

TEST(DirectoryObserver, PollEventOnEmptyQueueLeavesArgument) {
    FakeObserver f;
    Event event{Event::Removed, "untouched", nullptr};
    EXPECT_FALSE(f.observer.pollEvent(event));
    EXPECT_EQ(event.type, Event::Removed);
    EXPECT_EQ(event.path, "untouched");
}

TEST(DirectoryObserver, WatcherFailuresLeaveObserverStoppedWithQueue) {
    FakeObserver f;
    f.notify(platform::KindCreated, "root/a");
    f.observer.process();
    f.state->failPoll = true;
    // A failed poll stops the observer, but the creation queued by the earlier process() can still
    // be drained.
    f.observer.process();
    EXPECT_FALSE(f.observer.isWatching());
    EXPECT_EQ(drain(f.observer).size(), 1u);

    f.state->failWatch = true;
    f.observer.startWatching();
    EXPECT_FALSE(f.observer.isWatching());
    // failPoll is still set from the first half, so both flags are cleared before the restart.
    f.state->failWatch = f.state->failPoll = false;
    f.observer.startWatching();
    EXPECT_TRUE(f.observer.isWatching());
}

TEST(DirectoryObserver, ClearQueueKeepsPendingEntries) {
    FakeObserver f;
    f.observer.setEventCoalescence({true, sf::seconds(1), sf::Time::Zero});
    f.notify(platform::KindCreated, "root/a");
    f.notify(platform::KindModified, "root/b");
    f.observer.process();
    // The creation is already in the queue and is lost here; the modification is held separately
    // and falls due after 1 s.
    f.observer.clearQueue();
    f.now += sf::seconds(1);
    f.observer.process();
    auto events = drain(f.observer);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].path, "root/b");
}
