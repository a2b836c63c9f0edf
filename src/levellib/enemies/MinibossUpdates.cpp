// Per-frame updates of the dragon and the ogre: waking, fire breath and club swings.
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/Ogre.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"

namespace ossar {

namespace {
// Length of a club swing in updates. The count runs from 0 to 31 while drawn, and count / 8 + 4
// turns that into frames 4 to 7, eight updates each.
constexpr int32_t kClubUpdates = 32;

struct OgreLook {
    float xOffset;
    float yOffset;
};
}  // namespace

void Dragon::Update() {
    movedFlag = false;
    // Happens once per dragon. Setting roared also satisfies the wake test below in the same
    // update, so a dragon that comes into view wakes however far off the players are.
    if (!roared && IsVisible() && !runState().levelModeFlag) {
        roared = true;
        roarBeat = Audio::GetClosestBeatNum();
    }
    if (roared || NearestPlayer(*this) <= static_cast<float>(wakeDistance)) {
        alwaysActive = true;
        dormant = false;
    }
    // While the dragon is held or the fear counter is 0 or more, breathFire is skipped, so the
    // fire state and frame stay where they were.
    if ((level == 2 || level == 3) && holdCount <= 0 && gameStatics().fearCounter < 0) breathFire();
    Enemy::Update();
}

// Fire state 1 gathers the breath, 2 breathes it (the shot is the front end's), 0 rests.
void Dragon::breathFire() {
    bool moved = PlayersMovedThisBeat();
    // A pending flag counts as a player move for exactly one update.
    if (pendingFlag) {
        pendingFlag = false;
        moved = true;
    }
    const float fraction = Audio::GetBeatFraction();
    if (fireState == 1) {
        // Gathering goes from frame 4 to 5 only in the first half of a beat without a move. Frame
        // 6 with a move starts the breath, whose own branch first runs on the next update.
        if (frameOverride == 4 && fraction <= 0.5f && !moved) frameOverride = 5;
        if (frameOverride == 6 && moved) fireState = 2;
    } else if (fireState == 2) {
        if (frameOverride == 8 && !moved) {
            fireState = 0;
            moveDelay = 2;
        }
        // Read before the frame changes, so frame 7 lasts at least one update: 6 becomes 7 now,
        // and 8 on a later update if the beat fraction is below 0.75.
        const bool shot = frameOverride <= 6;
        if (shot) frameOverride = 7;
        if (!shot && fraction < 0.75f) frameOverride = 8;
    }
    // Runs last so that a breath ending in this update drops its frame 8 at once.
    if (fireState == 0) frameOverride = -1;
}

void Ogre::Update() {
    if (!standardShadow) showFacing();
    // Counts after showFacing has drawn, so the swing's first picture uses count 0.
    if (clubbing && ++clubCount >= kClubUpdates) {
        clubCount = 0;
        clubbing = false;
    }
    Enemy::Update();
}

// The side, down or up image while it faces a way; otherwise the swing or the idle image.
void Ogre::showFacing() {
    // Both tables are indexed by facing. Directions 0 and 2 share the side image, which is why its
    // flip is set again each time it is shown.
    const Ref<Sprite> images[] = {sideImage, downImage, sideImage, upImage};
    const OgreLook looks[] = {{-21.0f, -40.0f}, {-11.0f, -42.0f}, {-78.0f, -40.0f}, {-11.0f, -72.0f}};
    if (facing >= 0 && facing <= 3) {
        const auto i = static_cast<size_t>(facing);
        show(images[i], 2);
        if (sprite && (facing == 0 || facing == 2)) sprite->flip = facing == 0;
        spriteXOffset = looks[i].xOffset;
        spriteYOffset = looks[i].yOffset;
        spriteHeightOffset = -spriteYOffset;
        return;
    }
    if (clubbing && clubDirection >= 0 && clubDirection <= 2) {
        // For example, count 20 gives 20 / 8 + 4 = frame 6.
        show(images[static_cast<size_t>(clubDirection)], clubCount / 8 + 4);
        return;
    }
    show(idleImage, 1);
    if (!clubbing) {
        spriteXOffset = -11.0f;
        spriteYOffset = -18.0f;
    }
}

void Ogre::show(const Ref<Sprite>& image, int32_t frame) {
    // A null image leaves the current sprite in place, but the frame is still applied.
    if (image) sprite = image;
    frameOverride = frame;
}

}  // namespace ossar
