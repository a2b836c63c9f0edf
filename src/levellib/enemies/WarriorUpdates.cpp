// Per-frame updates of the armed fighters: the shielded skeletons and the blademaster.
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/RunState.h"

namespace ossar {

namespace {
// The facing, the shield that follows the last move and the standing frame of a shielded
// skeleton; `held` keeps the facing and the frame.
template <class Shielded>
void updateShield(Shielded& e, bool held) {
    if (!held && e.sprite) {
        if (e.facing == 2) e.sprite->flip = false;
        if (e.facing == 0) e.sprite->flip = true;
    }
    if (e.shieldDirection != -1 && e.shieldPending && !e.shieldFixed) {
        e.shieldPending = false;
        const int32_t moved = LastMoveDirection(e);
        if (moved != -1) e.shieldDirection = moved;
    }
    if (!held) e.frameOverride = 0;
}
}  // namespace

void ArmoredSkeleton::Update() {
    updateShield(*this, holdFrame);
    Enemy::Update();
}

void SkeletonKnight::Update() {
    updateShield(*this, holdFrame || holdFrameAlt);
    if (!hidden) CryOnce(*this, cryPlayed);
    Enemy::Update();
}

void Blademaster::Update() {
    if ((runState().runFlags & 0x1000) != 0) DieWithoutCoins(*this);
    if (ready) {
        frameOverride = PhaseFrame((BeatNumberWithLatency() & 1) != 0 ? 12 : 8);
    } else if (lunging) {
        frameOverride = PhaseFrame(16);
    } else {
        frameOverride = -1;
    }
    Enemy::Update();
    if (!standardShadow) spriteXOffset = sprite && sprite->flip ? -2.0f : -13.0f;
}

}  // namespace ossar
