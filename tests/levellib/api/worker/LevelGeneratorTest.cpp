/*
 * Runs the level generator against FakeGame, whose generate blocks the worker thread until a test
 * hands out a permit. A test can thus hold a request pending, look at the slot table or the queue,
 * and then let the result through. What the worker records is written under the game's mutex;
 * tests read it either through read or after cleanUp or waitForLevel has returned. The global
 * allocation functions are replaced as well, so that one thread can be made to run out of memory
 * while the others carry on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/LevelGenerator.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/support/PrintCapture.h"

namespace {
// Set on a thread, every allocation there fails, as when memory has run out.
thread_local bool allocationsFail = false;
}  // namespace

// Optimised builds inline these forms into the callers and then take the malloc and free inside
// them for a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (allocationsFail) throw std::bad_alloc();
    // malloc(0) may return null, which would be taken here for exhausted memory, while operator
    // new must give a non-null pointer even for size 0. Asking for one byte avoids that.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// Both replaced forms of new take their memory from malloc, so free is the right release for a
// block from either.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
// The standard library's temporary buffers come from the nothrow form: it must share the heap
// of the replaced forms, or their release would free what another allocator gave out.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The nothrow form reports failure with null instead of an exception, but obeys the same
    // per-thread flag.
    return allocationsFail ? nullptr : std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace ossar {
namespace {

// These values travel in runFlags, which FakeGame reads as the way to fail; 0, the default of
// request, succeeds.
constexpr int32_t kThrowError = 1;
constexpr int32_t kFailAssert = 2;
// The request fails and no memory is left on the worker until the game's next call.
constexpr int32_t kOutOfMemory = 3;

// A game whose requests wait for permits, so tests decide when each one finishes.
class FakeGame final : public LevelGame {
public:
    // Keeps the texts in the order the worker delivers them, duplicates included, so a test can
    // count the posts.
    bool initGame(const String& text) override {
        std::lock_guard lock(mutex_);
        inits.push_back(text);
        return true;
    }

    // Notes the request, waits for a permit and then fails or builds a record as runFlags says.
    // The failures come after the wait, so a failing request can be held like a normal one.
    std::unique_ptr<LevelDataRecord> generate(const OssarLevel_GenerationParameters& params) override {
        // An earlier kOutOfMemory request may have left the flag set on this thread, and the
        // recording below allocates.
        allocationsFail = false;
        std::unique_lock lock(mutex_);
        // The number is 1 for the first request and is raised before the wait, so waitStarted
        // returns while the request is still held.
        const int id = ++started;
        // The strings are copied when the worker runs, not when the caller posted, so a pointer
        // into a buffer the caller has since freed would show up here.
        seeds.emplace_back(params.seedText);
        std::vector<std::pair<std::string, int>> counts;
        for (int32_t i = 0; i < params.numItemCounts; ++i)
            counts.emplace_back(params.itemCounts[i].name, params.itemCounts[i].count);
        itemCounts.push_back(counts);
        // Wakes waitStarted, which sleeps on the same condition variable as the permit wait below;
        // with two kinds of waiter, notify_all is needed.
        changed_.notify_all();
        // The wait gives up the mutex, so hold, release and read can be called while a request is
        // blocked here.
        changed_.wait(lock, [&] { return unlimited_ || permits_ > 0; });
        // Permits are used up only in held mode; unlimited requests leave the count alone.
        if (!unlimited_) --permits_;
        if (params.runFlags == kThrowError) throw std::runtime_error("broken floor");
        if (params.runFlags == kFailAssert) GameAssert(false, u"weights \u00e9");
        if (params.runFlags == kOutOfMemory) {
            // The error is built while memory can still be had, because its text may need the
            // heap. The flag goes up last, so whatever handles the throw on this thread runs with
            // every operator new failing.
            std::runtime_error error("out of memory");
            allocationsFail = true;
            throw error;
        }
        auto record = std::make_unique<LevelDataRecord>();
        // The request's number goes out in the view, which lets a test tell whose result a slot
        // holds. Numbers start at 1, so 0 means the view was not built here; above 255 they would
        // wrap.
        record->view.bossNumber = static_cast<uint8_t>(id);
        record->publish();
        return record;
    }

    // Clears the flag too, since a collection may be the first call the worker makes after a
    // kOutOfMemory request.
    void collectGarbage() override {
        allocationsFail = false;
        std::lock_guard lock(mutex_);
        ++collections;
    }

    // Must come before the request is posted, or the worker may already have passed the permit
    // check.
    void hold() {
        std::lock_guard lock(mutex_);
        unlimited_ = false;
    }
    // Permits add up and are kept, so one given before the worker reaches its wait is not lost.
    void release(int count) {
        std::lock_guard lock(mutex_);
        permits_ += count;
        changed_.notify_all();
    }
    void releaseAll() {
        std::lock_guard lock(mutex_);
        unlimited_ = true;
        changed_.notify_all();
    }
    // Counts requests that have begun, not finished, over the whole life of the fixture. With one
    // worker, a second start also shows that the first request has ended.
    void waitStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started >= count; });
    }
    // Evaluates f under the mutex, for looking at the recorded state while the worker may be
    // running.
    template <class F>
    auto read(F&& f) {
        std::lock_guard lock(mutex_);
        return f();
    }

    std::vector<String> inits;
    std::vector<std::string> seeds;
    std::vector<std::vector<std::pair<std::string, int>>> itemCounts;
    int started = 0;
    int collections = 0;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool unlimited_ = true;
    int permits_ = 0;
};

// The generator keeps a reference to the game, so the game is declared before it and destroyed
// after it; the print capture comes first and outlives both.
class LevelGeneratorTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Requests still held must be let go first: cleanUp waits for the queue to drain and would
        // otherwise never return.
        game.releaseAll();
        generator.cleanUp();
    }

    OssarLevel_GenerationParameters request(int32_t runFlags = 0) {
        OssarLevel_GenerationParameters record;
        MakeDefaultParameters(record);
        // An empty seed is accepted where a null one is refused, and the literal outlives the
        // returned copy of the record.
        record.seedText = "";
        record.runFlags = runFlags;
        return record;
    }
    int generate(int32_t runFlags = 0) {
        // The record dies when this returns, usually before the worker has read the request, so
        // each test using this helper relies on the generator taking its own copy.
        auto record = request(runFlags);
        return generator.generateLevel(&record);
    }

    test::PrintCapture printed;
    FakeGame game;
    LevelGenerator generator{game};
};

// Floor building sorts with temporary buffers; in this program they come from the replaced heap.
TEST(ReplacedAllocation, TemporaryBuffersOfTheStandardLibraryAreReleasedByTheirOwnHeap) {
    std::vector<int> values(4096);
    // Gives scattered values with many repeats: 0, 919, 838 and so on, 4096 entries over at most
    // 1000 different values.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>((i * 7919) % 1000);
    std::stable_sort(values.begin(), values.end());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(LevelGeneratorTest, NullUntilReadyThenTheSameView) {
    game.hold();
    const int slot = generate();
    ASSERT_EQ(slot, 0);
    // From here the worker is known to be blocked inside generate, so the pending checks below do
    // not race with it.
    game.waitStarted(1);
    EXPECT_EQ(generator.getLevelData(slot), nullptr);
    EXPECT_EQ(generator.getLevelStatus(slot), LevelResultSlot::kPending);
    game.release(1);
    EXPECT_EQ(generator.waitForLevel(slot), LevelResultSlot::kReady);
    const LevelDataView* view = generator.getLevelData(slot);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->bossNumber, 1);
    EXPECT_EQ(generator.getLevelData(slot), view);
    EXPECT_EQ(&generator.getLevelRecord(slot)->view, view);
}

TEST_F(LevelGeneratorTest, SlotsAreReusedLowestFirstAndTheTailTrimmed) {
    for (int expected : {0, 1, 2}) EXPECT_EQ(generate(), expected);
    // Waiting first keeps the frees below from hitting pending slots, which is a separate test.
    for (int slot : {0, 1, 2}) generator.waitForLevel(slot);
    // Slot 2 behind it is still in use, so the table keeps its length of 3 and the gap is what the
    // next request gets.
    generator.freeLevel(1);
    EXPECT_EQ(generator.slotCount(), 3u);
    EXPECT_EQ(generator.getLevelData(1), nullptr);
    EXPECT_EQ(generate(), 1);
    generator.waitForLevel(1);
    generator.freeLevel(2);
    EXPECT_EQ(generator.slotCount(), 2u);
    generator.freeLevel(0);
    EXPECT_EQ(generator.slotCount(), 2u) << "slot 1 is still in use";
    // Trims slot 1 together with slot 0, which was already free in front of it, so the count falls
    // from 2 straight to 0.
    generator.freeLevel(1);
    EXPECT_EQ(generator.slotCount(), 0u);
    EXPECT_EQ(generate(), 0);
}

TEST_F(LevelGeneratorTest, AResultForAFreedPendingSlotIsDropped) {
    game.hold();
    const int first = generate();
    game.waitStarted(1);
    generator.freeLevel(first);  // against the caller's rule: freed while pending
    EXPECT_EQ(generator.slotCount(), 0u);
    const int second = generate();
    EXPECT_EQ(second, first) << "the slot number is handed out again";
    // One permit lets only the first request end. Its result then had its chance to land in the
    // reused slot before the checks below.
    game.release(1);
    game.waitStarted(2);  // the first request has finished and the second is running
    EXPECT_EQ(generator.getLevelStatus(second), LevelResultSlot::kPending);
    EXPECT_EQ(generator.getLevelData(second), nullptr);
    game.release(1);
    ASSERT_EQ(generator.waitForLevel(second), LevelResultSlot::kReady);
    EXPECT_EQ(generator.getLevelData(second)->bossNumber, 2) << "the view is the second request's";
}

TEST_F(LevelGeneratorTest, ErrorsEndTheRequestWithAnEmptyLevel) {
    const int thrown = generate(kThrowError);
    const int asserted = generate(kFailAssert);
    // Queued behind the two failures, so it completes only if the worker thread outlives both
    // exceptions.
    const int normal = generate();
    for (int slot : {thrown, asserted}) {
        ASSERT_EQ(generator.waitForLevel(slot), LevelResultSlot::kReady);
        const LevelDataView* view = generator.getLevelData(slot);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->numEnemies, 0);
        EXPECT_EQ(view->mapGrid.cells, nullptr);
        // FakeGame numbers its records from 1, so 0 shows that this level did not come from it.
        EXPECT_EQ(view->bossNumber, 0);
        EXPECT_EQ(view->carriedEnemies[0], kEmptyEnemy);
    }
    EXPECT_EQ(generator.waitForLevel(normal), LevelResultSlot::kReady) << "the worker carries on";
    const std::string text = printed.text();
    EXPECT_NE(text.find("OssarLevel error: An exception was thrown during level generation: broken floor\n"),
              std::string::npos)
        << text;
    // The message is UTF-16 in the game and UTF-8 in the printed line: the single unit 00e9
    // becomes the two bytes c3 a9.
    EXPECT_NE(text.find("OssarLevel error: An exception was thrown during level generation: Assertion "
                        "failed! weights \xc3\xa9\n"),
              std::string::npos)
        << text;
}

// Neither the error line nor the empty level can be made: the slot still becomes ready, with the
// shared empty view, and freeing it gives it back.
TEST_F(LevelGeneratorTest, ARequestWithoutMemoryForItsEmptyLevelGetsTheSharedOne) {
    const int failed = generate(kOutOfMemory);
    ASSERT_EQ(generator.waitForLevel(failed), LevelResultSlot::kReady);
    const LevelDataView* view = generator.getLevelData(failed);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->numEnemies, 0);
    EXPECT_EQ(view->mapGrid.cells, nullptr);
    EXPECT_EQ(view->carriedEnemies[0], kEmptyEnemy);
    // The shared view has no record behind it, so this lookup gives null although the slot is
    // ready and has a view.
    EXPECT_EQ(generator.getLevelRecord(failed), nullptr);
    // The worker's next call clears the failure flag, so this request is built normally.
    const int next = generate();
    ASSERT_EQ(generator.waitForLevel(next), LevelResultSlot::kReady);
    EXPECT_NE(generator.getLevelData(next), view) << "a built level has its own view";
    generator.freeLevel(failed);
    EXPECT_EQ(generator.getLevelData(failed), nullptr);
    EXPECT_EQ(generate(), failed) << "the freed slot is handed out again";
}

// While cleanUp waits for the worker to drain, the other calls go on; what they post still runs.
TEST_F(LevelGeneratorTest, OtherCallsGoOnWhileCleanUpDrains) {
    game.hold();
    const int held = generate();
    game.waitStarted(1);
    std::thread stopper([&] { generator.cleanUp(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // cleanUp is joining by now
    auto posted = std::async(std::launch::async, [&] { return generate(); });
    // The time limit turns a blocked generateLevel into a failed expectation; releaseAll below
    // then frees the threads, so the test still ends.
    const bool returned = posted.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "generateLevel waited for the drain";
    game.releaseAll();
    stopper.join();
    // No wait is needed for the held request, because the joined cleanUp returned only after the
    // queue had drained.
    EXPECT_EQ(generator.getLevelStatus(held), LevelResultSlot::kReady);
    EXPECT_EQ(generator.waitForLevel(posted.get()), LevelResultSlot::kReady);
}

TEST_F(LevelGeneratorTest, InitPostsOncePerChangedText) {
    generator.init("<a/>");
    generator.init("<a/>");
    // Draining the queue makes sure each posted text has reached the game and that the plain read
    // of inits below has no worker to race with.
    generator.cleanUp();
    EXPECT_EQ(game.inits.size(), 1u);
    generator.init("<b/>");
    // Posted although it was given before: a text is compared with the one given last, which is
    // now the other one, not with the whole history.
    generator.init("<a/>");
    // Null posts nothing and leaves an error line instead.
    generator.init(nullptr);
    generator.cleanUp();
    EXPECT_EQ(game.inits, (std::vector<String>{u"<a/>", u"<b/>", u"<a/>"}));
    EXPECT_NE(printed.text().find("OssarLevel error: "), std::string::npos);
}

// A text longer than the documented limit never reaches the game, and is refused again when given
// again; one of the limit's length is taken.
TEST_F(LevelGeneratorTest, InitRefusesATextOverTheSizeLimit) {
    const std::string atTheLimit(OSSARLEVEL_MAX_GAME_DATA_BYTES, 'x');
    const std::string overTheLimit = atTheLimit + "x";
    generator.init(overTheLimit.c_str());
    generator.init(overTheLimit.c_str());
    generator.init(atTheLimit.c_str());
    generator.cleanUp();
    ASSERT_EQ(game.inits.size(), 1u);
    EXPECT_EQ(game.inits[0].size(), atTheLimit.size());
    // The number is written out, so a change of the limit shows here too. The line is expected
    // twice, since a refused text is not remembered as the current one.
    const std::string refusal =
        "OssarLevel error: the game data is longer than 4194304 bytes and is refused\n";
    EXPECT_EQ(printed.text(), refusal + refusal);
}

// A leading UTF-8 byte-order mark never reaches the game: the text with it is the same text.
TEST_F(LevelGeneratorTest, InitSkipsALeadingByteOrderMark) {
    generator.init("\xEF\xBB\xBF<bonewaltzer/>");
    generator.init("<bonewaltzer/>");
    // Only a mark at the very start is dropped; inside the text the same three bytes are kept.
    generator.init("<a>\xEF\xBB\xBF</a>");
    generator.cleanUp();
    EXPECT_EQ(game.inits, (std::vector<String>{u"<bonewaltzer/>", widen("<a>\xEF\xBB\xBF</a>")}));
}

TEST_F(LevelGeneratorTest, ConcurrentInitOfOneTextPostsOnce) {
    std::vector<std::thread> callers;
    // Comparing with the last text and posting must be one step in the generator, or two of these
    // eight threads could both see a new text and post it.
    for (int i = 0; i < 8; ++i) callers.emplace_back([&] { generator.init("<same/>"); });
    for (auto& t : callers) t.join();
    generator.cleanUp();
    EXPECT_EQ(game.inits.size(), 1u);
}

// Every free posts a collection, whatever the slot number, but one that waits for the worker
// stands for all: frees pile up no work, and the worker takes what is queued in posting order.
TEST_F(LevelGeneratorTest, FreesWhileACollectionWaitsQueueNothingMore) {
    game.hold();
    const int held = generate();
    game.waitStarted(1);
    const int queued = generate();
    // Alternates between -1 and 1048576, both outside the table, so no slot is freed and only the
    // collection requests are exercised.
    for (int i = 0; i < 100000; ++i) generator.freeLevel(i % 2 == 0 ? -1 : 1 << 20);
    // The held request is not counted: the worker has already taken it off the queue.
    EXPECT_EQ(generator.waitingCommands(), 2u) << "the second request and one collection";
    game.releaseAll();
    generator.cleanUp();
    EXPECT_EQ(generator.getLevelStatus(held), LevelResultSlot::kReady);
    EXPECT_EQ(generator.getLevelStatus(queued), LevelResultSlot::kReady);
    EXPECT_EQ(game.collections, 2) << "one for the frees, one for cleanUp";
    generator.freeLevel(-1);
    generator.cleanUp();
    // Two from before, one for this free and one for the second cleanUp.
    EXPECT_EQ(game.collections, 4) << "a free after the collection ran posts one again";
}

TEST_F(LevelGeneratorTest, CleanUpDrainsTheQueueAndAWorkerStartsAgain) {
    generator.cleanUp();  // no worker yet: nothing happens
    EXPECT_EQ(game.read([&] { return game.collections; }), 0);
    const int slot = generate();
    generator.cleanUp();
    EXPECT_EQ(generator.getLevelStatus(slot), LevelResultSlot::kReady)
        << "cleanUp returns after the queue drained";
    // Only the second cleanUp had a worker to stop, so only that one ran a collection.
    EXPECT_EQ(game.collections, 1);
    const LevelDataView* kept = generator.getLevelData(slot);
    EXPECT_NE(kept, nullptr) << "views survive cleanUp";
    // The worker was stopped by cleanUp, so this request needs a fresh one.
    const int next = generate();
    EXPECT_EQ(generator.waitForLevel(next), LevelResultSlot::kReady);
}

TEST_F(LevelGeneratorTest, CallerBuffersMayBeFreedRightAfterTheCall) {
    game.hold();
    auto seed = std::make_unique<char[]>(16);
    std::strcpy(seed.get(), "my seed");
    auto name = std::make_unique<char[]>(16);
    std::strcpy(name.get(), "weapon_dagger");
    auto pairs = std::make_unique<ItemCountPair[]>(1);
    pairs[0].name = name.get();
    pairs[0].count = 4;
    auto record = std::make_unique<OssarLevel_GenerationParameters>(request());
    record->seedText = seed.get();
    record->itemCounts = pairs.get();
    record->numItemCounts = 1;
    const int slot = generator.generateLevel(record.get());
    // Overwrites the buffers before freeing them, as freed memory often keeps its old bytes and
    // would hide a pointer that was kept. Fifteen of the 16 bytes are filled, so the last zero
    // still ends the string.
    std::memset(seed.get(), 'x', 15);
    std::memset(name.get(), 'y', 15);
    seed.reset();
    name.reset();
    pairs.reset();
    record.reset();
    game.release(1);
    ASSERT_EQ(generator.waitForLevel(slot), LevelResultSlot::kReady);
    EXPECT_EQ(game.seeds, (std::vector<std::string>{"my seed"}));
    EXPECT_EQ(game.itemCounts[0], (std::vector<std::pair<std::string, int>>{{"weapon_dagger", 4}}));
}

TEST_F(LevelGeneratorTest, BadRecordsAreRefusedBeforeASlotIsReserved) {
    EXPECT_EQ(generator.generateLevel(nullptr), -1);
    auto noSeed = request();
    noSeed.seedText = nullptr;
    EXPECT_EQ(generator.generateLevel(&noSeed), -1);
    auto noPairs = request();
    // Two pairs are announced but no array is given, which must be refused before anything reads
    // through the pointer.
    noPairs.numItemCounts = 2;
    EXPECT_EQ(generator.generateLevel(&noPairs), -1);
    auto nullName = request();
    // Value-initialised, so its name is null while the array itself is present.
    ItemCountPair pair{};
    nullName.itemCounts = &pair;
    nullName.numItemCounts = 1;
    EXPECT_EQ(generator.generateLevel(&nullName), -1);
    EXPECT_EQ(generator.slotCount(), 0u);
    generator.cleanUp();
    // Checked after cleanUp, when a request wrongly posted would have run.
    EXPECT_EQ(game.started, 0);
    const std::string text = printed.text();
    size_t lines = 0;
    for (size_t at = text.find("OssarLevel error: generateLevel refused"); at != std::string::npos;
         at = text.find("OssarLevel error: generateLevel refused", at + 1)) {
        // The search resumes one character past each hit, so this counts the refusals, one for
        // each of the four bad records.
        ++lines;
    }
    EXPECT_EQ(lines, 4u) << text;
}

TEST_F(LevelGeneratorTest, NumbersOutsideTheTable) {
    EXPECT_EQ(generator.getLevelData(-1), nullptr);
    EXPECT_EQ(generator.getLevelData(7), nullptr);
    // Status 0 is the answer for a number with no slot, and waitForLevel gives it at once instead
    // of blocking.
    EXPECT_EQ(generator.getLevelStatus(-1), 0);
    EXPECT_EQ(generator.waitForLevel(3), 0);
    generator.freeLevel(-1);
    generator.cleanUp();
    EXPECT_EQ(game.collections, 2) << "a free outside the table and the clean-up each queue one collection";
    generator.freeLevel(5);
    generator.cleanUp();
    EXPECT_EQ(game.collections, 4);
    EXPECT_EQ(generator.slotCount(), 0u);
}

TEST_F(LevelGeneratorTest, ManyCallersWhileTheWorkerStopsAndStarts) {
    std::atomic<bool> stop{false};
    // Stops the worker over and over while the callers post, so requests keep meeting a worker
    // that is ending or not yet started.
    std::thread stopper([&] {
        while (!stop) {
            generator.cleanUp();
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> callers;
    std::atomic<int> ready{0};
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                const int slot = generate();
                // The view is looked up before the free below, after which the slot number may
                // already belong to another caller.
                if (generator.waitForLevel(slot) == LevelResultSlot::kReady && generator.getLevelData(slot))
                    ++ready;
                generator.freeLevel(slot);
            }
        });
    }
    for (auto& t : callers) t.join();
    // Set only after the callers have joined, so the stopping overlaps all of their work.
    stop = true;
    stopper.join();
    // Four callers with 25 requests each; one lost or failed request would leave the count below
    // 100.
    EXPECT_EQ(ready.load(), 100);
    EXPECT_EQ(generator.slotCount(), 0u);
}

}  // namespace
}  // namespace ossar
