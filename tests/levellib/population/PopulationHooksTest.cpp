// The map builders and the level entry reach the real floor steps once the population code is
// installed behind their hooks.
#include <gtest/gtest.h>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/population/PopulationFixture.h"

namespace ossar {
namespace {

using PopulationHooksTest = test::PopulationTest;

TEST_F(PopulationHooksTest, TheSwarmMoveThePendingCratesAndThePawAreInstalled) {
    test::DrawFloor({"#######", "#.....#", "#######"}, -3, -1);
    Ref<Goblin> goblin = New<Goblin>()->New(1, 0, 1);
    populationSteps().moveSwarmEnemiesFurtherFromStart();
    EXPECT_EQ(goblin->x, 2);

    Ref<Crate> crate = New<Crate>()->New(-9999, -9999, 1, u"no_item");
    levelLists().pendingCrates.Add(crate);
    populationSteps().openPendingCrates();
    EXPECT_EQ(crate->x, -1);
    EXPECT_EQ(crate->y, 0);

    Ref<Bat> monkeyLike = New<Bat>()->New(0, 0, 1);
    monkeyLike->isMonkeyLike = true;
    players_.items.insert(u"misc_monkey_paw");
    populationSteps().applyMonkeyPaw();
    EXPECT_TRUE(monkeyLike->pawMark);
}

}  // namespace
}  // namespace ossar
