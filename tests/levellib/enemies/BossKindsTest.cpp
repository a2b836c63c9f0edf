/*
 * Checks the state that boss and chess-piece enemies hold straight after construction, before any
 * beat runs. Where difficulty matters, a test first sets depth or upgrade through SetRun, because
 * the enemy works out its level and health from the run while it is being built. Construction also
 * reaches outside the enemy: bells join the level lists, the final boss is stored in the shared
 * enemy references, and the octoboss consumes random draws that a recorder captures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/EnemyKinds.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/KindsFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;

class BossKindsTest : public test::KindsFixture {};

// The upgrade raises the level by one: requested level 1 with upgrade 1 gives level 2, the same
// level and red swipe as requesting 2 with no upgrade.
TEST_F(BossKindsTest, HarderChessPiecesAreLevelTwoAndTheKnightSwipesRed) {
    struct Row {
        uint8_t upgrade;
        int32_t requested;
        int32_t level;
        const char16_t* swipe;
    };
    for (const Row& row :
         {Row{0, 1, 1, u"swipes/swipe_knight.png"}, Row{0, 2, 2, u"swipes/swipe_knight_red.png"},
          Row{1, 1, 2, u"swipes/swipe_knight_red.png"}}) {
        SetRun({.upgrade = row.upgrade});
        Ref<Knight> knight = New<Knight>()->New(0, 0, row.requested);
        EXPECT_EQ(knight->level, row.level);
        EXPECT_EQ(knight->swipeImage->imageName, row.swipe);
        EXPECT_EQ(knight->swipeImage->depthOffset, 1000.0f);
        EXPECT_EQ(std::make_pair(knight->hitTween, knight->hitShadowTween), std::make_pair(0, 0));
    }
    SetRun({.upgrade = 1});
    for (int32_t id : {800, 804, 806, 808}) EXPECT_EQ(MakeEnemyByType(0, 0, id)->level, 2);
    EXPECT_EQ(New<King>()->New(0, 0, 1)->level, 2);
}

// Without an upgrade the expected health is depth minus one, so 0 at depth 1 and 2 at depth 3.
// With upgrade 1, depth 2 gives 4 instead of 1.
TEST_F(BossKindsTest, BossHealthAddsDepthLessOneOrFourWhenHarder) {
    UseEnemies(uR"(<king_conga type="1"><stats health="3"/></king_conga>)");
    SetRun({.depth = 1});
    EXPECT_EQ(New<KingConga>()->New(0, 0, 1)->health, 0);
    SetRun({.depth = 3});
    EXPECT_EQ(New<KingConga>()->New(0, 0, 1)->health, 2);
    SetRun({.upgrade = 1, .depth = 2});
    Ref<KingConga> king = New<KingConga>()->New(5, 6, 1);
    EXPECT_EQ(king->health, 4);
    EXPECT_EQ(std::make_pair(king->homeX, king->homeY), std::make_pair(5, 6));
    EXPECT_EQ(king->throneImage->depthOffset, 40.0f);
}

TEST_F(BossKindsTest, OctobossTentaclesAtDepthTwo) {
    SetRun({.depth = 2});
    Ref<Octoboss> octoboss = New<Octoboss>()->New(0, 0, 1);
    std::vector<int32_t> levels;
    std::vector<int32_t> columns;
    for (size_t i = 0; i < octoboss->tentacles.size(); ++i) {
        Ref<Tentacle> tentacle = std::static_pointer_cast<Tentacle>(octoboss->tentacles[i].get());
        // The static cast does not check the type, and the lines below dereference the result, so
        // an empty slot has to stop the test here.
        ASSERT_TRUE(tentacle);
        levels.push_back(tentacle->level);
        columns.push_back(tentacle->x);
        EXPECT_EQ(tentacle->number, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(tentacle->octopus.get(), octoboss);
        EXPECT_TRUE(tentacle->isLightSource);
    }
    // Levels and columns mirror each other around the boss at column 0, which leaves columns -1 to
    // 1 free of tentacles.
    EXPECT_EQ(levels, (std::vector<int32_t>{5, 6, 3, 4, 4, 3, 6, 5}));
    EXPECT_EQ(columns, (std::vector<int32_t>{-5, -4, -3, -2, 2, 3, 4, 5}));
}

TEST_F(BossKindsTest, AttackOrderIsZeroAPermutationFiveSixSeven) {
    for (int32_t seed = 1; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        test::RandomStateGuard guard(seed * 31337, -1);
        // The recorder has to exist before the octoboss is built, since the attack order is drawn
        // during construction.
        DrawRecorder draws;
        Ref<Octoboss> octoboss = New<Octoboss>()->New(0, 0, 1);
        const std::vector<int32_t>& order = octoboss->attackOrder;
        ASSERT_EQ(order.size(), 8u);
        EXPECT_EQ(order[0], 0);
        std::vector<int32_t> middle(order.begin() + 1, order.begin() + 5);
        std::sort(middle.begin(), middle.end());
        EXPECT_EQ(middle, (std::vector<int32_t>{1, 2, 3, 4}));
        EXPECT_TRUE((order[5] == 5 && order[6] == 6) || (order[5] == 6 && order[6] == 5));
        EXPECT_EQ(order[7], 7);
        // Every rejected draw counts: all but the last draw are 1..4 draws.
        const std::vector<test::Draw>& log = draws.draws();
        EXPECT_EQ(std::make_pair(log.back().lo, log.back().hi), std::make_pair(0, 1));
        // Four distinct values need at least four draws, and the final 0..1 draw makes five.
        EXPECT_GE(log.size(), 5u);
        // The last draw decides the swap: 1 gives 6 then 5, 0 gives 5 then 6.
        EXPECT_EQ(order[5] == 6, log.back().result == 1);
    }
}

TEST_F(BossKindsTest, BellsAndTheBellBoss) {
    Ref<Bell> bells[5];
    for (int32_t n = 1; n <= 5; ++n) bells[n - 1] = New<Bell>()->New(n, 0, n);
    EXPECT_EQ(bells[4]->level, 2);
    EXPECT_TRUE(bells[4]->endsFight);
    EXPECT_EQ(bells[0]->level, 1);
    EXPECT_EQ(bells[2]->deathSound, u"deadRingerBell3");
    EXPECT_TRUE(bells[0]->notOrdinary && bells[0]->crateLike);
    EXPECT_EQ(levelLists().bells.Count(), 5);
    // Column 0 counts with the left side: x = 0 and x = -3 target bell 0, while x = 2 targets bell
    // 1.
    for (int32_t x : {0, -3, 2}) {
        Ref<DeadRinger> ringer = New<DeadRinger>()->New(x, 0, 1, bells[0], bells[1], bells[2], bells[3]);
        EXPECT_EQ(ringer->targetBell, x > 0 ? 1 : 0);
        EXPECT_EQ(ringer->bells[3].get(), bells[3]);
        EXPECT_FALSE(ringer->bells[4]);
    }
}

TEST_F(BossKindsTest, FinalBossIsReferencedAndRaisedOnLevelOne) {
    Ref<Bonewaltzer> boss = New<Bonewaltzer>()->New(0, 0, 1);
    EXPECT_EQ(enemyReferences().finalBoss.get(), boss);
    EXPECT_TRUE(boss->emergingFromWall);
    EXPECT_EQ(boss->spriteYOffset, -8.0f);
    EXPECT_EQ(New<Bonewaltzer>()->New(0, 0, 2)->spellInterval, 10);
}

}  // namespace
}  // namespace ossar
