/*
 * Checks what a few Update calls do to single enemies: their frame, move delay, sleep, light and
 * position. A test draws a small floor where tiles matter, places enemies through the BeatFixture
 * helpers, writes fields directly to reach the state in question, then calls Update and reads the
 * fields back. Order matters inside a test, since later Update calls go on from the state earlier
 * ones left. The fixed beat, the level lists and the random generator are shared state, so what
 * else has been placed or drawn can change a result.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/BeatFixture.h"
#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/King.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Spider.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;

class ClassUpdateTest : public test::BeatFixture {};

TEST_F(ClassUpdateTest, BellFramesByTheClosestBeat) {
    Ref<Bell> bell = Place<Bell>(0, 0);
    // The columns are the fixed beat, lastRingBeat, isTarget and the expected frame. With no ring
    // (-1), being the target changes the frame at beat 14 (0 or 3) but not at beat 15 (2 either
    // way). After a ring, the last two rows give -1 at beat 20 and 3 at beat 21 for a target.
    const std::tuple<int32_t, int32_t, bool, int32_t> cases[] = {{14, -1, false, 0}, {14, -1, true, 3},
                                                                 {15, -1, false, 2}, {15, -1, true, 2},
                                                                 {20, 5, false, -1}, {21, 5, true, 3}};
    for (auto [beat, ring, target, frame] : cases) {
        // One bell serves all rows, so each pass must set all three inputs before Update, or a row
        // would inherit values from the one before.
        Audio::SetFixedBeat(beat);
        bell->lastRingBeat = ring;
        bell->isTarget = target;
        bell->Update();
        EXPECT_EQ(bell->frameOverride, frame) << beat << " " << ring << " " << target;
    }
}

TEST_F(ClassUpdateTest, SleepingGoblinWakesOnlyUnderAFixedBeat) {
    DrawFloor({"#####", "#...#", "#####"});
    AddPlayer(1, 1);
    Ref<SleepingGoblin> goblin = Place<SleepingGoblin>(3, 1);
    // The player is two tiles away in both halves, so the fixed beat set below is the one input
    // that changes between sleeping (frame 4) and awake (frame 5).
    goblin->Update();
    EXPECT_TRUE(goblin->sleeping);
    EXPECT_EQ(goblin->frameOverride, 4);
    Audio::SetFixedBeat(3);
    goblin->Update();
    EXPECT_FALSE(goblin->sleeping);
    EXPECT_EQ(goblin->frameOverride, 5) << "its awake counter runs";
}

TEST_F(ClassUpdateTest, SpiderDiesWhenItsLifeRunsOut) {
    DrawFloor({"#####", "#...#", "#####"});
    Ref<Spider> spider = Place<Spider>(2, 1);
    // A countdown of 1 is used up by a single Update. The second spider keeps its initial
    // countdown and survives the same call.
    spider->lifeCountdown = 1;
    spider->Update();
    EXPECT_TRUE(spider->deleted);
    Ref<Spider> other = Place<Spider>(3, 1);
    other->Update();
    EXPECT_FALSE(other->deleted);
    EXPECT_FALSE(other->inWall) << "no wall under it: it falls out";
    EXPECT_EQ(other->moveDelay, 2);
    EXPECT_EQ(other->frameOverride, 4) << "chosen before the fall, at move delay 0";
}

TEST_F(ClassUpdateTest, AwakeGoblinBomberKeepsMoveDelayOne) {
    Ref<GoblinBomber> bomber = Place<GoblinBomber>(0, 0);
    bomber->Update();
    EXPECT_EQ(bomber->moveDelay, 2);
    bomber->awake = true;
    for (int32_t i = 0; i < 3; ++i) {
        // The delay goes back to 3 on every pass to show that Update itself sets it to 1; an
        // ordinary countdown from 3 would give 2.
        bomber->moveDelay = 3;
        bomber->Update();
        EXPECT_EQ(bomber->moveDelay, 1);
    }
}

TEST_F(ClassUpdateTest, KingAloneWithCratesMovesEveryBeat) {
    DrawFloor({"#######", "#.....#", "#######"});
    AddPlayer(1, 1);
    Ref<King> king = Place<King>(5, 1);
    king->beatsPerMove = 4;
    king->moveDelay = 3;
    // A living enemy that is not a crate holds the king back: the first Update leaves the cry
    // unplayed and the delay at 3.
    Ref<Enemy> guard = Place<Enemy>(3, 1);
    king->Update();
    EXPECT_FALSE(king->cryPlayed);
    EXPECT_EQ(king->moveDelay, 3);
    guard->Die();
    Ref<Crate> crate = Place<Crate>(4, 1);
    // The king tells crates from other enemies by this list, so the crate is entered by hand. With
    // the guard dead and just the crate left, one Update plays the cry, cuts beatsPerMove from 4
    // to 1 and clears the delay.
    levelLists().crates.Add(crate);
    king->Update();
    EXPECT_TRUE(king->cryPlayed);
    EXPECT_EQ(king->beatsPerMove, 1);
    EXPECT_EQ(king->moveDelay, 0);
}

TEST_F(ClassUpdateTest, PoltergeistBlockedOnItsRightStaysPut) {
    DrawFloor({"#####", "#...#", "#####"});
    AddPlayer(1, 1);
    Ref<Poltergeist> ghost = Place<Poltergeist>(2, 1);
    ghost->teleportPending = true;
    // The enemy at x 3 takes the tile right of the ghost. The teleport still counts as done and
    // the pending flag is cleared, but the ghost stays at x 2.
    Place<Enemy>(3, 1);
    ghost->Update();
    EXPECT_TRUE(ghost->teleported);
    EXPECT_FALSE(ghost->teleportPending);
    EXPECT_EQ(ghost->x, 2);
    EXPECT_EQ(ghost->moveDelay, 2);

    Ref<Poltergeist> free = Place<Poltergeist>(1, 1);
    free->y = 1;
    free->teleportPending = true;
    free->fastAfterTeleport = true;
    levelLists().enemies.ForEach([](const Ref<Enemy>& e) {
        if (e->x == 3) e->Die();
    });
    // The first ghost stood on x 2, the target tile of the second, so it is moved out of the way.
    // With the tile free the second goes from 1 to 2, and fastAfterTeleport leaves a delay of 1
    // where the first ghost got 2.
    ghost->x = 5;
    free->Update();
    EXPECT_EQ(free->x, 2);
    EXPECT_EQ(free->moveDelay, 1);
}

TEST_F(ClassUpdateTest, DeadRingerPassesOverMissingBells) {
    Ref<DeadRinger> ringer = Place<DeadRinger>(0, 0);
    Ref<Bell> bell = Place<Bell>(1, 0);
    // Just slot 1 gets a bell; the other slots stay empty.
    ringer->bells[1] = bell;
    ringer->targetBell = 1;
    ringer->chargeDirection = 2;
    ringer->Update();
    EXPECT_TRUE(bell->isTarget);
    EXPECT_EQ(ringer->moveDelay, 1);
    // Slot 0 holds no bell. Update must still take the target mark off the bell in slot 1, though
    // there is no new one to mark.
    ringer->targetBell = 0;
    ringer->Update();
    EXPECT_FALSE(bell->isTarget);
}

TEST_F(ClassUpdateTest, OneMoreCauldronFrameShiftsTheDrawsByOne) {
    // Replays the cauldron from the same seed: it runs the given number of warm-up frames, then
    // records the draws of the next four. The recorder is made after the warm-up, so the warm-up
    // draws are left out.
    auto drawsAfter = [](int32_t frames) {
        GameInitGlobals();
        test::RandomStateGuard guard(99, -1);
        Ref<Cauldron> cauldron = Place<Cauldron>(0, 0);
        // A long countdown keeps the blink out of these few frames, so that each frame makes
        // exactly one draw.
        cauldron->blinkCountdown = 100000;
        for (int32_t i = 0; i < frames; ++i) cauldron->Update();
        DrawRecorder draws;
        for (int32_t i = 0; i < 4; ++i) cauldron->Update();
        EXPECT_EQ(cauldron->lightFalloff, 4.125f);
        EXPECT_GE(cauldron->lightOuter, 3.0f);
        EXPECT_LE(cauldron->lightOuter, 5.0f);
        return draws.draws();
    };
    const std::vector<test::Draw> three = drawsAfter(3);
    const std::vector<test::Draw> four = drawsAfter(4);
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(drawsAfter(3), three) << "the same frames give the same draws";
    // After three warm-up frames the recorded draws are numbers 4 to 7 of the sequence, after four
    // they are 5 to 8. Dropping the first of one list and the last of the other leaves 5 to 7 in
    // both.
    EXPECT_EQ(std::vector<test::Draw>(three.begin() + 1, three.end()),
              std::vector<test::Draw>(four.begin(), four.end() - 1));
}

TEST_F(ClassUpdateTest, GoblinCrouchesWhenAPlayerRetreats) {
    DrawFloor({"#######", "#.....#", "#######"});
    Ref<Player> player = AddPlayer(3, 1);
    Ref<Goblin> goblin = Place<Goblin>(1, 1);
    goblin->Update();
    EXPECT_TRUE(goblin->crouching) << "the first distances count as a retreat";
    player->x = 2;
    goblin->Update();
    EXPECT_TRUE(goblin->crouching) << "within one tile";
    // With the goblin at x 1, the player's distance goes 2, 1, 3, 2. The step to 3 is a retreat,
    // so the goblin crouches; the step back to 2 is an approach from outside one tile, so it
    // stands up.
    player->x = 4;
    goblin->Update();
    EXPECT_TRUE(goblin->crouching);
    player->x = 3;
    goblin->Update();
    EXPECT_FALSE(goblin->crouching) << "the player comes nearer";
    EXPECT_EQ(goblin->frameOverride, -1);
}

TEST_F(ClassUpdateTest, MoleDrainsLiquidAndEvilEyeWaitsForFirstSight) {
    DrawFloor({"#####", "#.~.#", "#####"});
    Ref<Mole> mole = Place<Mole>(2, 1);
    // The mole has to be above ground here: the tile under it then turns from liquid to floor, and
    // wasUnderground follows the new state.
    mole->underground = false;
    mole->Update();
    EXPECT_EQ(Level::GetTileTypeAt(2, 1), kTileFloor);
    EXPECT_FALSE(mole->wasUnderground);

    Ref<EvilEye> eye = Place<EvilEye>(3, 1);
    eye->Update();
    EXPECT_EQ(eye->moveDelay, 2);
    EXPECT_EQ(eye->alternateSetMode, 0);
    // The first Update left the eye at delay 2 and mode 0. Once awake with a charge direction, the
    // next one records that it was visible, sets the delay to 1 and switches alternateSetMode to
    // 1.
    eye->awake = true;
    eye->chargeDirection = 0;
    eye->Update();
    EXPECT_EQ(eye->moveDelay, 1);
    EXPECT_TRUE(eye->wasVisibleLastFrame);
    EXPECT_EQ(eye->alternateSetMode, 1);
}

}  // namespace
}  // namespace ossar
