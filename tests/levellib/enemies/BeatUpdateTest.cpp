/*
 * Checks the beat clock, the player queries and the per-frame enemy update against hand-set global
 * state. Tests set the song position directly, add players and enemies to the global lists, call
 * Update and look at the resulting frame, timers and random draws. Beat numbers come from the
 * position and the beat table, so a test that depends on them calls useBeatTable first or fixes
 * the beat.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawRecorder;

class BeatUpdateTest : public test::LevelTest {
protected:
    // Beats every 100 ms from 0 to 1000.
    static void useBeatTable() {
        std::vector<int32_t>& beats = beatClock().beats;
        beats.resize(11);
        for (size_t i = 0; i < beats.size(); ++i) beats[i] = static_cast<int32_t>(i) * 100;
    }
    // Stores the position with the current frame counter, so that it stands as the value cached
    // for this frame.
    static void setSongPosition(int32_t ms) {
        BeatClock& clock = beatClock();
        clock.cachedPosition = ms;
        clock.cacheFrame = gameStatics().frameCounter;
    }
    static Ref<Player> addPlayer(int32_t slot, int32_t x, int32_t y) {
        Ref<Player> player = New<Player>();
        player->number = slot;
        player->x = x;
        player->y = y;
        gameStatics().players[static_cast<size_t>(slot)] = player;
        // Takes the slot as the highest one in use, so players are to be added in rising slot
        // order; slot 1 alone gives a count of 2 with slot 0 not filled here.
        gameStatics().numPlayers = slot + 1;
        return player;
    }
    static Ref<Enemy> addEnemy(int32_t x, int32_t y) {
        Ref<Enemy> enemy = New<Enemy>();
        enemy->x = x;
        enemy->y = y;
        enemy->New();
        return enemy;
    }
};

TEST_F(BeatUpdateTest, PhaseOfTheBeatFraction) {
    useBeatTable();
    // Milliseconds to the next beat (200) over the beat length 100.
    const std::pair<int32_t, int32_t> cases[] = {{9, 0},  {100, 0}, {99, 1}, {69, 1}, {39, 2},
                                                 {38, 3}, {8, 0},   {50, 2}, {20, 3}};
    for (auto [toBeat, phase] : cases) {
        // The next beat is at 200, so 39 ms to go means position 161. The phase rises from 1 to 3
        // as the beat nears, and is 0 right on a beat and within the last few milliseconds before
        // one.
        setSongPosition(200 - toBeat);
        EXPECT_EQ(GetBeatFractionPhase(), phase) << toBeat << "/100";
        EXPECT_FALSE(beatClock().videoLatencyFlag);
    }
}

TEST_F(BeatUpdateTest, PhaseWithoutABeatTableIsZero) { EXPECT_EQ(GetBeatFractionPhase(), 0); }

TEST_F(BeatUpdateTest, BeatNumbersCountLoopsAndNeverGoNegative) {
    useBeatTable();
    BeatClock& clock = beatClock();
    setSongPosition(-50);
    // The position before the first beat and the negative offset would give a number below zero,
    // which is held at 0.
    EXPECT_EQ(Audio::GetCurrentBeatNumber(-5), 0);
    clock.looping = true;
    clock.loopCount = 2;
    setSongPosition(250);
    // At 250 ms the next beat is number 3, at 300 ms; two finished loops of 11 beats add 22,
    // giving 25.
    EXPECT_EQ(Audio::GetCurrentBeatNumber(0), 3 + 2 * 11);
    // Across the loop point the offset counts from now instead of wrapping.
    EXPECT_EQ(Audio::GetCurrentBeatNumber(9), 3 + 9 + 2 * 11);
    clock.loopCount = 1;
    setSongPosition(-50);
    // Even with one loop added the sum is 0 - 20 + 11 = -9, so the limit at 0 applies after the
    // loops are counted.
    EXPECT_EQ(Audio::GetCurrentBeatNumber(-20), 0);
    Audio::SetFixedBeat(4);
    EXPECT_EQ(Audio::GetCurrentBeatNumberCached(0, true), 4 + 11);
    // With false the fixed beat 4 is passed over and the position of -50 counts as beat 0, giving
    // 10.
    EXPECT_EQ(Audio::GetCurrentBeatNumberCached(-1, false), 0 - 1 + 11);
}

TEST_F(BeatUpdateTest, AllPlayersHaveActedSkipsDeadAndSkippedPlayers) {
    // With no players there is nobody to wait for.
    EXPECT_TRUE(AllPlayersHaveActed());
    Ref<Player> first = addPlayer(0, 0, 0);
    Ref<Player> second = addPlayer(1, 1, 0);
    first->pendingAction = PlayerAction{true};
    EXPECT_FALSE(AllPlayersHaveActed());
    // An action that is present but not yet acted on still holds the others up.
    second->pendingAction = PlayerAction{false};
    EXPECT_FALSE(AllPlayersHaveActed());
    second->skipTurn = true;
    EXPECT_TRUE(AllPlayersHaveActed());
    second->skipTurn = false;
    second->markedToDie = true;
    EXPECT_TRUE(AllPlayersHaveActed());
    second->markedToDie = false;
    second->pendingAction->acted = true;
    EXPECT_TRUE(AllPlayersHaveActed());
}

TEST_F(BeatUpdateTest, PlayerDistancesAndPlayersOnACell) {
    // With no player to measure, a large fixed distance comes back.
    EXPECT_EQ(SquaredDistanceToClosestPlayer(3, 4, true, true), 99999.0f);
    Ref<Player> first = addPlayer(0, 0, 0);
    Ref<Player> second = addPlayer(1, 3, 4);
    Ref<Player> third = addPlayer(2, 3, 4);
    // From (6, 8) to (3, 4) is 9 + 16 = 25, nearer than the 100 to the player at the origin.
    EXPECT_EQ(SquaredDistanceToClosestPlayer(6, 8, false, false), 25.0f);
    second->markedToDie = true;
    EXPECT_EQ(GetPlayersAt(3, 4), (std::vector<Player*>{third.get()}));
    third->Die();
    // Neither player on (3, 4) counts any more, so the one at the origin remains: 36 + 64 = 100.
    EXPECT_EQ(SquaredDistanceToClosestPlayer(6, 8, false, false), 100.0f);
    EXPECT_TRUE(GetPlayersAt(3, 4).empty());
}

TEST_F(BeatUpdateTest, BeatValueAndPositionOfAPlayer) {
    Ref<Player> player = addPlayer(1, 5, 6);
    player->lastX = 4;
    player->lastY = 6;
    player->lastActionValue = 2;
    Audio::SetFixedBeat(10);
    beatClock().playerBeats[1] = 8;
    // The current beat is 10 and the player's is 8, too old for its last action to count; at 9,
    // one behind, the action value is returned.
    EXPECT_EQ(player->GetBeatValue(), -1);
    EXPECT_TRUE(player->GetBeatPosition()->Equals(Point(5, 6)));
    beatClock().playerBeats[1] = 9;
    EXPECT_EQ(player->GetBeatValue(), 2);
    // While the action counts, the position is the one before the move; with no valid action value
    // it is the current one.
    EXPECT_TRUE(player->GetBeatPosition()->Equals(Point(4, 6)));
    player->lastActionValue = -1;
    EXPECT_TRUE(player->GetBeatPosition()->Equals(Point(5, 6)));
}

TEST_F(BeatUpdateTest, FirstUpdateDrawsOneBlinkInterval) {
    Ref<Enemy> enemy = addEnemy(2, 2);
    DrawRecorder draws;
    enemy->Update();
    ASSERT_EQ(draws.draws().size(), 1u);
    EXPECT_EQ(draws.draws()[0].kind, DrawObserver::Kind::Saving);
    EXPECT_EQ(draws.ranges()[0], std::make_pair(50, 120));
    EXPECT_EQ(enemy->blinkCountdown, draws.draws()[0].result);
    EXPECT_EQ(enemy->blinkTimer, 20);
    // The countdown drawn above is still running, so no second draw is made.
    enemy->Update();
    EXPECT_EQ(draws.draws().size(), 1u);
}

TEST_F(BeatUpdateTest, FrameOverrideStillRedrawsTheBlink) {
    Ref<Enemy> enemy = addEnemy(2, 2);
    enemy->frameOverride = 7;
    // Runs out in this update, which forces a new draw although the frame is overridden.
    enemy->blinkCountdown = 1;
    enemy->animations[kAnimNormal][0] = BeatAnimationData{3, 0.0f, 1.0f, true};
    DrawRecorder draws;
    enemy->Update();
    EXPECT_EQ(draws.draws().size(), 1u);
    // Neither the override 7 nor the set's frame 3 is written to animationFrame.
    EXPECT_EQ(enemy->animationFrame, 0);
}

TEST_F(BeatUpdateTest, HeldEnemyKeepsItsFrameAndDrawsNothing) {
    Ref<Enemy> enemy = addEnemy(2, 2);
    enemy->holdCount = 2;
    enemy->Update();
    EXPECT_TRUE(enemy->holdResult);
    // Noted after the first update, so the comparison covers only the update made while the enemy
    // is held.
    const int32_t countdown = enemy->blinkCountdown;
    DrawRecorder draws;
    enemy->Update();
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(enemy->blinkCountdown, countdown);
}

TEST_F(BeatUpdateTest, EmergingFromWallEndsOffTheWall) {
    Ref<Enemy> enemy = addEnemy(2, 2);
    enemy->emergingFromWall = true;
    enemy->shadowVisible = false;
    // While the tile under the enemy is still a wall, the update must leave the emerging state on.
    test::PutTile(2, 2, kTileDirtWall);
    enemy->Update();
    EXPECT_TRUE(enemy->emergingFromWall);
    test::PutTile(2, 2, kTileFloor);
    enemy->Update();
    EXPECT_FALSE(enemy->emergingFromWall);
    EXPECT_EQ(enemy->spriteYOffset, 8.0f);
    EXPECT_EQ(enemy->spriteHeightOffset, -124.0f);
    EXPECT_TRUE(enemy->shadowVisible);
    EXPECT_EQ(enemy->shadowDepth, -990.0f);
    EXPECT_EQ(enemy->moveDelay, 2);
}

TEST_F(BeatUpdateTest, TellAndBlinkFrames) {
    useBeatTable();
    struct Case {
        const char* name;
        int32_t moveDelay;
        int32_t tellMode;
        bool useTell;
        bool blinking;
        int32_t songPosition;  // 110: fraction 0.1 (slot 0); 150: fraction 0.5 (slot 1)
        int32_t frame;
    };
    // In the expected frames the last digit is the half of the beat, 1 or 2, and the tens are the
    // set: none for normal, 1 for tell, 2 for blink, 3 for both. With tell mode -1 a move delay of
    // 1 picks the tell sets, provided useTell is on.
    const Case cases[] = {
        {"rest, first half", 2, -1, true, false, 110, 1},
        {"rest, second half", 2, -1, true, false, 150, 2},
        {"rest, blinking", 2, -1, true, true, 150, 22},
        {"tell", 1, -1, true, false, 110, 11},
        {"tell, blinking", 1, -1, true, true, 150, 32},
        {"tell mode 0 never tells", 1, 0, true, false, 110, 1},
        {"tell mode 1 always tells", 5, 1, true, false, 150, 12},
        {"tell set without the tell flag, blinking", 1, -1, false, true, 110, 21},
    };
    for (const Case& c : cases) {
        Ref<Enemy> enemy = addEnemy(0, 0);
        auto& sets = enemy->animations;
        sets[kAnimNormal] = {{0, {1, 0.0f, 0.5f, false}}, {1, {2, 0.5f, 1.0f, false}}};
        sets[kAnimTell] = {{0, {11, 0.0f, 0.5f, false}}, {1, {12, 0.5f, 1.0f, false}}};
        sets[kAnimBlink] = {{0, {21, 0.0f, 0.5f, false}}, {1, {22, 0.5f, 1.0f, false}}};
        sets[kAnimTellBlink] = {{0, {31, 0.0f, 0.5f, false}}, {1, {32, 0.5f, 1.0f, false}}};
        enemy->moveDelay = c.moveDelay;
        enemy->tellMode = c.tellMode;
        enemy->useTell = c.useTell;
        // Far from running out, so blinkTimer alone decides whether the enemy blinks in this
        // update.
        enemy->blinkCountdown = 1000;
        enemy->blinkTimer = c.blinking ? 5 : 0;
        setSongPosition(c.songPosition);
        enemy->Update();
        EXPECT_EQ(enemy->animationFrame, c.frame) << c.name;
    }
}

TEST_F(BeatUpdateTest, SecondSetByBeatParityAndAMissingEntry) {
    useBeatTable();
    Ref<Enemy> enemy = addEnemy(0, 0);
    enemy->blinkCountdown = 1000;
    enemy->moveDelay = 3;
    enemy->animations[kAnimNormal] = {{0, {1, 0.0f, 0.0f, true}}, {1, {2, 0.0f, 0.0f, true}}};
    enemy->animations[kAnimNormal2] = {{0, {5, 0.0f, 0.0f, true}}};
    setSongPosition(250);  // beat 3: odd
    enemy->Update();
    EXPECT_EQ(enemy->animationFrame, 5);
    setSongPosition(150);  // beat 2: even
    enemy->Update();
    EXPECT_EQ(enemy->animationFrame, 1);
    // Mode 1 picks the second set whatever the parity; the position is still on the even beat 2.
    enemy->alternateSetMode = 1;
    enemy->animations[kAnimNormal2].clear();
    // Only slot 1 is filled while the update looks for slot 0, so the frame 9 set below must stay
    // as it is.
    enemy->animations[kAnimNormal2][1] = {6, 0.0f, 0.0f, true};
    enemy->animationFrame = 9;
    enemy->Update();
    EXPECT_EQ(enemy->animationFrame, 9) << "slot 0 of the second set is missing";
}

}  // namespace
}  // namespace ossar
