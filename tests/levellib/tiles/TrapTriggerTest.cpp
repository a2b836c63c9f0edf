/*
 * Drives traps through Trigger, CheckTrigger and Update with players and recording enemies placed
 * by hand. CheckTrigger looks for somebody on the cell and either sets the trap off or remembers a
 * moving arrival in pendingEntity; Update sets off a remembered one once it rests, runs cooldowns
 * down and lets go of an occupant that has left. The fields triggered, occupant and pendingEntity
 * carry the state between these calls. Many tests write them or the counters directly, to reach a
 * late state without playing up to it.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/Audio.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/ABTeleportTrap.h"
#include "levellib/tiles/BombTrap.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/ConfuseTrap.h"
#include "levellib/tiles/DecorativeFireTrap.h"
#include "levellib/tiles/FireTrap.h"
#include "levellib/tiles/ScatterTrap.h"
#include "levellib/tiles/SlowDownTrap.h"
#include "levellib/tiles/SpeedUpTrap.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/Switch.h"
#include "levellib/tiles/TeleportTrap.h"
#include "levellib/tiles/TilesFixture.h"
#include "levellib/tiles/TrapDoor.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {
namespace {

using test::PutTile;

// An enemy that records how traps move it.
class Pushed : public Enemy {
public:
    // Notes the step and reports 1 but leaves x and y alone, so the enemy is still on the trap's
    // cell after a throw.
    int32_t MoveImmediate(int32_t dx, int32_t dy, const String& reason) override {
        moves.emplace_back(dx, dy);
        lastReason = reason;
        return 1;
    }
    // Counted apart from the moves, so a throw that got nowhere can be told from a trap that did
    // nothing.
    void PerformTween(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override { ++tweens; }

    std::vector<Point> moves;
    String lastReason;
    int32_t tweens = 0;
};

class TrapTriggerTest : public test::TilesTest {
protected:
    // An enemy at (x, y) that came from (fromX, fromY).
    static Ref<Pushed> enemyAt(int32_t x, int32_t y, int32_t fromX, int32_t fromY) {
        Ref<Pushed> enemy = New<Pushed>();
        enemy->New();
        enemy->x = x;
        enemy->y = y;
        // The difference between this cell and the current one is the direction of arrival.
        // Passing the same cell twice gives an enemy at rest.
        enemy->lastX = fromX;
        enemy->lastY = fromY;
        return enemy;
    }
};

TEST_F(TrapTriggerTest, KindsWithAnEmptyTriggerNeverGoOff) {
    Ref<Pushed> enemy = enemyAt(0, 0, 0, 0);
    const std::vector<Ref<Trap>> quiet = {
        New<SpikeTrap>()->New(0, 0),          New<ConfuseTrap>()->New(0, 0),
        New<TrapDoor>()->New(0, 0),           New<TeleportTrap>()->New(0, 0),
        New<SlowDownTrap>()->New(0, 0),       New<BombTrap>()->New(0, 0),
        New<ScatterTrap>()->New(0, 0),        New<FireTrap>()->New(0, 0, 0, false),
        New<Switch>()->New(0, 0, 1, nullptr), New<TravelRune>()->New(0, 0, 1, 1, 1)};
    for (const Ref<Trap>& trap : quiet) {
        // Set beforehand so that a Trigger that did any of the usual work would show, as that work
        // includes clearing this field.
        trap->pendingEntity = enemy;
        trap->Trigger(enemy.get());
        EXPECT_FALSE(trap->triggered) << trap->kind;
        EXPECT_FALSE(trap->occupant) << trap->kind;
        EXPECT_EQ(trap->pendingEntity.get(), enemy) << trap->kind;
    }
    // The counterpart: these two kinds do go off, taking the entity as occupant and forgetting the
    // pending one. The decorative fire belongs here although FireTrap is among the quiet kinds.
    for (const Ref<Trap>& trap :
         std::vector<Ref<Trap>>{New<ABTeleportTrap>()->New(0, 0), New<DecorativeFireTrap>()->New(0, 0)}) {
        trap->pendingEntity = enemy;
        trap->Trigger(enemy.get());
        EXPECT_TRUE(trap->triggered);
        EXPECT_EQ(trap->occupant.get(), enemy);
        EXPECT_FALSE(trap->pendingEntity);
    }
}

// The throw goes on along the step of arrival: from (4, 5) to (5, 5) is (1, 0), from (6, 6) it is
// (-1, -1). It needs a step of at most one cell and a free target. Coming from (0, 5) the step
// would be 5 wide, and standing still the target is the enemy's own occupied cell; both give a
// tween in place of a move.
TEST_F(TrapTriggerTest, OmniBounceThrowsOnInTheDirectionOfArrival) {
    struct Case {
        const char* name;
        Point from;
        bool blocked;
        std::vector<Point> moves;
        int32_t tweens;
    };
    const Case cases[] = {
        {"from the left", {4, 5}, false, {{1, 0}}, 0},
        {"from below right", {6, 6}, false, {{-1, -1}}, 0},
        {"blocked on the far side", {4, 5}, true, {}, 1},
        {"thrown from afar", {0, 5}, false, {}, 1},
        {"standing still: its own cell is blocked", {5, 5}, false, {}, 1},
    };
    for (const Case& c : cases) {
        // Clears the traps and enemies of the case before, which would otherwise share or block
        // the cells.
        ResetFloor();
        Ref<BounceTrap> trap = New<BounceTrap>()->NewOmni(5, 5);
        Ref<Pushed> enemy = enemyAt(5, 5, c.from.x, c.from.y);
        // This stands on the cell the first enemy would be thrown to. The returned reference is
        // dropped, so the case relies on the level to keep the enemy.
        if (c.blocked) enemyAt(6, 5, 6, 5);
        trap->Trigger(enemy.get());
        ASSERT_EQ(enemy->moves.size(), c.moves.size()) << c.name;
        for (size_t i = 0; i < c.moves.size(); ++i) EXPECT_TRUE(enemy->moves[i].Equals(c.moves[i])) << c.name;
        if (!c.moves.empty()) {
            EXPECT_EQ(enemy->lastReason, u"bounceTrap");
        }
        EXPECT_EQ(enemy->tweens, c.tweens) << c.name;
        EXPECT_TRUE(trap->triggered);
        // The cooldown starts even when the throw was blocked and only a tween was played.
        EXPECT_EQ(trap->rotateCooldown, 200);
    }
}

// For a trap facing up, beat 0 gives c = 1 and beat 2 gives c = 3, and both turn the throw to (1,
// 0). Beats 3 and -5 give c = 0 and beat -2 gives c = -1, so these throw straight up, (0, -1).
TEST_F(TrapTriggerTest, SpinningTrapThrowsRightOnTurnedBeats) {
    // c = (lastCheckBeat + 1) % 4 keeps the sign of the dividend: a negative c does not turn.
    const std::pair<int32_t, Point> cases[] = {
        {0, {1, 0}}, {2, {1, 0}}, {3, {0, -1}}, {-2, {0, -1}}, {-5, {0, -1}}};
    for (auto [beat, step] : cases) {
        ResetFloor();
        Ref<BounceTrap> trap = New<BounceTrap>()->New(5, 5, kBounceUp);
        // Set by hand because a trap built with a fixed direction makes no draw and so gets no way
        // of spinning.
        trap->spinsOtherWay = true;
        trap->lastCheckBeat = beat;
        Ref<Pushed> enemy = enemyAt(5, 5, 5, 6);
        trap->Trigger(enemy.get());
        ASSERT_EQ(enemy->moves.size(), 1u) << beat;
        EXPECT_TRUE(enemy->moves[0].Equals(step)) << beat;
    }
}

// Immunity is looked at when Trigger runs, before the trap changes any state, so the same trap
// still works for the player once the flag is off.
TEST_F(TrapTriggerTest, BounceImmunePlayerIsLeftAlone) {
    Ref<BounceTrap> trap = New<BounceTrap>()->New(5, 5, kBounceRight);
    Ref<Player> player = AddPlayer(0, 5, 5);
    player->bounceImmune = true;
    trap->Trigger(player.get());
    EXPECT_FALSE(trap->triggered);
    player->bounceImmune = false;
    trap->Trigger(player.get());
    EXPECT_TRUE(trap->triggered);
    EXPECT_EQ(trap->occupant.get(), player);
}

TEST_F(TrapTriggerTest, BounceCooldownAndImageFlip) {
    Ref<BounceTrap> trap = New<BounceTrap>()->New(5, 5, kBounceRight);
    trap->triggered = true;
    // Two updates are needed: the first leaves 1 and the trap stays triggered, the second uses up
    // the cooldown and clears it.
    trap->rotateCooldown = 2;
    trap->Update();
    EXPECT_TRUE(trap->triggered);
    EXPECT_TRUE(trap->sprite->flip);
    EXPECT_FALSE(trap->sprite->autoFlip);
    trap->Update();
    EXPECT_FALSE(trap->triggered);
    Ref<BounceTrap> left = New<BounceTrap>()->New(6, 5, kBounceLeft);
    // Starts out wrong on purpose: Update has to clear the flip for a left-facing trap, not merely
    // leave it unset.
    left->sprite->flip = true;
    left->Update();
    EXPECT_FALSE(left->sprite->flip);
}

TEST_F(TrapTriggerTest, SpeedUpStartsAndEnds) {
    UseBeatTable();
    // With beats at 0, 100 and 200, a position of 150 counts as beat 2, which is the startBeat
    // expected below.
    SetSongPosition(150);
    Ref<SpeedUpTrap> trap = New<SpeedUpTrap>()->New(0, 0);
    Ref<Pushed> enemy = enemyAt(0, 0, 0, 0);
    trap->Trigger(enemy.get());
    EXPECT_EQ(trap->startBeat, -1);
    EXPECT_FALSE(trap->triggered) << "only players set it off";

    Ref<Player> player = AddPlayer(0, 0, 0);
    trap->Trigger(player.get());
    EXPECT_EQ(trap->startBeat, 2);
    EXPECT_TRUE(trap->triggered);
    trap->Update();
    // The trigger is cleared by the next Update while the speed change runs on, since its progress
    // hangs on startBeat alone. At beat 2 nothing has passed yet and the speed is 1; at 350, beat
    // 4, it has reached 1.125.
    EXPECT_FALSE(trap->triggered);
    EXPECT_EQ(trap->musicSpeed, 1.0f);
    SetSongPosition(350);
    trap->Update();
    EXPECT_EQ(trap->musicSpeed, 1.125f);

    BeatClock& clock = beatClock();
    clock.looping = true;
    // Two finished loops of 11 beats add 22 to beat 2, which makes the 24 noted below.
    clock.loopCount = 2;
    SetSongPosition(150);  // beat 24: the change has run out
    trap->Update();
    EXPECT_EQ(trap->startBeat, -1);
    EXPECT_EQ(trap->musicSpeed, 1.0f);

    player->slotMap[u"head"] = u"head_spiked_ears";
    // startBeat is back at -1 from the run-out above, so a start that ignored the headgear would
    // be visible.
    trap->Trigger(player.get());
    EXPECT_EQ(trap->startBeat, -1) << "muffled";
}

TEST_F(TrapTriggerTest, SlowDownStaysBetweenItsBounds) {
    UseBeatTable();
    Ref<SlowDownTrap> trap = New<SlowDownTrap>()->New(0, 0);
    trap->startBeat = 1;
    // The positions fall between beats, from 50 (beat 1) to 950 (beat 10), and so cover the start
    // of the change and nine beats after it.
    for (int32_t position = 50; position <= 950; position += 100) {
        SetSongPosition(position);
        trap->Update();
        EXPECT_GE(trap->musicSpeed, 0.875f);
        EXPECT_LE(trap->musicSpeed, 1.0f);
    }
    // Back to beat 4, three beats after the start, where the speed is at its lower bound. This
    // also needs startBeat to have outlived the loop above.
    SetSongPosition(350);
    trap->Update();
    EXPECT_EQ(trap->musicSpeed, 0.875f);
}

TEST_F(TrapTriggerTest, FireTrapDiesWithItsWall) {
    PutTile(3, 3, kTileDirtWall);
    // Floor to the right of the wall, the side that direction 1 faces; the flip and the offset of
    // 12 below belong to that direction.
    PutTile(4, 3, kTileFloor);
    Ref<FireTrap> fire = New<FireTrap>()->New(3, 3, 1, false);
    Ref<DecorativeFireTrap> decoration = New<DecorativeFireTrap>()->New(3, 3);
    fire->Update();
    decoration->Update();
    EXPECT_FALSE(fire->deleted);
    EXPECT_TRUE(fire->sprite->flip);
    EXPECT_EQ(fire->spriteXOffset, 12.0f);
    // The hit takes the wall away but not the traps; they find out in their own next Update.
    Level::GetTileAt(3, 3)->Hit(u"bomb", 1, 0, nullptr, false, 0);
    fire->Update();
    decoration->Update();
    EXPECT_TRUE(fire->deleted);
    EXPECT_TRUE(decoration->deleted);
    // Both traps were on this cell, so a null result means that both have left the list.
    EXPECT_EQ(Trap::GetTrapAt(3, 3), nullptr);
}

TEST_F(TrapTriggerTest, FireTrapShotAndReset) {
    Ref<FireTrap> fire = New<FireTrap>()->New(3, 3, 0, false);
    fire->shotCountdown = 2;
    fire->resetCountdown = 1;
    fire->triggered = true;
    fire->CheckTrigger();
    // One call to CheckTrigger steps both counters: the shot goes from 2 to 1, while the reset
    // runs out and clears the trigger.
    EXPECT_EQ(fire->shotCountdown, 1);
    EXPECT_FALSE(fire->triggered);
    EXPECT_FALSE(fire->firstCheck);
    fire->CheckTrigger();
    // The last step ends at -1 and not at 0.
    EXPECT_EQ(fire->shotCountdown, -1);
}

TEST_F(TrapTriggerTest, CooldownsClearTheTrigger) {
    Ref<SpikeTrap> spike = New<SpikeTrap>()->New(0, 0);
    Ref<TeleportTrap> teleport = New<TeleportTrap>()->New(1, 0);
    spike->resetValue = 5;
    for (Trap* trap : {static_cast<Trap*>(spike.get()), static_cast<Trap*>(teleport.get())})
        trap->triggered = true;
    // The first Update brings 2 down to 1 and keeps the trigger, the second ends the count and
    // clears it. For the spikes that same step also puts resetValue back to 0.
    spike->resetCountdown = 2;
    teleport->resetCountdown = 2;
    spike->Update();
    teleport->Update();
    EXPECT_TRUE(spike->triggered);
    EXPECT_TRUE(teleport->triggered);
    spike->Update();
    teleport->Update();
    EXPECT_FALSE(spike->triggered);
    EXPECT_EQ(spike->resetValue, 0);
    EXPECT_FALSE(teleport->triggered);
    // The clearing belongs to the step that ends the count, not to the count being at its end, so
    // a trigger set later without a new countdown stays.
    spike->triggered = true;
    spike->Update();
    EXPECT_TRUE(spike->triggered) << "a spent countdown clears nothing";
}

TEST_F(TrapTriggerTest, SwitchHoldsOnlyWhileAPlayerStandsOnIt) {
    Ref<Switch> button = New<Switch>()->New(2, 2, 1, nullptr);
    Ref<Player> player = AddPlayer(0, 2, 2);
    // Set directly, because Trigger does nothing on a switch. Update then holds or drops it by
    // looking for a player on the cell.
    button->triggered = true;
    button->Update();
    EXPECT_TRUE(button->triggered);
    player->x = 3;
    button->Update();
    EXPECT_FALSE(button->triggered);
}

TEST_F(TrapTriggerTest, PendingEntityGoesOffOnceAtRest) {
    Ref<ABTeleportTrap> trap = New<ABTeleportTrap>()->New(2, 2);
    // Uses up the first check while nobody is on the cell, so the checks below are ordinary ones.
    trap->CheckTrigger();
    EXPECT_FALSE(trap->firstCheck);
    Ref<Player> player = AddPlayer(0, 2, 2);
    // Coming from x = 1 the player is still on the move, so the check only remembers it and notes
    // beat 6 as lastCheckBeat.
    player->lastX = 1;
    Audio::SetFixedBeat(6);
    trap->CheckTrigger();
    EXPECT_FALSE(trap->triggered);
    EXPECT_EQ(trap->pendingEntity.get(), player);
    EXPECT_EQ(trap->lastCheckBeat, 6);
    trap->Update();
    EXPECT_FALSE(trap->triggered) << "still moving";

    // Last and current cell now agree, and the next Update sets the trap off without another
    // CheckTrigger.
    player->lastX = 2;
    trap->Update();
    EXPECT_TRUE(trap->triggered);
    EXPECT_EQ(trap->occupant.get(), player);
    EXPECT_FALSE(trap->pendingEntity);
    // Only the trigger is cleared here. The player is still the occupant, and that keeps the trap
    // from going off again until Update sees the cell left.
    trap->triggered = false;
    trap->CheckTrigger();
    trap->Update();
    EXPECT_FALSE(trap->triggered) << "once per stay";
    player->x = 3;
    trap->Update();
    EXPECT_FALSE(trap->occupant);
}

TEST_F(TrapTriggerTest, EnemiesOnTheCell) {
    // A player who has yet to act, far from the trap: checks set nothing off once all players have
    // acted.
    AddPlayer(0, 9, 9);
    Ref<ABTeleportTrap> trap = New<ABTeleportTrap>()->New(2, 2);
    trap->firstCheck = false;
    Ref<Pushed> heavy = enemyAt(2, 2, 2, 2);
    // A massive enemy is passed over even at rest on the cell. Without the flag the same enemy is
    // remembered while moving and sets the trap off once it rests.
    heavy->massive = true;
    trap->CheckTrigger();
    EXPECT_FALSE(trap->triggered);
    heavy->massive = false;
    heavy->lastX = 1;
    trap->CheckTrigger();
    EXPECT_EQ(trap->pendingEntity.get(), heavy);
    heavy->lastX = 2;
    trap->CheckTrigger();
    EXPECT_TRUE(trap->triggered);
    EXPECT_EQ(trap->occupant.get(), heavy);
}

TEST_F(TrapTriggerTest, NothingGoesOffOnceAllPlayersActed) {
    Ref<Player> player = AddPlayer(0, 2, 2);
    // With its action pending the only player has acted, so the check sets nothing off but still
    // uses up firstCheck.
    player->pendingAction = PlayerAction{true};
    Ref<BounceTrap> trap = New<BounceTrap>()->New(2, 2, kBounceRight);
    trap->CheckTrigger();
    EXPECT_FALSE(trap->triggered);
    EXPECT_FALSE(trap->firstCheck);
    player->pendingAction.reset();
    trap->CheckTrigger();
    EXPECT_TRUE(trap->triggered) << "a bounce trap goes off at once";
}

TEST_F(TrapTriggerTest, TrapsShowOnceSeen) {
    Ref<Player> player = AddPlayer(0, 0, 0);
    player->sightRadius = 2.0f;
    // The distance to (2, 1) is about 2.24, just outside the radius of 2, while (2, 0) lies
    // exactly on it and counts as seen.
    Ref<SpikeTrap> far = New<SpikeTrap>()->New(2, 1);
    Ref<SpikeTrap> near = New<SpikeTrap>()->New(2, 0);
    far->Update();
    near->Update();
    EXPECT_EQ(far->sprite->alpha, 0.0f);
    EXPECT_FALSE(far->seen);
    EXPECT_EQ(near->sprite->alpha, 1.0f);
    EXPECT_TRUE(near->seen);
    // The trap is now 8 cells away, so only the remembered seen flag can keep it shown.
    player->x = 10;
    near->Update();
    EXPECT_EQ(near->sprite->alpha, 1.0f) << "seen once, shown since";
}

}  // namespace
}  // namespace ossar
