// Built once the game's performance counter is in the tree.
#if __has_include("game/PerformanceCounter.h")

#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/PerformanceBridge.h"

namespace {

class PerformanceBridgeTest : public bridgetest::BridgeTest {
protected:
    PerformanceBridgeTest() { start({std::make_shared<lua::PerformanceBridge>(counter)}); }

    qor::PerformanceCounter counter;
};

TEST_F(PerformanceBridgeTest, TimesInSecondsAndFramerateAsGiven) {
    counter.setTickTime(sf::microseconds(16666));
    counter.setTargetTime(sf::microseconds(-1));
    EXPECT_EQ(eval<double>("return bridge.perf.getTickTime()"), 0.016666);
    EXPECT_EQ(eval<double>("return bridge.perf.getRenderTime()"), 0.0);
    EXPECT_EQ(eval<double>("return bridge.perf.getTargetTime()"), -0.000001);
    EXPECT_EQ(eval<double>("return bridge.perf.getFramerate()"), counter.getFPS());
}

}  // namespace

#endif
