// Kept objects belong to the thread's storage: one object per tag, one set per storage, all of
// them freed when the storage ends, and one shared set for the threads without storage.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "levellib/runtime/ThreadStorage.h"

namespace ossar {
namespace {

// Counts constructions minus destructions. It is a plain int, so the tests touch it from one
// thread at a time, joining each thread before going on.
int liveKeptCounters = 0;

struct KeptCounter {
    KeptCounter() { ++liveKeptCounters; }
    ~KeptCounter() { --liveKeptCounters; }
    KeptCounter(const KeptCounter&) = delete;
    KeptCounter& operator=(const KeptCounter&) = delete;
    std::vector<int> values;
};

// The tags are declared but not defined: they serve as template arguments that keep two objects of
// the same type apart.
struct KeptFirstTag;
struct KeptSecondTag;

KeptCounter& keptFirst() { return ThreadStorage::Kept<KeptCounter, KeptFirstTag>(); }
KeptCounter& keptSecond() { return ThreadStorage::Kept<KeptCounter, KeptSecondTag>(); }

TEST(ThreadStorage, EachTagKeepsOneObjectUntilTheStorageEnds) {
    // A baseline rather than zero, because objects in the shared set may already be alive.
    const int before = liveKeptCounters;
    {
        ThreadStorage storage;
        keptFirst().values.push_back(7);
        EXPECT_EQ(&keptFirst(), &keptFirst());
        EXPECT_NE(&keptFirst(), &keptSecond());
        EXPECT_EQ(keptFirst().values, std::vector<int>{7});
        EXPECT_TRUE(keptSecond().values.empty());
        {
            ThreadStorage inner;
            EXPECT_TRUE(keptFirst().values.empty()) << "a storage inside another has objects of its own";
        }
        EXPECT_EQ(keptFirst().values, std::vector<int>{7}) << "the outer storage is the thread's again";
        // The inner storage's counter is already gone, which leaves the outer storage's first and
        // second.
        EXPECT_EQ(liveKeptCounters, before + 2);
    }
    EXPECT_EQ(liveKeptCounters, before);
}

TEST(ThreadStorage, ThreadsWithStorageKeepTheirOwnAndOthersShareOne) {
    // No storage is open on this thread, so this is the shared object. Fetching it before the
    // baseline is read keeps its creation out of the later comparison.
    KeptCounter* shared = &keptFirst();
    KeptCounter* ownOfWorker = nullptr;
    KeptCounter* sharedOfHelper = nullptr;
    int liveAfterWorker = -1;
    const int before = liveKeptCounters;
    std::thread worker([&] {
        {
            ThreadStorage storage;
            ownOfWorker = &keptFirst();
        }
        liveAfterWorker = liveKeptCounters;
    });
    worker.join();
    std::thread helper([&] { sharedOfHelper = &keptFirst(); });
    helper.join();
    // The worker's object has been destroyed by now, so its pointer is compared but must not be
    // dereferenced.
    EXPECT_NE(ownOfWorker, shared);
    EXPECT_EQ(liveAfterWorker, before) << "the worker's objects end with its storage, not at its exit";
    EXPECT_EQ(sharedOfHelper, shared);
}

}  // namespace
}  // namespace ossar
