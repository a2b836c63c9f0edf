#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/FirstUse.h"

namespace ossar {
namespace {

std::atomic<int> firstUseMade{0};

struct FirstUseProbe {
    FirstUseProbe() { firstUseMade.fetch_add(1); }
    int value = 7;
};

FirstUseProbe& makeFirstUseProbe() {
    static FirstUseProbe counted;
    return counted;
}

FirstUseProbe& makeRacedProbe() {
    static FirstUseProbe counted;
    return counted;
}

using ProbeUse = FirstUse<FirstUseProbe, makeFirstUseProbe>;
using RacedUse = FirstUse<FirstUseProbe, makeRacedProbe>;

// Nothing is made before the first use; every use, first or later, answers the one static.
TEST(FirstUse, MakesOnFirstUseAndAnswersTheSameStaticAfter) {
    const int before = firstUseMade.load();
    FirstUseProbe& first = ProbeUse::Get();
    EXPECT_EQ(firstUseMade.load(), before + 1);
    EXPECT_EQ(&first, &makeFirstUseProbe());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&ProbeUse::Get(), &first);
    EXPECT_EQ(firstUseMade.load(), before + 1);
    EXPECT_EQ(first.value, 7);
}

// Threads racing on the first use all answer the one static, made once.
TEST(FirstUse, ThreadsRacingOnTheFirstUseShareOneStatic) {
    const int before = firstUseMade.load();
    std::atomic<bool> go{false};
    std::vector<FirstUseProbe*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = &RacedUse::Get();
        });
    go.store(true);
    for (std::thread& thread : threads) thread.join();
    for (FirstUseProbe* counted : seen) EXPECT_EQ(counted, &makeRacedProbe());
    EXPECT_EQ(firstUseMade.load(), before + 1);
}

// Resetting swaps fresh contents into the statics: their addresses stay what the accessors answer.
TEST(FirstUse, FloorAndListsKeepTheirAddressesThroughResets) {
    LevelState* const state = &levelState();
    LevelLists* const lists = &levelLists();
    EXPECT_EQ(state, &detail::makeLevelState());
    EXPECT_EQ(lists, &detail::makeLevelLists());
    levelState().tileChangeCount = 5;
    levelLists().entityIdCounter = 9;
    ResetLevelState();
    ResetLevelLists();
    EXPECT_EQ(&levelState(), state);
    EXPECT_EQ(&levelLists(), lists);
    EXPECT_EQ(levelState().tileChangeCount, 0);
    EXPECT_EQ(levelLists().entityIdCounter, 0);
}

}  // namespace
}  // namespace ossar
