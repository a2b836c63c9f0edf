// The frame loop with real windows on the test display and a fake clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/FakeTimeSource.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::Interface;
using guitest::TestApplication;

// Gives each test its own application on a fake clock, which makes sleep times exact. Tests either
// call the application's methods directly or drive the whole loop through runFrames().
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { gltest::pinLoadedDrivers(); }

    // Runs the loop; frame(n) is called from a window's tick callback in frame n.
    int runFrames(const std::function<void(int)>& frame, int windows = 1, int tickingWindow = 0) {
        // The lambdas hold frame by reference, which is valid because app.run() returns before
        // runFrames() does. windows and tickingWindow are copied.
        app.onInit = [&, windows, tickingWindow](TestApplication& self) {
            for (int i = 0; i < windows; ++i) self.open();
            // tickingWindow indexes the windows opened just above, so it must be below windows.
            // That window's ticks alone advance frames, and counting stops once it closes.
            self.getOpenInterfaces()[tickingWindow]->getRootContainer().addTickCallback(
                [&] { frame(++frames); }, 0);
            return 0;
        };
        return app.run({});
    }

    // Declared before app because app's constructor takes it; members are initialised in
    // declaration order and destroyed in reverse.
    FakeTimeSource clock;
    TestApplication app{"{}", clock};
    int frames = 0;
};

// A non-zero init result comes back from run() unchanged, here 3. Without an init function the
// result is 0, and since no window was opened the loop has nothing to process.
TEST_F(ApplicationTest, InitResultEndsTheRunBeforeAnyFrame) {
    app.onInit = [](TestApplication&) { return 3; };
    EXPECT_EQ(app.run({}), 3);
    EXPECT_EQ(app.interfacesMade, 0);
    app.onInit = nullptr;
    EXPECT_EQ(app.run({}), 0);
    EXPECT_EQ(app.interfacesMade, 0);
}

// Lower order values run first and equal ones keep their queue order. The pass therefore gives b
// (0), then a and c (both 5). r was removed, and e ran at once through invoke(), before the pass,
// so it must not run a second time: "e" + "bac".
TEST_F(ApplicationTest, DeferredCallsRunByOrderThenQueueOrder) {
    std::string trace;
    app.invokeLater([&] { trace += "a"; }, 5);
    app.invokeLater([&] { trace += "b"; }, 0);
    app.invokeLater([&] { trace += "c"; }, 5);
    const auto removed = app.invokeLater([&] { trace += "r"; }, 1);
    const auto early = app.invokeLater([&] { trace += "e"; }, 2);
    removed->remove();
    early->invoke();
    EXPECT_FALSE(removed->isActive());
    EXPECT_FALSE(early->isActive());
    app.runInvokeLaterFunctions();
    EXPECT_EQ(trace, "ebac");
    EXPECT_EQ(app.getQueuedCallCount(), 0u);
}

TEST_F(ApplicationTest, CallsQueuedDuringThePassWaitForTheNextPass) {
    std::string trace;
    app.invokeLater(
        [&] {
            trace += "a";
            // Order -10 would put this ahead of b (1) if the running pass looked at new entries.
            // It waits for the second pass instead, which also keeps a call that requeues itself
            // from holding up the frame forever.
            app.invokeLater([&] { trace += "late"; }, -10);
        },
        0);
    app.invokeLater([&] { trace += "b"; }, 1);
    app.runInvokeLaterFunctions();
    EXPECT_EQ(trace, "ab");
    app.runInvokeLaterFunctions();
    EXPECT_EQ(trace, "ablate");
}

// An exception ends the pass but must not lose work. The throwing call itself stays queued as
// well, so it runs again from its start in the next pass.
TEST_F(ApplicationTest, AfterAnErrorTheUnrunCallsStayQueuedInOrder) {
    std::string trace;
    int failures = 1;
    app.invokeLater([&] { trace += "a"; }, 0);
    app.invokeLater(
        [&] {
            // Queued before the throw, so each run of this call adds an n. The n from the first
            // pass has the same order as c but was queued later, and therefore runs after it in
            // the second pass.
            app.invokeLater([&] { trace += "n"; }, 1);
            // The old value is tested: 1 throws in the first pass, 0 lets the second pass continue
            // to "f".
            if (failures-- > 0) throw std::runtime_error("boom");
            trace += "f";
        },
        1);
    app.invokeLater([&] { trace += "c"; }, 1);
    // An empty function throws std::bad_function_call when called. Order 2 puts it behind the
    // others, so they finish first; it stays queued after failing, which is why the third pass
    // throws too.
    app.invokeLater(std::function<void()>(), 2);
    EXPECT_THROW(app.runInvokeLaterFunctions(), std::runtime_error);
    EXPECT_EQ(trace, "a");
    // The failed call, then the one after it, then the one queued during the pass.
    EXPECT_THROW(app.runInvokeLaterFunctions(), std::bad_function_call);
    EXPECT_EQ(trace, "afcn");
    EXPECT_THROW(app.runInvokeLaterFunctions(), std::bad_function_call);
}

// The frame time is a second divided by the limit, in whole microseconds with the fraction
// dropped: 1000000 / 60 gives 16666 and 1000000 / 30 gives 33333. A negative limit keeps the
// previous frame time.
TEST_F(ApplicationTest, FramerateLimitSetsTheFrameTime) {
    EXPECT_EQ(app.getFramerateLimit(), 60);
    EXPECT_EQ(app.getFrameTime(), sf::microseconds(16666));
    app.setFramerateLimit(30);
    EXPECT_EQ(app.getFrameTime(), sf::microseconds(33333));
    app.setFramerateLimit(-1);
    EXPECT_EQ(app.getFrameTime(), sf::microseconds(33333));
}

TEST_F(ApplicationTest, FramesSleepOnlyWithAPositiveLimit) {
    for (const int limit : {0, 60}) {
        SCOPED_TRACE(limit);
        // Slept time accumulates in the clock across both loop rounds, so each round is measured
        // as a difference.
        const sf::Time before = clock.getSleptTime();
        app.setFramerateLimit(limit);
        // Both rounds use the same fixture and runFrames() doesn't reset the counter; without this
        // the second round would start at frame 4 and never meet the exit condition.
        frames = 0;
        EXPECT_EQ(runFrames([&](int frame) {
                      if (frame == 3) app.invokeLater([&] { app.exit(); }, 0);
                  }),
                  0);
        EXPECT_EQ(frames, 3);
        const sf::Time slept = clock.getSleptTime() - before;
        // At limit 60 the third frame sleeps too, although the exit is queued in it: 3 x 16666 =
        // 49998 microseconds. Limit 0 runs the frames without a pause.
        EXPECT_EQ(slept, limit == 0 ? sf::Time::Zero : sf::microseconds(16666 * 3));
    }
}

// A negative limit selects vertical sync in place of sleeping. Only the window at index 0 gets it,
// so that several windows don't each wait for the display in one frame. Setting a positive limit
// switches it off again.
TEST_F(ApplicationTest, VerticalSyncGoesToTheFirstWindowOnly) {
    app.open();
    app.open();
    const auto windows = app.getOpenInterfaces();
    app.setFramerateLimit(-1);
    EXPECT_TRUE(windows[0]->isVerticalSyncEnabled());
    EXPECT_FALSE(windows[1]->isVerticalSyncEnabled());
    app.setFramerateLimit(60);
    EXPECT_FALSE(windows[0]->isVerticalSyncEnabled());
}

TEST_F(ApplicationTest, ClosingTheSecondWindowDuringTheFirstKeepsVerticalSyncOnTheFirst) {
    app.setFramerateLimit(-1);
    Interface* second = nullptr;
    std::vector<bool> syncAfterFrame;
    runFrames(
        [&](int frame) {
            if (frame == 1) {
                second = app.getOpenInterfaces()[1];
                // Closes a window other than the one being processed, so the list of windows
                // changes while the loop is working through it. By frame 2 the entry must be gone
                // and the first window must still have its sync.
                app.close(second);
            } else if (frame == 2) {
                EXPECT_EQ(app.getOpenInterfaces().size(), 1u);
                EXPECT_TRUE(app.getOpenInterfaces()[0]->isVerticalSyncEnabled());
                app.exit();
            }
        },
        2);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(app.cleanUps, 1);
}

// The second window supplies the ticks, so the callback keeps running after the first one closes.
// Close requests travel through the window system and may take several frames to arrive; the limit
// of 400 reports a request that got lost.
TEST_F(ApplicationTest, UserClosingWindowsOneByOne) {
    Interface* first = nullptr;
    int firstClosedAt = 0, secondClosedAt = 0;
    const int result = runFrames(
        [&](int frame) {
            ASSERT_LT(frame, 400) << "a close request never arrived";
            const auto windows = app.getOpenInterfaces();
            if (frame == 1) {
                first = windows[0];
                guitest::XEventPoster(first->getSystemHandle()).deleteWindow();
            } else if (firstClosedAt == 0 && !first->isWindowOpen()) {
                firstClosedAt = frame;
                // A closed window stays in the list until the loop's next pass, so the size is
                // still 2 here. Clean-up waits for the last window.
                EXPECT_EQ(app.cleanUps, 0);
                EXPECT_EQ(windows.size(), 2u);
            } else if (firstClosedAt != 0 && secondClosedAt == 0) {
                // The loop removed the closed window in this frame's interface pass.
                EXPECT_EQ(windows.size(), 1u);
                secondClosedAt = frame;
                guitest::XEventPoster(windows[0]->getSystemHandle()).deleteWindow();
            }
        },
        2, 1);
    EXPECT_EQ(result, 0);
    EXPECT_GT(secondClosedAt, firstClosedAt);
    EXPECT_EQ(app.cleanUps, 1);
}

// exit() is called while one window is in the middle of its own processing. Every window must
// still report WindowClosed exactly once, no third frame may tick, and clean-up must run once.
TEST_F(ApplicationTest, ExitFromATickCallbackClosesEverythingAndTheLoopEnds) {
    int closedEvents = 0;
    const int result = runFrames(
        [&](int frame) {
            if (frame == 1) {
                for (Interface* window : app.getOpenInterfaces()) {
                    window->getRootContainer().addStateCallback([&](gui3::StateEvent) { ++closedEvents; },
                                                                gui3::StateEvent::WindowClosed, 0);
                }
            }
            if (frame == 2) {
                app.exit();
                // The Interface in process() still exists; its window is closed.
                EXPECT_FALSE(app.getOpenInterfaces().empty());
                EXPECT_FALSE(app.getOpenInterfaces()[0]->isWindowOpen());
            }
        },
        3);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(closedEvents, 3);
    EXPECT_EQ(app.cleanUps, 1);
    EXPECT_TRUE(app.getOpenInterfaces().empty());
}

// Clean-up starts because the last window closed, and then calls exit() itself. That nested call
// must not start a second clean-up, hence the count of 1.
TEST_F(ApplicationTest, ExitFromCleanUpOnAClosedEvent) {
    app.onCleanUp = [&] { app.exit(); };
    const int result = runFrames([&](int frame) {
        if (frame == 1) guitest::XEventPoster(app.getOpenInterfaces()[0]->getSystemHandle()).deleteWindow();
        ASSERT_LT(frame, 400) << "the close request never arrived";
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(app.cleanUps, 1);
}

// The same nested exit(), but the window closes between interface passes, in a deferred call. The
// loop has to notice this without another tick, so frames stays at 1.
TEST_F(ApplicationTest, ExitFromCleanUpWhenADeferredCallClosesTheLastWindow) {
    app.onCleanUp = [&] { app.exit(); };
    const int result = runFrames([&](int frame) {
        if (frame == 1) {
            app.invokeLater([&] { app.getOpenInterfaces()[0]->closeWindow(); }, 0);
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(app.cleanUps, 1);
}

// Deferred calls queued in frame 2 run before a third frame can tick, so the exit takes effect
// with frames at 2.
TEST_F(ApplicationTest, ExitFromADeferredCall) {
    const int result = runFrames(
        [&](int frame) {
            if (frame == 2) app.invokeLater([&] { app.exit(); }, 0);
        },
        2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(app.cleanUps, 1);
}

TEST_F(ApplicationTest, AnErrorInOneWindowLeavesTheOthersProcessed) {
    app.keepGoing = true;
    int secondTicks = 0;
    runFrames(
        [&](int frame) {
            if (frame == 1) {
                app.getOpenInterfaces()[1]->getRootContainer().addTickCallback([&] { ++secondTicks; }, 0);
            }
            if (frame == 3) app.exit();
            // Thrown on every tick, also after exit() in frame 3, so the last error must be
            // recorded even though the windows are already closed.
            throw std::runtime_error("tick " + std::to_string(frame));
        },
        2);
    EXPECT_EQ(app.errors, (std::vector<std::string>{"tick 1", "tick 2", "tick 3"}));
    // With windows processed in list order, the second one ticks after the first one's error in
    // frames 1 and 2. In frame 3 exit() closes it before its turn.
    EXPECT_EQ(secondTicks, 2);
}

// Opening a window from a callback grows the list while the loop is using it. The new window must
// be ticked without another run(); two ticks are expected, not three, because exit() closes it
// during frame 3.
TEST_F(ApplicationTest, WindowOpenedDuringProcessingJoinsTheLoop) {
    int newTicks = 0;
    runFrames([&](int frame) {
        if (frame == 1) app.open()->getRootContainer().addTickCallback([&] { ++newTicks; }, 0);
        if (frame == 3) app.exit();
    });
    EXPECT_EQ(newTicks, 2);
}

}  // namespace
