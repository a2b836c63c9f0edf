/*
 * Checks the frame rate, the stored times and the memory usage providers of the performance
 * counter. The frame rate test moves a fake clock by hand, so its results can be worked out
 * exactly; the other tests pass no clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/FakeTimeSource.h"
#include "host/PerformanceCounter.h"

namespace {

using Entries = std::vector<qor::PerformanceCounter::MemoryUsageEntry>;

TEST(PerformanceCounter, FrameRateOverTheLastSeventyTicks) {
    FakeTimeSource clock;
    qor::PerformanceCounter counter(clock);
    // Without a tick there is no average to divide by, and the rate is 0.
    EXPECT_EQ(counter.getFPS(), 0.f);
    for (int ms : {10, 20, 30}) {
        clock.advance(sf::milliseconds(ms));
        counter.tick();
    }
    // The first tick counts from construction: (10 + 20 + 30) / 3 = 20 ms, which is 50 frames a
    // second.
    EXPECT_FLOAT_EQ(counter.getFPS(), 50.f);
    // 67 more ticks of 20 ms fill the window; the 71st tick replaces the first 10 ms.
    for (int i = 0; i < 67; ++i) {
        clock.advance(sf::milliseconds(20));
        counter.tick();
    }
    EXPECT_FLOAT_EQ(counter.getFPS(), 50.f);
    // The sum is now 1410000 microseconds; divided by 70 that is 20142.857, cut to 20142.
    clock.advance(sf::milliseconds(20));
    counter.tick();
    // (20 + 30 + 68 * 20) / 70 = 20.142 ms, integer microseconds.
    EXPECT_FLOAT_EQ(counter.getFPS(), 1000000.f / 20142.f);
}

TEST(PerformanceCounter, TimesAreStoredUnchanged) {
    qor::PerformanceCounter counter;
    EXPECT_EQ(counter.getTickTime(), sf::Time::Zero);
    EXPECT_EQ(counter.getRenderTime(), sf::Time::Zero);
    EXPECT_EQ(counter.getTargetTime(), sf::Time::Zero);
    // A negative time is kept as it is and not raised to zero.
    counter.setTickTime(sf::microseconds(-5));
    counter.setRenderTime(sf::microseconds(7));
    counter.setTargetTime(sf::microseconds(16666));
    EXPECT_EQ(counter.getTickTime(), sf::microseconds(-5));
    EXPECT_EQ(counter.getRenderTime(), sf::microseconds(7));
    EXPECT_EQ(counter.getTargetTime(), sf::microseconds(16666));
}

TEST(PerformanceCounter, FirstProviderOfANameWins) {
    qor::PerformanceCounter counter;
    std::vector<std::string> calls;
    // The inner lambda copies name, which would otherwise dangle once the outer call returns. It
    // notes each call in calls, so the order and the arguments can be checked at the end.
    auto provider = [&](const std::string& name) {
        return [&calls, name](std::uint32_t argument) {
            calls.push_back(name + " " + std::to_string(argument));
            return Entries{{name, argument}};
        };
    };
    counter.registerMemoryUsageProvider("textures", provider("first"));
    counter.registerMemoryUsageProvider("textures", provider("second"));
    counter.registerMemoryUsageProvider("sounds", provider("sounds"));
    Entries entries = counter.getMemoryUsage("textures", 7);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "first");
    EXPECT_EQ(entries[0].bytes, 7u);

    // Names are case-sensitive, and removing an unknown one does nothing.
    counter.unregisterMemoryUsageProvider("Textures");
    counter.unregisterMemoryUsageProvider("unknown");
    EXPECT_EQ(counter.getMemoryUsage("textures", 1)[0].name, "first");
    counter.unregisterMemoryUsageProvider("textures");
    // An unregistered name gives an empty list instead of an error.
    EXPECT_TRUE(counter.getMemoryUsage("textures", 1).empty());
    counter.registerMemoryUsageProvider("textures", provider("second"));
    EXPECT_EQ(counter.getMemoryUsage("textures", 2)[0].name, "second");
    EXPECT_EQ(counter.getMemoryUsage("sounds", 3)[0].name, "sounds");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "first 1", "second 2", "sounds 3"}));

    // An empty function is accepted here and fails only when usage is asked for.
    counter.registerMemoryUsageProvider("empty", nullptr);
    EXPECT_THROW(counter.getMemoryUsage("empty", 0), std::bad_function_call);
}

}  // namespace
