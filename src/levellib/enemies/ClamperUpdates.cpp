// Per-frame updates of the enemies that grab a player: the monkey and the tar monster.
#include <algorithm>

#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/RunState.h"

namespace ossar {

namespace {
// Keeps or ends the grab of two enemies that hold a player. While holding, both updates ask
// KeepHold before the common update; true means the hold has just ended, and the caller then sets
// its release health and look. The tar monster also goes back into hiding, from which a near
// player wakes it.
constexpr float kTarWakeDistance = 1.0f;
constexpr float kTarPeekDistance = 2.5f;
constexpr float kTarHiddenOffset = 8.0f;
constexpr float kTarHoldingHeight = -20.0f;
}  // namespace

// A held player that is gone counts as marked to die: the hold cannot outlive it.
bool EnemyClamper::KeepHold(Link<Entity>& grabbed, int32_t releaseCoins) {
    const Ref<Entity> player = grabbed.get();
    if (player && !player->markedToDie) {
        if (x != player->x && y != player->y) {
            x = player->x;
            y = player->y;
        }
        return false;
    }
    // Cleared along with the link, so the caller's release steps run once per grab.
    holding = false;
    grabbed.reset();
    coinsToDrop = releaseCoins;
    return true;
}

void Monkey::Update() {
    if (!holding) {
        spriteYOffset = 0.0f;
        frameOverride = 5;
    } else if (KeepHold(grabbedPlayer, releaseCoins)) {
        frameOverride = -1;
        spriteYOffset = 0.0f;
        // At level 2, health of 3 or less drops to 1. Otherwise releaseHealth is a cap: with a cap
        // of 2, health 5 becomes 2 and health 1 stays 1.
        health = level == 2 && health <= 3 ? 1 : std::min(health, releaseHealth);
        extraHealth = releaseHealth;
    }
    Enemy::Update();
}

void TarMonster::Update() {
    // Tested before the release below, so a monster that hides again in this update cannot wake
    // before the next one.
    if (hiding && NearestPlayer(*this, true) <= kTarWakeDistance) {
        Wake(*this);
        moveTween = 1;
        moveShadowTween = 2;
        hiding = false;
    }
    if (holding && KeepHold(grabbedPlayer, releaseCoins)) {
        hiding = true;
        spriteYOffset = kTarHiddenOffset;
        health = 1;
        extraHealth = 1;
    }
    if (holding) {
        frameOverride = 3;
        spriteHeightOffset = kTarHoldingHeight;
    } else if (!hiding || runState().levelModeFlag) {
        frameOverride = 1;
    } else if (NearestPlayer(*this) <= kTarPeekDistance) {
        frameOverride = 4;
    }
    Enemy::Update();
}

}  // namespace ossar
