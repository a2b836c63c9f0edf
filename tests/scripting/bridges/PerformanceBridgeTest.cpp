/*
 * Checks how bridge.perf hands a counter's values to Lua: times in seconds, the frame rate
 * unchanged. Bridge and test share one counter on a fake clock, so frame lengths are exact.
 */
#include "foundation/FakeTimeSource.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/PerformanceBridge.h"

namespace {

class PerformanceBridgeTest : public bridgetest::BridgeTest {
protected:
    PerformanceBridgeTest() { start({std::make_shared<lua::PerformanceBridge>(counter)}); }

    FakeTimeSource clock;
    // Declared after clock, which it refers to: members are built in order.
    qor::PerformanceCounter counter{clock};
};

TEST_F(PerformanceBridgeTest, TimesInSecondsAndFramerateAsGiven) {
    counter.setTickTime(sf::microseconds(16666));
    // A negative time keeps its sign: -1 microsecond reads as -0.000001.
    counter.setTargetTime(sf::microseconds(-1));
    EXPECT_EQ(eval<double>("return bridge.perf.getTickTime()"), 0.016666);
    EXPECT_EQ(eval<double>("return bridge.perf.getRenderTime()"), 0.0);
    EXPECT_EQ(eval<double>("return bridge.perf.getTargetTime()"), -0.000001);
    // Frames of 20 ms give 1 / 0.020 = 50 per second.
    for (int frame = 0; frame < 2; ++frame) {
        clock.advance(sf::milliseconds(20));
        counter.tick();
    }
    EXPECT_FLOAT_EQ(counter.getFPS(), 50.f);
    EXPECT_DOUBLE_EQ(eval<double>("return bridge.perf.getFramerate()"), 50.0);
}

}  // namespace
