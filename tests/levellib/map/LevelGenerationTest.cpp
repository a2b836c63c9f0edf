#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelGeneration.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/RNG.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Random.h"

namespace ossar {
namespace {

using test::GenerationTest;

TEST(ParseSeedText, DigitsFoldAndOtherTextsWeighTheirUnits) {
    struct Case {
        std::u16string text;
        int32_t seed;
    };
    const Case cases[] = {
        {u"", 0},
        {u"42", 42},
        {u"-5", -25},  // '-' is 45, read as the digit -3
        {u"abc", 97 * 1 + 98 * 2},
        {u"\u00e9", 0},              // one unit above '9': the weighted sum of no units
        {u"x\u00e9", 120},           // the last unit is left out
        {u"4294967296", 0},          // 2^32 wraps to 0
        {u"2147483648", INT32_MIN},  // 2^31 wraps to the smallest value
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSeedText(c.text), c.seed) << toUtf8(c.text);
}

TEST_F(GenerationTest, RunStartBuildsFloorOneOfTheFirstZone) {
    StartRun(u"42");
    const RunState& run = runState();
    EXPECT_EQ(run.runSeed, 42);
    EXPECT_TRUE(run.seededRun);
    EXPECT_TRUE(run.allZonesMode);
    EXPECT_EQ(run.currentLevel, 1);
    EXPECT_EQ(run.currentDepth, 1);
    EXPECT_EQ(run.zoneOrder, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(run.currentZone, 1);
    EXPECT_FALSE(run.generatingLevel);
    EXPECT_TRUE(IsLayoutPassable());
    ASSERT_NE(PlayerAt(0), nullptr);
    EXPECT_FALSE(PlayerAt(0)->needsNewPlayer);
}

TEST_F(GenerationTest, LevelSeedsAreSuccessiveStepsOfTheRunGenerator) {
    StartRun(u"1234");
    const Ref<RNG> expected = RNG::New(1234);
    std::vector<int32_t> seeds;
    for (int32_t floor = 0; floor < 3; ++floor) {
        const Ref<RNG> level = expected->Split();
        level->Next();
        seeds.push_back(level->m_seed);
    }
    // Floor 1 used the first step; the next two requests take the second and third.
    EXPECT_EQ(runState().levelRNG->m_seed, seeds[0]);
    for (int32_t k = 1; k < 3; ++k) {
        Level::NewLevel(-3, runState().currentZone, 0, false, nullptr, false);
        EXPECT_EQ(runState().levelRNG->m_seed, seeds[static_cast<size_t>(k)]) << k;
    }
}

}  // namespace
}  // namespace ossar
