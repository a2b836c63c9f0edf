// Per-frame updates of the kinds that mainly face their moves and choose frames by the beat.
#include <cmath>

#include "levellib/enemies/Banshee.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"

namespace ossar {

void Bat::Update() {
    FaceMove(*this, true);
    Enemy::Update();
}

void BatMiniboss::Update() {
    CryOnce(*this, cryPlayed);
    FaceMove(*this, true);
    Enemy::Update();
}

void Banshee::Update() {
    // The alternate look uses a second block of frames starting at 4.
    frameOverride = PhaseFrame(altFrames ? 4 : 0);
    Enemy::Update();
}

void Devil::Update() {
    if (!disguised) frameOverride = PhaseFrame(0);
    Enemy::Update();
}

void ShoveMonster::Update() {
    // UpdateAllEntities copies x to lastX after every object has updated, so this holds only while
    // a sideways move is fresh; otherwise the last flip stays.
    if (sprite && x != lastX) {
        sprite->flip = x > lastX;
        sprite->autoFlip = true;
    }
    Enemy::Update();
}

void Orc::Update() {
    // Frame blocks are 0 for facing 3 or none, 4 for sideways and 8 for facing 1. The two sideways
    // facings share a block and differ only by the flip.
    int32_t base = 0;
    if (facing == 0 || facing == 2) {
        base = 4;
        if (sprite) sprite->flip = facing == 0;
    } else if (facing == 1) {
        base = 8;
    }
    frameOverride = PhaseFrame(base);
    Enemy::Update();
}

void Goblin::Update() {
    // Limited to the size of the stored distances, so the index below stays in range.
    const int32_t count = std::min(gameStatics().numPlayers, static_cast<int32_t>(playerDistances.size()));
    if (DistanceToClosestPlayer(x, y, false) <= 1.0f) {
        crouching = true;
    } else {
        // With several players, one moving away outweighs another coming closer: crouching is
        // cleared inside the loop but set again after it. If no distance changed, the goblin keeps
        // its stance.
        bool retreat = false;
        for (int32_t i = 0; i < count; ++i) {
            const Player* p = PlayerAt(i);
            if (!IsLivingPlayer(p)) continue;
            // Stored in thousandths of a cell, so a distance of 2 is kept as 2000; both sides of
            // the comparisons use this scale.
            const float now = GetDistance(x, y, p->x, p->y) * 1000.0f;
            float& stored = playerDistances[static_cast<size_t>(i)];
            if (now > stored) retreat = true;
            if (now < stored) crouching = false;
            stored = now;
        }
        if (retreat) crouching = true;
    }
    if (const Player* seen = ClosestTargetablePlayerTo(x, y, false); seen && sprite && seen->x != x)
        sprite->flip = seen->x > x;
    frameOverride = crouching ? PhaseFrame(4) : -1;
    Enemy::Update();
}

void Golem::Update() {
    Enemy::Update();
    // Cleared after the common update, so no shake count set during it survives.
    shakeCount = 0;
}

void Mole::Update() {
    // A mole's cell is turned into floor when it holds liquid, before the common update runs.
    if (Level::IsLiquidAt(x, y)) Level::SetTileAt(x, y, kTileFloor, -1);
    // Taken before the common update, so a change of underground during it can be told from the
    // earlier state.
    wasUnderground = underground;
    Enemy::Update();
}

void EvilEye::Update() {
    if (awake && !wasVisibleLastFrame) {
        const String line = u"Evil Eye at " + Point(x, y).ToString() + u" setting wasVisibleLastFrame=True";
        (void)line;
    }
    // Asleep, the delay is pinned at 2. The first awake update sets it to 1 once, and later ones
    // leave it alone.
    if (!awake) {
        moveDelay = 2;
    } else if (!wasVisibleLastFrame) {
        wasVisibleLastFrame = true;
        moveDelay = 1;
    }
    if (chargeDirection != -1) {
        alternateSetMode = 1;
        if (sprite && (chargeDirection == 0 || chargeDirection == 2)) sprite->flip = chargeDirection == 0;
    } else {
        alternateSetMode = 0;
    }
    Enemy::Update();
}

void Nightmare::Update() {
    if (DistanceToClosestPlayer(x, y, false) <= static_cast<float>(wakeDistance) || seenCry) {
        alwaysActive = true;
        dormant = false;
    }
    // The offset differs by direction, -19 after a move to lower x and -15 after one to higher x,
    // and is kept while x is unchanged.
    if (x != lastX) spriteXOffset = x < lastX ? -19.0f : -15.0f;
    FaceMove(*this, false);
    Enemy::Update();
}

void Ghost::Update() {
    if ((runState().runFlags & 0x1000) != 0) DieWithoutCoins(*this);
    if (sprite) {
        const bool solid = holdCount > 0 || shown || gameStatics().fearCounter > 0;
        sprite->fadeFrames = 5;
        // The fade restarts from the present alpha on each update, so a switch between solid and
        // faint begins where the last one had got to.
        sprite->fadeStartAlpha = sprite->alpha;
        sprite->fadeTargetAlpha = solid ? 1.0f : 0.4f;
    }
    if (bouncer) spriteYOffset = -4.0f;
    UpdateShown();
    Enemy::Update();
}

void ZombieElectric::Update() {
    if (sprite && (walkDirection == 0 || walkDirection == 2)) sprite->flip = walkDirection == 0;
    const bool onWire = Level::IsWireOrStairsAt(x, y);
    // Each direction has blocks 16 apart (0, 16, 32), and within one altFrames adds 0, the normal
    // look 4 and a wire 8. Direction 2 on a wire gives 16 + 8 = 24. The wire wins over altFrames.
    int32_t base = 0;
    if (walkDirection == 0 || walkDirection == 2) {
        base = onWire ? 24 : (altFrames ? 16 : 20);
    } else if (walkDirection == 1) {
        base = onWire ? 40 : (altFrames ? 32 : 36);
    } else {
        base = onWire ? 8 : (altFrames ? 0 : 4);
    }
    frameOverride = PhaseFrame(base);
    Enemy::Update();
}

void Skeleton::Update() {
    // A head direction of -1 is never replaced here, and an update without a move keeps the old
    // direction.
    if (headDirection != -1 && flagA) {
        const int32_t moved = LastMoveDirection(*this);
        if (moved != -1) headDirection = moved;
    }
    Enemy::Update();
}

}  // namespace ossar
