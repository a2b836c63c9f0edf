/*
 * Drives boss and NPC Update calls by hand and checks the timing, sprite and state fields they
 * leave behind. Tests fix the audio beat, or write counters and positions directly, so that one
 * call crosses exactly the threshold of interest. Because Update keeps state in the enemy between
 * calls, the steps inside a test build on each other and cannot be reordered freely. Rules that
 * depend on others are set up through the shared level state, the players and linked segments.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/BeatFixture.h"
#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/Medic.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/ZombieSnake.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/TileStatics.h"

namespace ossar {
namespace {

using test::DrawFloor;

class BossUpdateTest : public test::BeatFixture {
protected:
    void SetUp() override {
        BeatFixture::SetUp();
        tileStatics().fullView = true;
    }
};

// An enemy that always steps right, to see who moves under a boss fight hold.
class Walker : public Enemy {
public:
    Point GetMovementDirection() override { return Point(1, 0); }
};

// Both walkers want to step right on separate rows, so neither can block the other and only the
// hold decides who moves. Once it is lifted, the held one goes from x 2 to 3.
TEST_F(BossUpdateTest, BossFightHoldLetsOnlyItsActorsMove) {
    DrawFloor({"########", "#......#", "#......#", "########"});
    AddPlayer(1, 1);
    Ref<Walker> held = Place<Walker>(2, 1);
    Ref<Walker> actor = Place<Walker>(2, 2);
    actor->actsDuringHold = true;
    levelState().bossFightHold = true;
    Enemy::MoveEnemies();
    EXPECT_EQ(held->x, 2);
    EXPECT_EQ(actor->x, 3);
    levelState().bossFightHold = false;
    Enemy::MoveEnemies();
    EXPECT_EQ(held->x, 3);
}

TEST_F(BossUpdateTest, BonewaltzerChoosesSpellsByItsInterval) {
    DrawFloor({"#####", "#...#", "#####"});
    AddPlayer(1, 1);
    Ref<Bonewaltzer> boss = Place<Bonewaltzer>(3, 1, 2);
    boss->holdCount = 3;
    boss->baseOffset = -6;
    // Beat 9 is too early for a spell, so this update only shows the housekeeping: the hold count
    // is cleared, the lute announced and the sprite put at its base offset.
    Audio::SetFixedBeat(9);
    boss->Update();
    EXPECT_EQ(boss->holdCount, 0);
    EXPECT_TRUE(boss->luteAnnounced);
    EXPECT_EQ(boss->lastSpellBeat, -1) << "9 beats: below the interval of 12";
    EXPECT_EQ(boss->frameOverride, -1);
    EXPECT_EQ(boss->spriteXOffset, -6.0f);

    // Beat 12 reaches the interval, so the cast starts and both beat fields take the value 12. The
    // delay of 5 set here is what the shaking below is measured against.
    Audio::SetFixedBeat(12);
    boss->spellKind = 1;
    boss->health = 5;
    boss->Update();
    EXPECT_EQ(boss->lastSpellBeat, 12);
    EXPECT_EQ(boss->lastChooseBeat, 12);
    EXPECT_EQ(boss->castDelay, 5);
    EXPECT_EQ(boss->frameOverride, 7);

    // Three beats after the cast at 12. The beat stays fixed over the three updates, so the change
    // from -5 to -7, one either side of the base -6, comes from calling Update again.
    Audio::SetFixedBeat(15);
    std::vector<float> offsets;
    for (int32_t i = 0; i < 3; ++i) {
        boss->Update();
        offsets.push_back(boss->spriteXOffset);
    }
    EXPECT_EQ(offsets, (std::vector<float>{-5.0f, -5.0f, -7.0f}))
        << "it shakes once 3 of 5 beats have passed";

    // A boss fight hold drops the running cast, setting the spell beat back to -1, and moves the
    // choose beat up to the current 15.
    levelState().bossFightHold = true;
    boss->Update();
    EXPECT_EQ(boss->lastSpellBeat, -1);
    EXPECT_EQ(boss->lastChooseBeat, 15);
}

TEST_F(BossUpdateTest, BonewaltzerWaitsWhileAllPlayersHaveActed) {
    DrawFloor({"#####", "#...#", "#####"});
    Ref<Player> player = AddPlayer(1, 1);
    Ref<Bonewaltzer> boss = Place<Bonewaltzer>(3, 1, 1);
    // The only player has an action pending, which makes everyone count as having acted. The frame
    // of 3 set below is a marker: it survives only if Update returns before it picks a frame.
    player->pendingAction = PlayerAction{true};
    boss->frameOverride = 3;
    boss->Update();
    EXPECT_EQ(boss->phase, 0) << "the update ended early";
    EXPECT_EQ(boss->frameOverride, 3);
    player->pendingAction.reset();
    boss->Update();
    EXPECT_EQ(boss->phase, 1) << "off its wall";
    EXPECT_EQ(boss->spellInterval, 8);
    EXPECT_EQ(boss->minibossCount, 2);
}

TEST_F(BossUpdateTest, DeathMetalTimingAndShield) {
    DrawFloor({"#######", "#.....#", "#######"});
    AddPlayer(1, 1);
    Ref<DeathMetal> boss = Place<DeathMetal>(2, 1);
    boss->sprite = Sprite::New(u"test");
    // health, cast delay, spell interval
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {{9, 3, 7}, {4, 3, 6}, {2, 4, 4}, {0, 4, 4}};
    for (auto [health, delay, interval] : cases) {
        boss->health = health;
        // Set again for each case, so that the cleared flag and the flipped sprite are results of
        // this update and not left over from the previous one.
        boss->actedFlag = true;
        boss->facing = 0;
        boss->Update();
        EXPECT_EQ(boss->castDelay, delay) << health;
        EXPECT_EQ(boss->spellInterval, interval) << health;
        EXPECT_FALSE(boss->actedFlag);
        EXPECT_EQ(boss->frameOverride, 1) << "shield up";
        EXPECT_TRUE(boss->sprite->flip);
    }

    boss->shieldDown = true;
    boss->health = 5;
    boss->spellInterval = 4;
    Audio::SetFixedBeat(4);
    boss->Update();
    EXPECT_EQ(boss->lastSpellBeat, -1) << "the player stands next to it";
    EXPECT_EQ(boss->frameOverride, -1);
    // Moves the player from one cell away to three while the beat stays at 4, so distance alone
    // explains why the second update casts.
    gameStatics().players[0]->x = 5;
    boss->Update();
    EXPECT_EQ(boss->lastSpellBeat, 4);
    EXPECT_EQ(boss->lastCastBeat, 4);
    EXPECT_EQ(boss->frameOverride, 0);
}

TEST_F(BossUpdateTest, KingCongaMarksEverySeventhBeatAndLeansRight) {
    Ref<KingConga> king = Place<KingConga>(0, 0);
    king->sprite = Sprite::New(u"test");
    king->baseXOffset = -10;
    // 14 and 0 are multiples of seven and show frame 4; 15 is not and gets no override. Beat 0
    // counts as a marked beat too.
    const std::pair<int32_t, int32_t> frames[] = {{14, 4}, {15, -1}, {0, 4}};
    for (auto [beat, frame] : frames) {
        Audio::SetFixedBeat(beat);
        king->Update();
        EXPECT_EQ(king->frameOverride, frame) << beat;
    }
    // The king stands at x 0, so a last x of -1 means it arrived moving right: the offset becomes
    // -10 + 4 = -6. A last x of 1 means a move left and leaves the plain base offset.
    king->lastX = -1;
    king->Update();
    EXPECT_EQ(king->spriteXOffset, -6.0f);
    EXPECT_TRUE(king->sprite->flip) << "a move to the right";
    king->lastX = 1;
    king->Update();
    EXPECT_EQ(king->spriteXOffset, -10.0f);
}

TEST_F(BossUpdateTest, FortissimoleBurrowsAndSurfaces) {
    DrawFloor({"####", "#..#", "####"});
    // Column 0 of the middle row is wall, and standing in wall is what makes the mole burrow.
    // Setting x to 1 further down puts it on floor, so it surfaces.
    Ref<Fortissimole> mole = Place<Fortissimole>(0, 1);
    mole->riseHeight = -20;
    mole->jumpFrame = 1;
    mole->landing = true;
    mole->Update();
    EXPECT_TRUE(mole->burrowed);
    EXPECT_EQ(mole->spriteVerticalOffset, -8);
    EXPECT_EQ(mole->spriteYOffset, -20.0f);
    EXPECT_FALSE(mole->shadowVisible);
    EXPECT_EQ(mole->spriteHeightOffset, 124.0f);
    EXPECT_EQ(mole->shadowHeightOffset, 24.0f);
    EXPECT_EQ(mole->frameOverride, 25) << "phase 0 gives 3, within the jump frames 1 to 3";

    mole->x = 1;
    // Starts two short of the rise height of -20. The landing flag is still set after the first
    // update and drops with the second, when the height is reached; the third shows that the
    // offset stays there.
    mole->spriteYOffset = -22.0f;
    std::vector<bool> landing;
    for (int32_t i = 0; i < 3; ++i) {
        mole->Update();
        landing.push_back(mole->landing);
    }
    EXPECT_FALSE(mole->burrowed);
    EXPECT_TRUE(mole->shadowVisible);
    EXPECT_EQ(mole->spriteVerticalOffset, 0);
    EXPECT_EQ(mole->spriteHeightOffset, 0.0f);
    EXPECT_EQ(landing, (std::vector<bool>{true, false, false})) << "it lands on reaching its height";
    EXPECT_EQ(mole->spriteYOffset, -20.0f);
    EXPECT_EQ(mole->frameOverride, 5) << "phase 0";
}

TEST_F(BossUpdateTest, NpcSpeechHealingAndGreeting) {
    DrawFloor({"#######", "#.....#", "#######"});
    AddPlayer(1, 1);
    Ref<Medic> medic = Place<Medic>(3, 1);
    medic->name = u"merlin";
    medic->caged = true;
    medic->health = 1;
    medic->extraHealth = 4;
    std::vector<String> lines;
    // The run of 210 updates ends exactly where the counter wraps to 0. Only one line is
    // collected, because the counter has already restarted by the time SpeechLine is read after
    // the last update.
    for (int32_t i = 0; i < 210; ++i) {
        medic->Update();
        if (!medic->SpeechLine().empty()) lines.push_back(medic->SpeechLine());
    }
    EXPECT_EQ(medic->health, 4);
    EXPECT_EQ(lines, (std::vector<String>{u"|211|HELP ME!|"}));
    EXPECT_EQ(medic->speechCounter, 0) << "the second line restarts the count";
    medic->speechCounter = 209;
    medic->caged = false;
    medic->Update();
    EXPECT_EQ(medic->speechCounter, 0);
    // Written by hand because Update resets the counter on reaching 210, so this line could not be
    // read after an update. At the same count, the cage and the name select different text.
    medic->speechCounter = 210;
    EXPECT_EQ(medic->SpeechLine(), u"|216|SEE YOU IN THE LOBBY|");
    medic->caged = true;
    medic->name = u"diamonddealer";
    EXPECT_EQ(medic->SpeechLine(), u"|214|DID YOU BRING THE GLASS KEY?|");

    runState().currentLevel = -2;
    medic->Update();
    EXPECT_TRUE(medic->greeted) << "in the lobby, two tiles from the player";
}

TEST_F(BossUpdateTest, ShopkeeperKeepsItsHealthAndStopsTheMusic) {
    Ref<Shopkeeper> keeper = Place<Shopkeeper>(0, 0, 1);
    // Unlike the medic, the shopkeeper is not healed up to its extra health, so 2 stays 2.
    keeper->health = 2;
    keeper->extraHealth = 9;
    keeper->Update();
    EXPECT_EQ(keeper->health, 2);
    EXPECT_TRUE(keeper->musicStopped) << "hurt, on level 1";
    Ref<Shopkeeper> away = Place<Shopkeeper>(1, 0, 3);
    away->outOfPlay = true;
    // Cleared after both shopkeepers are placed, so the flag can only be set again by the update
    // of the one out of play.
    enemyReferences().monstrousShopkeeper = false;
    away->Update();
    EXPECT_FALSE(away->musicStopped) << "level 3 keeps its music";
    EXPECT_TRUE(enemyReferences().monstrousShopkeeper);
}

TEST_F(BossUpdateTest, ZombieSnakeSegmentsBreakAwayAndPickTheirFrames) {
    Ref<ZombieSnake> head = Place<ZombieSnake>(0, 0);
    Ref<ZombieSnake> middle = Place<ZombieSnake>(1, 0);
    Ref<ZombieSnake> tail = Place<ZombieSnake>(2, 0);
    // The chain is linked by hand in both directions, since each segment picks its frame from
    // which neighbours it has. The head and tail must update while the chain is whole, before the
    // tail dies.
    head->nextSegment = middle;
    middle->previousSegment = head;
    middle->nextSegment = tail;
    tail->previousSegment = middle;
    for (ZombieSnake* segment : {head.get(), middle.get(), tail.get()}) {
        segment->direction = 2;
        segment->moveDelay = 1;
        segment->beatsPerMove = 2;
    }
    head->Update();
    tail->Update();
    EXPECT_EQ(head->frameOverride, 8) << "a segment behind it";
    EXPECT_EQ(tail->frameOverride, 32) << "only a segment ahead";
    EXPECT_EQ(tail->beatsPerMove, 2);

    tail->Die();
    // The dead tail is noticed in the middle segment's own update, which drops the link, cuts
    // beats per move from 2 to 1 and sets the move delay to 2.
    middle->Update();
    EXPECT_FALSE(middle->nextSegment.get());
    EXPECT_EQ(middle->beatsPerMove, 1);
    EXPECT_EQ(middle->moveDelay, 2);
    EXPECT_EQ(middle->frameOverride, 36) << "only a segment ahead, waiting";
    // Stops the test if the entry is missing, because at() would throw on an absent key.
    ASSERT_EQ(middle->animations[kAnimNormal].count(3), 1u);
    EXPECT_EQ(middle->animations[kAnimNormal].at(3).frame, 13);
    EXPECT_EQ(middle->animations[kAnimBlink].at(1).frame, 14);

    // The middle segment is still alive here, so the head gives up its link without a death behind
    // it and then takes the frame for a lone segment.
    gameStatics().fearCounter = 2;
    head->Update();
    EXPECT_FALSE(head->nextSegment.get());
    EXPECT_EQ(head->frameOverride, 60) << "alone and waiting";
}

}  // namespace
}  // namespace ossar
