// Per-frame updates of the boss kinds: spell timers, dances and the burrowing mole. Casting,
// summoning and the traps they clear are the front end's.
#include <algorithm>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/Audio.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
constexpr int32_t kBurrowShift = 8;
constexpr float kBurrowHeight = 124.0f;
constexpr float kBurrowShadowHeight = 24.0f;

int64_t beatsSince(int32_t beat) { return static_cast<int64_t>(Audio::GetClosestBeatNum()) - beat; }

// The frame a spell kind shows on the first floor of the final fight.
int32_t spellFrame(int32_t kind, int32_t current) {
    static constexpr int32_t kFrames[] = {5, 6, 7, 4};
    return kind >= 0 && kind <= 3 ? kFrames[kind] : current;
}
}  // namespace

void Bonewaltzer::Update() {
    holdCount = 0;
    const bool held = levelState().bossFightHold;
    if (held || (level == 2 && phase == 2)) {
        lastSpellBeat = -1;
        lastChooseBeat = Audio::GetClosestBeatNum();
    }
    if (level == 2 && !held) luteAnnounced = true;
    if (AllPlayersHaveActed()) return;
    castSpells();
    showSpell();
    if (level == 1) advancePhase();
    Enemy::Update();
    holdCount = 0;
}

// A new spell every `spellInterval` beats; its action, `castDelay` beats later, is the front end's.
void Bonewaltzer::castSpells() {
    if (beatsSince(lastChooseBeat) < spellInterval) return;
    lastSpellBeat = lastChooseBeat = Audio::GetClosestBeatNum();
    castDelay = 2;
    if (spellKind == 1) castDelay = health > 3 ? 5 : 4;
}

void Bonewaltzer::showSpell() {
    if (lastSpellBeat < 0) {
        frameOverride = -1;
    } else if (level != 1) {
        frameOverride = 7;
    } else if (phase != 0) {
        frameOverride = spellFrame(spellKind, frameOverride);
    }
    const bool charging = spellKind == 1 && lastSpellBeat > 0 && beatsSince(lastSpellBeat) >= castDelay - 2;
    if (charging && --shakeCount <= 0) {
        shakeCount = 3;
        shakeOffset = -shakeOffset;
    }
    spriteXOffset = static_cast<float>(baseOffset) + (charging ? shakeOffset : 0.0f);
}

// Off its wall the first phase begins (the summons are the front end's).
void Bonewaltzer::advancePhase() {
    const bool onWall = IsWallAt(x, y, false);
    if (phase == 0 && !onWall) {
        phase = 1;
        spellInterval = 8;
        spellKind = 0;
        minibossCount = 2;
    }
}

void DeathMetal::Update() {
    actedFlag = false;
    if (health == 3 || health == 4) {
        castDelay = 3;
        spellInterval = 6;
    } else if (health == 1 || health == 2) {
        castDelay = spellInterval = 4;
    }
    if (!shieldDown) {
        if (sprite && facing == 2) sprite->flip = false;
        if (sprite && facing == 0) sprite->flip = true;
        frameOverride = 1;
    } else {
        castSpells();
        frameOverride = lastSpellBeat < 0 ? -1 : 0;
    }
    Enemy::Update();
}

// A new spell every `spellInterval` beats while the players keep away or its health is low; the
// summons and fireballs themselves are the front end's.
void DeathMetal::castSpells() {
    if (beatsSince(lastCastBeat) < spellInterval) return;
    if (NearestPlayer(*this) >= 2.0f || health <= 2)
        lastSpellBeat = lastCastBeat = Audio::GetClosestBeatNum();
}

void KingConga::Update() {
    spriteXOffset = static_cast<float>(baseXOffset) + (x > lastX ? 4.0f : 0.0f);
    FaceMove(*this, false);
    if (danceFlag != 0) {
        dance();
    } else {
        const int32_t beat = Audio::HasFixedBeat() ? Audio::GetFixedBeat() : Audio::GetBeatIndexFromNow(0);
        frameOverride = beat % 7 == 0 ? 4 : -1;
    }
    Enemy::Update();
}

// Late in each beat, once per beat, the dance frame alternates between 5 and 6.
void KingConga::dance() {
    const int32_t beat = Audio::GetCurrentBeatNumberCached(0, true);
    if (beat == lastBeat) return;
    const float late = static_cast<float>(Audio::GetMsToBeat(Audio::GetCurrentBeatNumber(0))) /
                       static_cast<float>(Audio::GetCurrentBeatLength());
    if (!(late > 0.95f)) return;
    lastBeat = beat;
    danceFrame = danceFrame == 5 ? 6 : 5;
    frameOverride = danceFrame;
}

void Fortissimole::Update() {
    frameOverride = -1;
    if (IsWallAt(x, y, false)) {
        if (!burrowed) burrow();
        if (attackState != 1 && jumpFrame != -1) {
            const int32_t p = (GetBeatFractionPhase() + 3) % 4;
            if (p >= jumpFrame && p <= jumpFrame + 2) jumpFrame = p;
            frameOverride = jumpFrame + 22;
        }
    } else {
        if (burrowed) surface();
        if (spriteYOffset < static_cast<float>(riseHeight))
            spriteYOffset = std::min(spriteYOffset + 1.0f, static_cast<float>(riseHeight));
        if (spriteYOffset >= static_cast<float>(riseHeight) && landing) landing = false;
        static constexpr int32_t kLandFrames[] = {5, 6, 4, 4};
        frameOverride = landing ? -1 : kLandFrames[GetBeatFractionPhase() & 3];
    }
    Enemy::Update();
}

// Sinks into the wall: drawn lower, its shadow hidden.
void Fortissimole::burrow() {
    burrowed = true;
    spriteVerticalOffset -= kBurrowShift;
    spriteYOffset = static_cast<float>(riseHeight);
    shadowVisible = false;
    shadowDepth = 0.0f;
    shadowHeightOffset = spriteHeightOffset + kBurrowShadowHeight;
    spriteHeightOffset += kBurrowHeight;
}

void Fortissimole::surface() {
    burrowed = false;
    spriteVerticalOffset += kBurrowShift;
    spriteHeightOffset -= kBurrowHeight;
    shadowHeightOffset = 0.0f;
    shadowVisible = true;
    shadowDepth = -990.0f;
}

}  // namespace ossar
