// A tile's per-frame update: locked stairs, geysers, metal doors, step triggers, torch flicker,
// fading and the wire flash.
#include <algorithm>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RNG.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TileStatics.h"

namespace ossar {

namespace {
constexpr int32_t kFadeFrames = 10;

// Starts from the present alpha, so a fade begun again midway goes on without a jump. Null is
// accepted because a tile passes all four of its images, whether it has them or not.
void startFade(Sprite* sprite, float target) {
    if (!sprite) return;
    sprite->fadeFrames = kFadeFrames;
    sprite->fadeCounter = 0;
    sprite->fadeStartAlpha = sprite->alpha;
    sprite->fadeTargetAlpha = target;
}

// The level random fraction: the saved seed takes the seed before the step.
float levelFraction() { return RandomFloatInRangeSaved(0.0f, 1.0f, false); }
}  // namespace

// The type, stood-on and step trigger updates come first because a torch waiting for its flicker
// ends the update early, and they must run in those frames too.
void Tile::Update() {
    updateByType();
    updateStoodOn();
    updateStepTrigger();
    if (!updateTorch()) return;
    const bool lit = IsLit();
    if (tileset == kTilesetZone2 && hasFloorImage) {
        const float light = GetLightValue(false);
        // A tile that has just become lit takes the grid's light; while it stays lit the value
        // grows by 0.01% per update (0.5 becomes 0.50005), and unlit it is frozen. This needs
        // wasVisible from the previous update, so that is overwritten afterwards.
        fadeLight = lit && wasVisible ? fadeLight * 1.0001f : (lit ? light : fadeLight);
    }
    wasVisible = lit;
    const float shown = GetBrightness();
    for (Sprite* sprite : {image.get(), doorImage.get(), wireImage.get(), torchImage.get()})
        startFade(sprite, shown);
    updateWireFlash();
}

void Tile::updateByType() {
    const int32_t closest = Audio::GetClosestBeatNum();
    switch (type) {
        case kTileMinibossStairs: {
            // The stairs stay locked while flagged enemies live, unless the override is set. Past
            // that, there is something to do just while a sarcophagus remains.
            if (Enemy::CountFlaggedEnemies() > 0 && !tileStatics().minibossOverride) return;
            if (levelLists().sarcophagi.IsEmpty()) return;
            const RunState& run = runState();
            if ((run.runFlags & (0x4 | 0x80)) != 0) {
                Level::AddExit(x, y, -3, run.currentZone);
                image = Sprite::New(u"level/stairs.png");
                image->SetDepth(-1001.0f);
                // Starts transparent; the fade that Update begins afterwards brings the new image
                // in.
                image->alpha = 0.0f;
            } else {
                hintText = u"|180|DESTROY THE SARCOPHAGUS!|";
            }
            return;
        }
        case kTileGeyser:
            // Moves on once the beat is reached: with 10 stored and beat 10 closest, the next is
            // 14.
            if (closest >= geyserNextBeat)
                geyserNextBeat = static_cast<int32_t>(static_cast<int64_t>(closest) + 4);
            return;
        case kTileMetalDoor: {
            if (doorOpenBeat == -1) return;
            // A door opened on beat 7 stays open through beat 9 and may close from beat 10.
            if (static_cast<int64_t>(doorOpenBeat) + 2 >= beatClock().levelBeatCounter) return;
            // An occupied cell keeps doorOpenBeat, so closing is tried again on the next update.
            if (Level::IsSolidEntityAt(x, y, false) || !GetPlayersAt(x, y).empty()) return;
            doorOpenBeat = -1;
            collides = true;
            int32_t& count = levelState().tileChangeCount;
            // The new count makes UpdateTileLighting recompute its flags. The unsigned sum wraps
            // instead of overflowing.
            count = static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
            return;
        }
        default:
            return;
    }
}

void Tile::updateStoodOn() {
    // Cleared even outside the stood-on mode; within it, the flag is then set again from the
    // players on the cell.
    if (type == kTileCrystal) stoodOn = false;
    if (!tileStatics().stoodOnRunMode) return;
    stoodOn = !GetPlayersAt(x, y).empty();
    if (stoodOn) stoodOnBeat = Audio::GetClosestBeatNum();
}

void Tile::updateStepTrigger() {
    if (stepTrigger == 0) return;
    const std::vector<Player*> standing = GetPlayersAt(x, y);
    for (Player* player : standing) {
        Ref<Entity> held = player->self<Entity>();
        // With several players on the cell, the last one in the list is kept.
        lastTriggerEntity = held;
    }
    if (standing.empty()) lastTriggerEntity = nullptr;
}

// False while the torch waits for its next flicker: the rest of the update is skipped then.
bool Tile::updateTorch() {
    if (torchLevel == 0) return true;
    // The flicker timer is left alone here, so the torch resumes its schedule once the ring is
    // gone.
    if (AnyPlayerHasRingOfShadows()) {
        lightInner = 0.01f;
        lightOuter = 0.01f;
        return true;
    }
    const int32_t frame = gameStatics().frameCounter;
    if (frame < flickerNextFrame) return false;
    flickerNextFrame =
        static_cast<int32_t>(static_cast<int64_t>(RandomIntInRangeReplay(0, 11, -1)) + frame + 8);
    // Two separate statements fix the order of the draws, which decides which fraction goes to the
    // brightness and which to the radius.
    const double f1 = levelFraction();
    const double f2 = levelFraction();
    // A fraction of 0.25 gives 0.9; from 0.5 upwards the cap holds it at 1.
    brightness = static_cast<float>(std::min(0.8 + 0.4 * f1, 1.0));
    lightInner = static_cast<float>(torchInnerRadius);
    lightOuter = static_cast<float>(torchOuterRadius + 2.5 * f2);
    // Adds half of the 2.5 by which the outer radius can vary, so the falloff stays at the middle
    // of the flicker.
    lightFalloff = static_cast<float>(torchOuterRadius + 1.25);
    return true;
}

void Tile::updateWireFlash() {
    if (!wireImage || !flashImage) return;
    const int32_t before = flashCountdown;
    flashCountdown = static_cast<int32_t>(static_cast<uint32_t>(flashCountdown) - 1u);
    // Once the countdown has run out, flashFrames goes 3, 2, 1 over successive updates; the update
    // that finds 1 sets it back to 3 and draws a new wait.
    if (before <= 1) {
        if (flashFrames <= 1) {
            flashFrames = 3;
            flashCountdown = RandomIntInRangeReplay(1800, 3600, -1);
        } else {
            --flashFrames;
        }
    }
    if (type == kTileWirePhase1) {
        wireImage->flip = false;
        wireImage->autoFlip = true;
    }
}

}  // namespace ossar
