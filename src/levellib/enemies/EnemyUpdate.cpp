// The base per-frame update of an enemy and its choice of animation frame by the beat.
#include <cstdlib>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/Audio.h"
#include "levellib/game/RunState.h"
#include "levellib/map/RNG.h"
#include "levellib/tiles/CameraView.h"
#include "levellib/tiles/CrystalShards.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
const BeatAnimationData* find(const Enemy::AnimationTable& table, int32_t slot) {
    auto found = table.find(slot);
    return found == table.end() ? nullptr : &found->second;
}

bool shownAt(const BeatAnimationData& data, float f) {
    if (data.singleFrame) return true;
    // A frame covers its start but not its end: with 0.25 and 0.5, f = 0.25 shows it and f = 0.5
    // does not.
    if (data.onFraction <= f && data.onFraction <= data.offFraction && data.offFraction > f) return true;
    return data.onFraction > data.offFraction && data.offFraction <= f;
}

// The beat fraction of the nearer of the previous and the current beat.
float closestBeatFraction() {
    return static_cast<float>(Audio::GetDistanceToClosestBeat()) /
           static_cast<float>(Audio::GetCurrentBeatLength());
}
}  // namespace

void Enemy::Update() {
    if (IsVisible() && IsTileOnScreen(x, y) && !seenCry && !runState().levelModeFlag) seenCry = true;
    if (emergingFromWall && !IsWallAt(x, y, false)) finishEmerging();
    chooseAnimationFrame();
    CrystalShards::CheckLiquid(*this);
    movedThisFrame = false;
    enemyThisFrame = false;
    // Stored after the frame is chosen, so chooseAnimationFrame sees the hold of the previous
    // update.
    holdResult = IsHeld(false);
}

void Enemy::finishEmerging() {
    // Clearing the flag keeps Update from applying these relative offsets a second time.
    emergingFromWall = false;
    spriteVerticalOffset += 8;
    spriteYOffset += 8.0f;
    spriteHeightOffset -= 124.0f;
    shadowHeightOffset = 0.0f;
    shadowVisible = true;
    shadowDepth = -990.0f;
    moveDelay = 2;
}

void Enemy::chooseAnimationFrame() {
    // Needs a hold in both the last update and this one; the blink counters then stand still as
    // well.
    if (holdResult && IsHeld(true)) return;
    --blinkTimer;
    --blinkCountdown;
    if (blinkCountdown <= 0) {
        blinkCountdown = RandomIntInRangeReplay(blinkMinimum, blinkMaximum, -1);
        blinkTimer = blinkLength;
    }
    const AnimationTable& normal = animations[kAnimNormal];
    // Comes after the blink counters so that they keep running under a frame override.
    if (frameOverride != -1 || normal.empty()) return;

    bool second = false;
    if (!animations[kAnimNormal2].empty()) {
        second = (BeatNumberWithLatency() & 1) != 0;
        if (alternateSetMode == 0) second = false;
        if (alternateSetMode == 1) second = true;
    }
    bool third = false;
    if (!animations[kAnimNormal3].empty()) {
        // A third set replaces the alternation and alternateSetMode with a cycle of three: beat 6
        // shows the normal set, 7 the second, 8 the third.
        third = BeatNumberWithLatency() % 3 == 2;
        second = BeatNumberWithLatency() % 3 == 1;
    }
    // A tellMode other than 0 and 1 tells when moveDelay is at most 1, the state in which Move no
    // longer waits.
    const bool telling = tellMode == 0 ? false : (tellMode == 1 || moveDelay <= 1);
    const BeatAnimationData* tellFirst = find(animations[kAnimTell], 0);
    const bool tellSet = telling && tellFirst && tellFirst->onFraction != 1.0f;

    const float f = closestBeatFraction();
    // Slots must run from 0 without gaps, as the first missing one ends the search. The first slot
    // shown at f wins, and if none is, animationFrame stays as it was.
    for (int32_t slot = 0; normal.count(slot) != 0; ++slot) {
        const BeatAnimationData* data = find(normal, slot);
        if (second) data = find(animations[kAnimNormal2], slot);
        if (third) data = find(animations[kAnimNormal3], slot);
        if (tellSet) data = find(animations[kAnimTell], slot);
        if (!data) {
            constexpr std::u16string_view line = u"animData is Null.";
            (void)line;
            return;
        }
        if (!shownAt(*data, f)) continue;
        const BeatAnimationData* shown = data;
        const BeatAnimationData* replacement = nullptr;
        // Blink and tell entries are optional: where the slot has none, the frame already chosen
        // is used.
        if (useTell && telling) {
            replacement = blinkTimer > 0 ? find(animations[kAnimTellBlink], slot)
                                         : (tellSet ? nullptr : find(animations[kAnimTell], slot));
        } else if (blinkTimer > 0) {
            replacement = find(animations[kAnimBlink], slot);
        }
        if (replacement) shown = replacement;
        animationFrame = shown->frame;
        return;
    }
}

}  // namespace ossar
