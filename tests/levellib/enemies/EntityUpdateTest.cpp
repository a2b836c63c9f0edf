/*
 * Exercises the per-update work common to entities: lifetime countdown, blinking, the nightmare
 * radius test and the liquid state of moving entities. Crystal shards serve as a plain subject for
 * the first three, and a bare MobileEntity subclass for the last. The radius check finds its
 * nightmare through enemyReferences(), which is shared state that a test must fill before it
 * updates an entity.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/CrystalShards.h"

namespace ossar {
namespace {

class EntityUpdateTest : public test::LevelTest {};

Ref<CrystalShards> shardsAt(int32_t x, int32_t y) { return New<CrystalShards>()->New(x, y); }

// valueA is what the radius check reads as the radius. Storing the nightmare in enemyReferences()
// is what makes it visible to IsInNightmareRadius, since it is not registered in the level lists
// here.
Ref<Nightmare> nightmareAt(int32_t x, int32_t y, float radius) {
    Ref<Nightmare> nightmare = New<Nightmare>();
    nightmare->x = x;
    nightmare->y = y;
    nightmare->valueA = radius;
    enemyReferences().nightmare = nightmare;
    return nightmare;
}

TEST_F(EntityUpdateTest, ALifetimeOfOneLastsOneUpdate) {
    Ref<CrystalShards> shards = shardsAt(0, 0);
    shards->hasLifetime = true;
    shards->lifetime = 1;
    // Expiry is tested before the countdown: the first update takes 1 to 0, and the second finds
    // 0, deletes the entity and leaves the counter there.
    shards->Update();
    EXPECT_FALSE(shards->deleted);
    EXPECT_EQ(shards->lifetime, 0);
    shards->Update();
    EXPECT_TRUE(shards->deleted);
    EXPECT_EQ(shards->lifetime, 0);
}

TEST_F(EntityUpdateTest, TheLifetimeCountsDownWithoutTheFlagToo) {
    Ref<CrystalShards> shards = shardsAt(0, 0);
    // The first update wraps INT32_MIN to INT32_MAX and the second takes one more off. Without
    // hasLifetime the value has no effect on deletion.
    shards->lifetime = INT32_MIN;
    shards->Update();
    shards->Update();
    EXPECT_FALSE(shards->deleted);
    EXPECT_EQ(shards->lifetime, INT32_MAX - 1);
}

TEST_F(EntityUpdateTest, ABlinkingEntityShowsForOneUpdateInFive) {
    Ref<CrystalShards> shards = shardsAt(0, 0);
    shards->blinkCount = 3;
    shards->blinkPhase = 1;
    struct Step {
        bool on;
        int32_t phase;
        int32_t count;
    };
    // Phase 1 turns the entity on and reloads the phase to 4. The next update just switches it
    // off, and the phase counts down after that, which makes the cycle five updates long. Once the
    // count is 0, nothing moves any more.
    const Step steps[] = {{true, 4, 2}, {false, 4, 1}, {false, 3, 0}, {false, 3, 0}};
    for (const Step& step : steps) {
        shards->Update();
        EXPECT_EQ(shards->blinkOn, step.on);
        EXPECT_EQ(shards->blinkPhase, step.phase);
        EXPECT_EQ(shards->blinkCount, step.count);
    }

    shards->blinkCount = 10;
    // Starting at phase 4, the entity is shown on updates 4 and 9, hence twice in ten.
    shards->blinkPhase = 4;
    int32_t shown = 0;
    for (int32_t i = 0; i < 10; ++i) {
        shards->Update();
        shown += shards->blinkOn ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(EntityUpdateTest, TheNightmareRadiusUsesWrappedSquares) {
    EXPECT_FALSE(IsInNightmareRadius(0, 0));
    Ref<Nightmare> nightmare = nightmareAt(0, 0, 2.5f);
    // The squared radius is 6.25: the offset (2, 1) gives 5 and lies inside, (2, 2) gives 8 and
    // lies outside.
    EXPECT_TRUE(IsInNightmareRadius(2, 1));
    EXPECT_FALSE(IsInNightmareRadius(2, 2));
    EXPECT_FALSE(IsInNightmareRadius(46341, 0));  // the sum wraps negative
    EXPECT_TRUE(IsInNightmareRadius(65536, 0));   // the sum wraps to 0
    enemyReferences().nightmare = nullptr;
    EXPECT_FALSE(IsInNightmareRadius(0, 0));
}

TEST_F(EntityUpdateTest, OnlyALitTileMarksTheNightmareRadius) {
    Ref<Nightmare> nightmare = nightmareAt(0, 0, 2.5f);
    // Both shards stand within 2.5 of the nightmare, at distances 1 and about 1.41, so distance is
    // not what keeps their flags false.
    Ref<CrystalShards> offFloor = shardsAt(1, 0);
    offFloor->Update();
    EXPECT_FALSE(offFloor->inNightmareRadius);

    test::PutTile(1, 1, kTileFloor)->contents = 0;
    Ref<CrystalShards> exempt = shardsAt(1, 1);
    exempt->lightExempt = true;
    exempt->Update();
    EXPECT_FALSE(exempt->inNightmareRadius);
}

TEST_F(EntityUpdateTest, TheSharedUpdateEndsThePerBeatMove) {
    Ref<CrystalShards> shards = shardsAt(0, 0);
    shards->beatMoved = true;
    CrystalShards::UpdateShared(*shards);
    EXPECT_FALSE(shards->beatMoved);
    EXPECT_EQ(shards->lifetime, -1);
}

// Adds nothing, so Update is exactly the one MobileEntity provides.
class Walker : public MobileEntity {};

TEST_F(EntityUpdateTest, AMovingEntityAtRestKnowsTheLiquidUnderIt) {
    struct Case {
        int32_t tile;
        bool ignoresLiquids;
        bool floating;
        bool shallow, deep, tar;
        int32_t cutoff;
    };
    const Case cases[] = {
        {kTileWater, false, false, true, false, false, 6},
        {kTileDeepWater, false, false, false, true, false, 6},
        {kTileTar, false, false, false, false, true, 6},
        {kTileTar, true, false, false, false, false, 0},
        {kTileDeepWater, true, false, false, false, false, 0},
        {kTileFloor, false, false, false, false, false, 0},
        {kTileWater, false, true, false, false, false, 0},
    };
    int32_t x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(x);
        test::PutTile(x, 5, c.tile);
        Ref<Walker> walker = New<Walker>();
        // Equal current and last positions put the walker at rest, which the cutoff of 6 requires.
        // A separate column per case keeps the tiles of earlier cases out of the way.
        walker->x = walker->lastX = x;
        walker->y = walker->lastY = 5;
        walker->ignoreLiquids = c.ignoresLiquids;
        walker->floating = c.floating;
        walker->Update();
        EXPECT_EQ(walker->inShallowWater, c.shallow);
        EXPECT_EQ(walker->inDeepWater, c.deep);
        EXPECT_EQ(walker->inTar, c.tar);
        EXPECT_EQ(walker->liquidCutoff, c.cutoff);
        EXPECT_EQ(walker->lifetime, -1);  // the base update ran
        ++x;
    }
}

TEST_F(EntityUpdateTest, AMovingEntityInMotionHasNoCutoffButKeepsItsStates) {
    test::PutTile(0, 0, kTileWater);
    Ref<Walker> walker = New<Walker>();
    // x stays 0 while lastX is 1, so the walker is in motion. The cutoff starts at 6 to show that
    // the update clears it.
    walker->lastX = 1;
    walker->liquidCutoff = 6;
    walker->Update();
    EXPECT_EQ(walker->liquidCutoff, 0);
    EXPECT_TRUE(walker->inShallowWater);
}

}  // namespace
}  // namespace ossar
