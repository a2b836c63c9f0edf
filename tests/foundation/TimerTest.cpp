/*
 * Tests the timers, countdown, stopwatch and frame counter against a fake clock. Time moves when a
 * test advances it or when a FramerateTimer sleeps on it, so the expected values are exact and no
 * test really waits. Each object receives the fixture's clock and measures from its own
 * construction or last restart.
 */
#include <gtest/gtest.h>

#include "foundation/FPS.h"
#include "foundation/FakeTimeSource.h"
#include "foundation/Timer.h"

namespace {

using sf::milliseconds;

class TimerTest : public ::testing::Test {
protected:
    FakeTimeSource time;
};

TEST_F(TimerTest, TimerCatchesUpOneStepPerTick) {
    // The clock is moved before the timer exists: it must count from its construction and not from
    // zero, so the first tick is false.
    time.advance(milliseconds(5000));
    Timer timer(milliseconds(100), time);
    EXPECT_FALSE(timer.tick());
    time.advance(milliseconds(350));
    EXPECT_NEAR(timer.getCurrentRatio(), 3.5f, 1e-4f);
    // Each successful tick uses up one step of 100 ms. The 350 ms allow three, and the remaining
    // 50 ms carry over as a ratio of 0.5.
    EXPECT_TRUE(timer.tick());
    EXPECT_TRUE(timer.tick());
    EXPECT_TRUE(timer.tick());
    EXPECT_FALSE(timer.tick());
    EXPECT_NEAR(timer.getCurrentRatio(), 0.5f, 1e-4f);
    // Together with the 50 ms left over this makes exactly one step.
    time.advance(milliseconds(50));
    EXPECT_TRUE(timer.tick());
    EXPECT_FALSE(timer.tick());
}

TEST_F(TimerTest, TimerResets) {
    Timer timer(milliseconds(100), time);
    // Makes one step due at once, without any time passing.
    timer.resetHigh();
    EXPECT_TRUE(timer.tick());
    EXPECT_FALSE(timer.tick());
    time.advance(milliseconds(150));
    // Changing the interval also restarts the measurement. Otherwise the earlier 150 ms plus 199
    // ms would exceed 200 ms and the next tick would succeed.
    timer.setTime(milliseconds(200));
    EXPECT_EQ(timer.getTime(), milliseconds(200));
    time.advance(milliseconds(199));
    EXPECT_FALSE(timer.tick());
    timer.reset();
    // Reaching the interval exactly is enough for a tick.
    time.advance(milliseconds(200));
    EXPECT_TRUE(timer.tick());
    EXPECT_EQ(Timer().getTime(), milliseconds(1000));
}

TEST_F(TimerTest, FramerateTimerSleepsRestOfFrameAndDropsLateness) {
    FramerateTimer frames(sf::microseconds(16666), time);
    // 10000 of 16666 microseconds are used up, so the tick sleeps for the remaining 6666.
    time.advance(milliseconds(10));
    frames.tick();
    EXPECT_EQ(time.getSleptTime(), sf::microseconds(6666));
    EXPECT_EQ(time.now(), sf::microseconds(16666));

    time.advance(milliseconds(40));  // overrun: no sleep, rhythm restarts from here
    frames.tick();
    EXPECT_EQ(time.getSleptTime(), sf::microseconds(6666));
    // Counted from the late tick, 16666 - 6000 leaves 10666 to sleep; the overrun is not made up
    // for.
    time.advance(milliseconds(6));
    frames.tick();
    EXPECT_EQ(time.getSleptTime(), sf::microseconds(6666 + 10666));

    frames.setFrameTime(milliseconds(100));
    EXPECT_EQ(frames.getFrameTime(), milliseconds(100));
    // No time has passed since the last tick, so the whole new frame time is slept.
    frames.tick();
    EXPECT_EQ(time.getSleptTime(), sf::microseconds(6666 + 10666 + 100000));
}

TEST_F(TimerTest, Countdown) {
    Countdown immediate(sf::Time::Zero, time);
    EXPECT_TRUE(immediate.expired());
    time.advance(milliseconds(30));
    EXPECT_EQ(immediate.getRemainingTime(), sf::Time::Zero);
    EXPECT_EQ(immediate.getOvertime(), milliseconds(30));

    Countdown timeout(milliseconds(100), time);
    time.advance(milliseconds(60));
    EXPECT_FALSE(timeout.expired());
    EXPECT_EQ(timeout.getRemainingTime(), milliseconds(40));
    // Overtime is elapsed time minus duration, 60 - 100, and so is negative before the end, while
    // the remaining time stops at zero.
    EXPECT_EQ(timeout.getOvertime(), milliseconds(-40));
    time.advance(milliseconds(40));
    EXPECT_TRUE(timeout.expired());
    timeout.restart(milliseconds(10));
    EXPECT_FALSE(timeout.expired());
}

TEST_F(TimerTest, StopwatchAccumulates) {
    Stopwatch watch(time);
    EXPECT_FALSE(watch.isRunning());
    watch.start();
    time.advance(milliseconds(1000));
    watch.stop();
    time.advance(milliseconds(700));
    watch.start();
    time.advance(milliseconds(250));
    watch.start();  // no restart of the running interval
    time.advance(milliseconds(250));
    // Adds 1000 + 250 + 250; the 700 ms pause is left out, and the watch can be read while it
    // runs.
    EXPECT_EQ(watch.getTime(), milliseconds(1500));
    watch.reset();
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(watch.getTime(), sf::Time::Zero);
}

TEST_F(TimerTest, FpsCounterSlidingWindow) {
    FpsCounter counter(time);
    counter.setSampleSize(3);
    // Three frames in 60 ms make 50 frames per second.
    for (int ms : {10, 20, 30}) {
        time.advance(milliseconds(ms));
        counter.tick();
    }
    EXPECT_FLOAT_EQ(counter.getFPS(), 50.f);
    // The 10 ms frame drops out of the window: 3 frames in 20 + 30 + 40 = 90 ms give 33.33.
    time.advance(milliseconds(40));
    counter.tick();
    EXPECT_NEAR(counter.getFPS(), 33.333f, 1e-3f);
    EXPECT_EQ(counter.getFPSi(), 33);

    // A window of no frames could give no rate, so 0 is raised to 1 and only the latest frame
    // counts: 20 ms, or 50 per second.
    counter.setSampleSize(0);
    EXPECT_EQ(counter.getSampleSize(), 1u);
    for (int ms : {10, 20}) {
        time.advance(milliseconds(ms));
        counter.tick();
    }
    EXPECT_FLOAT_EQ(counter.getFPS(), 50.f);
    counter.tick();  // a frame of no time at all
    // The zero frame time must not lead to a division by zero or an overflowing integer; a very
    // large positive rate is expected.
    EXPECT_GT(counter.getFPSi(), 1000000);
}

}  // namespace
