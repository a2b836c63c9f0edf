/*
 * Pins down how a callback manager orders, selects, removes and keeps alive its listeners while it
 * fires. A firing walks a copy of the list taken at its start, so additions and single removals
 * show at the next firing, whereas clearing or destroying the manager ends the current one.
 * Removing through a handle does nothing once its listener or manager is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/CallbackManager.h"

namespace {

TEST(CallbackManagerTest, RunsByOrderThenAddition) {
    CallbackManager<> manager;
    std::string trace;
    const auto a = manager.addCallback([&] { trace += "a"; }, 1, 5);
    const auto b = manager.addCallback([&] { trace += "b"; }, 1, 0);
    const auto c = manager.addCallback([&] { trace += "c"; }, 1, 5);
    manager.addCallback([&] { trace += "d"; }, 1, -1);
    // Lower orders run first, and a precedes c because equal orders keep the sequence of addition.
    manager.fireCallback(1);
    EXPECT_EQ(trace, "dbac");
    EXPECT_EQ(a.getId(), 0);
    EXPECT_EQ(b.getId(), 1);
    EXPECT_EQ(c.getId(), 2);
    b.remove();
    // IDs are not reused: d took 3, so the next is 4 although b's ID 1 is free.
    EXPECT_EQ(manager.addCallback([] {}, 1, 0).getId(), 4);
}

TEST(CallbackManagerTest, MasksSelectListeners) {
    CallbackManager<int> manager;
    int calls = 0;
    // A listener runs when its mask shares a bit with the fired one: 2 & 1 and 2 & 4 are 0, but 2
    // & 3 is 2.
    manager.addCallback([&](int value) { calls += value; }, 2, 0);
    for (int mask : {1, 4}) manager.fireCallback(mask, 100);
    EXPECT_EQ(calls, 0);
    manager.fireCallback(3, 7);
    EXPECT_EQ(calls, 7);
}

TEST(CallbackManagerTest, ChangesDuringFiringApplyToTheNextFiring) {
    CallbackManager<> manager;
    int selfCalls = 0, lateCalls = 0, removedCalls = 0;
    // Declared ahead of the callback so that it can capture them by reference; both are assigned
    // before the first firing.
    CallbackManager<>::Handle self, victim;
    self = manager.addCallback(
        [&] {
            ++selfCalls;
            self.remove();
            victim.remove();
            manager.addCallback([&] { ++lateCalls; }, 1, 0);
        },
        1, 0);
    victim = manager.addCallback([&] { ++removedCalls; }, 1, 1);
    manager.fireCallback(1);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(removedCalls, 1);  // it was in the copy being walked
    EXPECT_EQ(lateCalls, 0);
    manager.fireCallback(1);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(removedCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(CallbackManagerTest, RemovedFunctionLivesUntilFiringEnds) {
    CallbackManager<> manager;
    auto state = std::make_shared<int>(0);
    CallbackManager<>::Handle handle;
    handle = manager.addCallback(
        [&handle, state] {
            handle.remove();
            *state += 1;  // the lambda's captures must still be alive here
        },
        1, 0);
    manager.fireCallback(1);
    EXPECT_EQ(*state, 1);
    // Both the stored function and the copy used for firing have released the captured pointer.
    EXPECT_EQ(state.use_count(), 1);
}

TEST(CallbackManagerTest, ScopedHandlesRemoveAndOutliveTheManager) {
    int calls = 0;
    CallbackManager<>::ScopedHandle outliving;
    {
        CallbackManager<> manager;
        {
            CallbackManager<>::ScopedHandle scoped = manager.addCallback([&] { ++calls; }, 1, 0);
            manager.fireCallback(1);
        }
        manager.fireCallback(1);
        EXPECT_EQ(calls, 1);

        CallbackManager<>::ScopedHandle reassigned = manager.addCallback([&] { calls += 10; }, 1, 0);
        // Assigning a new handle removes the listener held before, so this firing adds 100 and not
        // 110.
        reassigned = manager.addCallback([&] { calls += 100; }, 1, 0);
        manager.fireCallback(1);
        EXPECT_EQ(calls, 101);
        reassigned.remove();
        reassigned.remove();
        manager.fireCallback(1);
        EXPECT_EQ(calls, 101);
        outliving = manager.addCallback([] {}, 1, 0);
    }
    CallbackManager<>::Handle().remove();
    // The manager was destroyed with the block above, so the handle has to detect that instead of
    // reaching into it.
    outliving.remove();
}

TEST(CallbackManagerTest, ErrorsLeaveTheFiring) {
    CallbackManager<> manager;
    int after = 0;
    manager.addCallback([] { throw std::runtime_error("listener failed"); }, 1, 0);
    manager.addCallback([&] { ++after; }, 1, 1);
    EXPECT_THROW(manager.fireCallback(1), std::runtime_error);
    EXPECT_EQ(after, 0);

    CallbackManager<> empty;
    // An empty function is accepted when added and fails only when it is fired.
    empty.addCallback(nullptr, 1, 0);
    EXPECT_THROW(empty.fireCallback(1), std::bad_function_call);
}

TEST(CallbackManagerTest, ClearingOrDestroyingStopsTheFiring) {
    CallbackManager<> manager;
    std::string trace;
    const auto first = manager.addCallback(
        [&] {
            trace += "a";
            // Unlike a single removal, this also stops listeners that are already in the copy
            // being walked.
            manager.clear();
        },
        1, 0);
    manager.addCallback([&] { trace += "b"; }, 1, 1);
    manager.fireCallback(1);
    EXPECT_EQ(trace, "a");
    first.remove();  // inert after the clear
    manager.addCallback([&] { trace += "c"; }, 1, 0);
    manager.fireCallback(1);
    EXPECT_EQ(trace, "ac");

    auto owned = std::make_unique<CallbackManager<>>();
    // The listener destroys the manager that is running it, so fireCallback may not use its
    // members after this call returns.
    owned->addCallback([&] { owned.reset(); }, 1, 0);
    owned->addCallback([&] { trace += "late"; }, 1, 1);
    owned->fireCallback(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(trace, "ac");
}

}  // namespace
