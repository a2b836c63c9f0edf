/*
 * Checks how the beat clock, the fixed audio beat and the players' own state decide whether
 * enemies move and whether the players still hold up the beat.
 */
#include "PlayerFixture.h"
#include "levellib/game/Audio.h"
#include "levellib/player/PlayerBeats.h"

namespace ossar::test {
namespace {

using PlayerBeatsTest = PlayerTest;

TEST_F(PlayerBeatsTest, EnemiesMoveWhenMovesArePending) {
    beatClock().pendingEnemyMoves = 1;
    EXPECT_TRUE(ShouldEnemiesMove());
}

// The flag counts while levelBeatCounter equals the fixed beat: at 5 and 5 it lets enemies move,
// at 6 and 5 it does not.
TEST_F(PlayerBeatsTest, UnderAFixedBeatTheAdvanceFlagDecides) {
    Audio::SetFixedBeat(5);
    beatClock().levelBeatCounter = 5;
    EXPECT_FALSE(ShouldEnemiesMove());
    beatClock().fixedBeatMoved = true;
    EXPECT_TRUE(ShouldEnemiesMove());
    EXPECT_TRUE(PlayersHaveActed());
    beatClock().levelBeatCounter = 6;
    EXPECT_FALSE(ShouldEnemiesMove());
}

TEST_F(PlayerBeatsTest, APlayerThatActedThisBeatOrIsPushedDoesNotHoldTheBeat) {
    Audio::SetFixedBeat(3);
    Ref<Player> player = placePlayer(0, 0, 0);
    player->lastActionBeat = 3;
    EXPECT_TRUE(PlayersHaveMovedThisBeat());
    player->lastActionBeat = -1;
    player->pushPending = true;
    EXPECT_TRUE(PlayersHaveMovedThisBeat());
    // A deleted player is not waited for, even with no action and no push.
    player->deleted = true;
    player->pushPending = false;
    EXPECT_TRUE(PlayersHaveMovedThisBeat());
}

}  // namespace
}  // namespace ossar::test
