// The per-frame updates of the enemy kinds: their own state by the beat, then the common update.
#include <cmath>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/King.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Mummy.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Rook.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Spider.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RNG.h"
#include "levellib/player/PlayerBeats.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// Sets the frame, offsets, light, delays and flags of each enemy kind, then runs the common
// Enemy::Update, which mostly comes last so that it sees the new values. The sleeping goblin runs
// it first and picks its frame afterwards. Some kinds return without it when they die or are found
// deleted. In frameOverride, -1 means that no frame is forced.
bool isStep(int32_t direction) { return direction >= 0 && direction <= 7; }
}  // namespace

void Bell::Update() {
    if (level == 1) {
        const int32_t closest = Audio::GetClosestBeatNum();
        // A ring counts for 15 beats: rung on beat 10, the bell is left alone through 25 and shows
        // 3 or 0 from 26. One that has not rung shows 2 from beat 15 on. The sum is made in 64
        // bits so that it cannot overflow.
        if (lastRingBeat != -1 && static_cast<int64_t>(closest) <= static_cast<int64_t>(lastRingBeat) + 15) {
            frameOverride = -1;
        } else if (lastRingBeat == -1 && closest >= 15) {
            frameOverride = 2;
        } else {
            frameOverride = isTarget ? 3 : 0;
        }
    }
    Enemy::Update();
}

void SleepingGoblin::Update() {
    Enemy::Update();
    // Waking takes a player within three cells and a fixed beat not yet marked as moved. Nothing
    // here puts the goblin back to sleep.
    if (sleeping && NearestPlayer(*this) <= 3.0f && Audio::HasFixedBeat() && !beatClock().fixedBeatMoved)
        sleeping = false;
    if (sleeping) {
        frameOverride = 4;
        return;
    }
    if (awakeCountA > 0 || awakeCountB > 0) {
        frameOverride = 5;
        awakenSoundPlayed = true;
        return;
    }
    frameOverride = -1;
    if (sprite && x != lastX) sprite->flip = false;
}

void Spider::Update() {
    frameOverride = moveDelay <= 1 ? 4 : 1;
    // Counts updates: a value of 3 dies in the third. A negative value is never lowered, so it
    // means no limit.
    if (lifeCountdown > 0) --lifeCountdown;
    if (lifeCountdown == 0) {
        Die();
        return;
    }
    // Leaving the wall is handled once, as inWall is cleared; repeating it would add 8 to the
    // offset again.
    if (inWall && !IsWallAt(x, y, false)) {
        inWall = false;
        beatsPerMove = 1;
        moveDelay = 2;
        spriteYOffset += 8.0f;
        ignoreWalls = false;
    }
    Enemy::Update();
}

void GoblinBomber::Update() {
    if (!awake) {
        // Written in every update while asleep, so the delay cannot run down before the bomber
        // wakes.
        moveDelay = 2;
    } else if (!wasVisibleLastFrame) {
        moveDelay = 1;
    }
    Enemy::Update();
}

void King::Update() {
    if (bouncer) spriteYOffset = static_cast<float>(baseHeight);
    LevelLists& lists = levelLists();
    // With four crates listed, this holds once five or fewer enemies are left. From then on the
    // delay is zeroed in each update.
    if (static_cast<int64_t>(lists.enemies.Count()) <= static_cast<int64_t>(lists.crates.Count()) + 1) {
        cryPlayed = true;
        beatsPerMove = 1;
        moveDelay = 0;
    }
    Enemy::Update();
}

namespace {
// The teleport step of a ghast: from its anchor against its direction, past up to ten blocked cells.
Point ghastTeleportStep(const Ghast& ghast) {
    const Ref<Entity> anchor = ghast.teleportAnchor.get();
    if (!anchor || !isStep(ghast.teleportDirection)) return Point(0, 0);
    // With the anchor at (10, 5) and direction 0, the cells tried are (9, 5), (8, 5) and on to (0,
    // 5). The result is relative to the ghast: from (12, 5), landing on (9, 5) gives (-3, 0). A
    // zero step means there is nowhere to go.
    const Ref<Point> back = DirectionToPoint(OppositeDirection(ghast.teleportDirection));
    for (int32_t k = 1; k <= 10; ++k) {
        const int32_t tx = anchor->x + back->x * k;
        const int32_t ty = anchor->y + back->y * k;
        if (!Level::IsSolidEntityAt(tx, ty, false)) return Point(tx - ghast.x, ty - ghast.y);
    }
    return Point(0, 0);
}
}  // namespace

void Ghast::Update() {
    if (NazarDeath(*this)) return;
    if (!ShouldEnemiesMove()) CheckAmbush();
    // The ambush check may have removed the ghast, so nothing below may run on it.
    if (deleted) return;
    if (holdCount <= 0 && teleportPending) {
        // Cleared before the attempt, so a teleport without a free cell is not tried again, though
        // the delay is still set.
        teleportPending = false;
        const Point step = ghastTeleportStep(*this);
        if (step.x != 0 || step.y != 0) MoveImmediate(step.x, step.y, u"self");
        moveDelay = fastAfterTeleport ? 1 : 2;
    }
    if (!hidden) CryOnce(*this, cryPlayed);
    Enemy::Update();
}

void Poltergeist::Update() {
    if (NazarDeath(*this)) return;
    if (!ShouldEnemiesMove()) CheckAmbush();
    if (deleted) return;
    if (holdCount <= 0 && teleportPending) {
        teleportPending = false;
        // Set even when the cell at x + 1 is taken and no move follows.
        teleported = true;
        if (!Level::IsSolidEntityAt(x + 1, y, false)) MoveImmediate(1, 0, u"self");
        moveDelay = fastAfterTeleport ? 1 : 2;
    }
    if (!hidden) CryOnce(*this, cryPlayed);
    Enemy::Update();
}

void Wight::Update() {
    if (NazarDeath(*this)) return;
    if (!ShouldEnemiesMove()) CheckAmbush();
    if (deleted) return;
    if (!hidden) CryOnce(*this, cryPlayed);
    Enemy::Update();
}

// No song plays in the library, so it is never paused and the wraith always updates.
void Wraith::Update() {
    if (NazarDeath(*this)) return;
    if (ShouldEnemiesMove()) CheckAmbush();
    if (deleted) return;
    if (!hidden) CryOnce(*this, cryPlayed);
    Enemy::Update();
}

void Cauldron::Update() {
    lightFalloff = 4.125f;
    lightOuter = static_cast<float>(3 + RandomIntInRangeReplay(0, 2, -1));
    Enemy::Update();
}

void MushroomLight::Update() {
    lightFalloff = 4.125f;
    // Drawn anew in each update, so the light flickers between 3.0 and 5.25; a draw of 0.5 gives
    // 4.125.
    const double v = RandomFloatInRangeSaved(0.0f, 1.0f, false);
    lightOuter = static_cast<float>(3.0 + 2.25 * v);
    Enemy::Update();
    // Health is read after the common update, so a change made there counts in the same frame.
    if (shaking && health == 1) Shake(*this, true, shakeCount, shakeOffset);
}

void Mushroom::Update() {
    Shake(*this, moveDelay < 2, shakeCount, shakeOffset);
    Enemy::Update();
}

void Sarcophagus::Update() {
    Shake(*this, moveDelay < 2, shakeCount, shakeOffset);
    Enemy::Update();
}

void Mummy::Update() {
    frameOverride = moveDelay == 1 ? -1 : frameBase + 4;
    Enemy::Update();
}

void Rook::Update() {
    if (sprite) sprite->flip = false;
    Enemy::Update();
}

// Bells that are gone are passed over.
void DeadRinger::Update() {
    if (chargeDirection != -1) moveDelay = 1;
    // The last bell in the list is never marked or cleared here: with five bells, 0 to 3 take
    // part. An empty list gives -1 and skips both steps.
    const auto last = static_cast<int32_t>(bells.size()) - 1;
    for (int32_t i = 0; i < last; ++i)
        if (const Ref<Bell> bell = bells[static_cast<size_t>(i)].get()) bell->isTarget = false;
    // The old marks are gone by now, so at most one of these bells is the target; Bell::Update
    // shows it as frame 3.
    if (targetBell >= 0 && targetBell < last)
        if (const Ref<Bell> bell = bells[static_cast<size_t>(targetBell)].get()) bell->isTarget = true;
    Enemy::Update();
}

void Slime::Update() {
    if (level == 2) {
        frameOverride = -1;
        if (moveDelay > 1) {
            // Frame 7 needs all three: the slime is due to move, the players have not moved this
            // beat, and the time is nearer the beat just past.
            alternateSetMode = 0;
        } else if (!PlayersMovedThisBeat() && Audio::IsNearerPreviousBeat()) {
            frameOverride = 7;
        }
    }
    Enemy::Update();
}

void Minotaur::Update() {
    // The height follows the frame: a baseHeight of 10 gives 10 below frame 4, 13 at 4 and 16
    // above. Frames above 4 come from the attack in MoveSucceed and are renewed from the beat
    // phase, so phase 2 shows 7.
    if (frameOverride < 4) {
        spriteYOffset = static_cast<float>(baseHeight);
    } else if (frameOverride == 4) {
        spriteYOffset = static_cast<float>(baseHeight + 3);
    } else {
        spriteYOffset = static_cast<float>(baseHeight + 6);
        frameOverride = GetBeatFractionPhase() + 5;
    }
    // Nothing here clears this again, so a minotaur once roused stays active when the player goes
    // away.
    if (NearestPlayer(*this) <= 7.0f || alerted) alwaysActive = true;
    // Fear ends a charge and drops the forced frame; the next step has to find a new lane.
    if (gameStatics().fearCounter > 0) {
        chargeDirection = -1;
        frameOverride = -1;
    } else if (chargeDirection != -1) {
        FaceMove(*this, false);
    }
    Enemy::Update();
}

void Harpy::Update() {
    const RunState& run = runState();
    // Flags 0x40 and 0x1000 remove the harpy in any zone, 0x4 and 0x80 only up to zone 3: with
    // 0x80 it goes in zone 3 and stays in zone 4.
    const bool gone =
        (run.runFlags & (0x40 | 0x1000)) != 0 || ((run.runFlags & (0x4 | 0x80)) != 0 && run.currentZone <= 3);
    if (gone && !deleted) {
        // Must be zeroed before Die, so that this removal leaves no coins.
        coinsToDrop = 0;
        Die();
    }
    FirstSight(*this);
    // A move along y keeps the offset of the last sideways move.
    if (x != lastX) spriteXOffset = x < lastX ? -9.0f : -15.0f;
    FaceMove(*this, false);
    Enemy::Update();
}

void SkeletonMage::Update() {
    if (awake && !wasVisibleLastFrame) {
        // Marks the mage as seen, so the short delay of 1 is given on first sight and not again
        // while the flag stands.
        wasVisibleLastFrame = true;
        moveDelay = 1;
    } else {
        moveDelay = 2;
    }
    if (frameOverride != -1) {
        // Each picture lasts five game frames. With castFrame 100, frames 100 to 104 show 1, 115
        // to 119 show 4, and 120 ends the cast.
        const int64_t frame = (static_cast<int64_t>(gameStatics().frameCounter) - castFrame) / 5 + 1;
        frameOverride = frame > 4 ? -1 : static_cast<int32_t>(frame);
    }
    Enemy::Update();
}

void Zombie::Update() {
    // Every facing has two runs of four frames, the second for a longer wait. Direction 1 with a
    // delay of 2 starts at 20, so phase 3 shows 23. Direction 3 shares the run of direction 2 but
    // leaves the flip as it was.
    const bool fast = moveDelay < 2;
    int32_t base = 0;
    if (walkDirection == 0) {
        base = fast ? 8 : 12;
        if (sprite) sprite->flip = true;
    } else if (walkDirection == 1) {
        base = fast ? 16 : 20;
    } else {
        base = fast ? 0 : 4;
        if (walkDirection == 2 && sprite) sprite->flip = false;
    }
    frameOverride = base + GetBeatFractionPhase();
    Enemy::Update();
}

}  // namespace ossar
