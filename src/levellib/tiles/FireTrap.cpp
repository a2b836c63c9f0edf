/*
 * Runs the shot and reset countdowns of the fire trap and the sprite state of both fire traps.
 * Each kind lives only as long as its cell is a wall.
 */
#include "levellib/tiles/FireTrap.h"

#include "levellib/tiles/DecorativeFireTrap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
constexpr float kRestingXOffset = 12.0f;
constexpr int32_t kWobbleUpdates = 3;
}  // namespace

void FireTrap::CheckTrigger() {
    // Fires once when the count reaches 0: a value of 3 shoots on the third call. Both 0 and -1
    // mean no shot is pending.
    if (shotCountdown > 0 && --shotCountdown == 0) {
        DoShot();
        shotCountdown = -1;
    }
    if (CountDown(resetCountdown)) triggered = false;
    firstCheck = false;
}

void FireTrap::Update() {
    Trap::Update();
    if (sprite) {
        sprite->flip = direction != 0;
        sprite->autoFlip = false;
    }
    if (shaking) {
        // The sign flips on every third shaking update, so a wobble of 0.7 moves the offset
        // between 12.7 and 11.3.
        if (--wobbleCountdown <= 0) {
            wobbleCountdown = kWobbleUpdates;
            wobble = -wobble;
        }
        spriteXOffset = kRestingXOffset + wobble;
    } else {
        spriteXOffset = kRestingXOffset;
    }
    if (!IsWallAt(x, y, false)) Die();
}

void DecorativeFireTrap::Update() {
    Trap::Update();
    if (!IsWallAt(x, y, false)) Die();
}

}  // namespace ossar
