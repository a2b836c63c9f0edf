#include "levellib/tiles/BounceTrap.h"

#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// The neighbour that a bounce direction points at, in the trap's own numbering.
Point neighbour(int32_t px, int32_t py, int32_t direction) {
    switch (direction) {
        case kBounceRight:
            return {px + 1, py};
        case kBounceLeft:
            return {px - 1, py};
        case kBounceDown:
            return {px, py + 1};
        default:
            return {px, py - 1};
    }
}
}  // namespace

Ref<BounceTrap> BounceTrap::New(int32_t px, int32_t py, int32_t requested) {
    Trap::New(px, py, kTrapBounce);
    spriteXOffset = 12.0f;
    spriteYOffset = 18.0f;
    if (requested == kBounceFree) {
        drawFreeDirection();
    } else if (requested == kBounceSpin) {
        direction = RandomIntInRange(0, 3);
        if (RandomIntInRange(0, 1) == 0) {
            spinsOneWay = true;
        } else {
            spinsOtherWay = true;
        }
    } else {
        direction = requested;
    }
    finish(requested == kBounceSpin ? kBounceSpin : direction);
    return self<BounceTrap>();
}

void BounceTrap::drawFreeDirection() {
    for (int32_t tries = 0; tries < kFreeDirectionTries; ++tries) {
        direction = RandomIntInRange(0, 3);
        const Point cell = neighbour(x, y, direction);
        if (!IsWallAt(cell.x, cell.y, false)) return;
    }
}

Ref<BounceTrap> BounceTrap::NewOmni(int32_t px, int32_t py) {
    Trap::New(px, py, kTrapBounce);
    spriteXOffset = 12.0f;
    spriteYOffset = 18.0f;
    direction = kBounceOmni;
    finish(kBounceOmni);
    return self<BounceTrap>();
}

void BounceTrap::finish(int32_t logged) {
    const char16_t* image = u"traps/bouncetrap.png";
    if (direction == kBounceOmni) {
        image = u"traps/bouncetrap_omni.png";
    } else if (direction >= 4 && direction <= 7) {
        image = u"traps/diagonal_bouncetrap.png";
    }
    sprite = Sprite::New(image);
    sprite->SetDepth(-995.0f);
    shownDirection = direction;
    const String line = u"    Direction: " + BounceTrapDirectionToString(logged);
    (void)line;
}

}  // namespace ossar
