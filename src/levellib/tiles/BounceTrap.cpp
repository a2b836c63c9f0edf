/*
 * Creates bounce traps and runs their bounce and their per-update state. The New methods settle
 * the direction first and then call finish, which derives the sprite from it. Trigger turns the
 * direction into a step, decides whether the entity is moved, and starts the cooldown that Update
 * later runs down to re-arm the trap. Spinning is paced by the audio beat number, not by the count
 * of updates.
 */
#include "levellib/tiles/BounceTrap.h"

#include "levellib/game/Audio.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// The neighbour that a bounce direction points at, in the trap's own numbering.
Point neighbour(int32_t px, int32_t py, int32_t direction) {
    // Only drawFreeDirection calls this, with draws from 0 to 3, so the default case stands for
    // up.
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
    // The base runs first because drawFreeDirection reads the trap's x and y.
    Trap::New(px, py, kTrapBounce);
    spriteXOffset = 12.0f;
    spriteYOffset = 18.0f;
    if (requested == kBounceFree) {
        drawFreeDirection();
    } else if (requested == kBounceSpin) {
        // A spinning trap takes two draws, direction and then side. Changing their number or order
        // would shift the later results of the shared random source.
        direction = RandomIntInRange(0, 3);
        if (RandomIntInRange(0, 1) == 0) {
            spinsOneWay = true;
        } else {
            spinsOtherWay = true;
        }
    } else {
        direction = requested;
    }
    finish();
    return self<BounceTrap>();
}

void BounceTrap::drawFreeDirection() {
    // The limit keeps a trap walled in on four sides from looping forever. After 499 failed tries
    // the last drawn direction stays, wall or not.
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
    finish();
    return self<BounceTrap>();
}

void BounceTrap::finish() {
    const char16_t* image = u"traps/bouncetrap.png";
    // Needs the final direction, since both the image and shownDirection are taken from it here.
    // Values 4 to 7 get the diagonal image.
    if (direction == kBounceOmni) {
        image = u"traps/bouncetrap_omni.png";
    } else if (direction >= 4 && direction <= 7) {
        image = u"traps/diagonal_bouncetrap.png";
    }
    sprite = Sprite::New(image);
    sprite->SetDepth(-995.0f);
    shownDirection = direction;
}

namespace {
constexpr int32_t kRotateCooldown = 200;
constexpr float kFarThrow = 4.2f;

void tweenInPlace(Entity& entity) {
    entity.PerformTween(entity.x, entity.y, entity.x, entity.y, 0, 0, false);
}
}  // namespace

void BounceTrap::Trigger(Entity* entity) {
    if (!entity) return;
    int32_t d = direction;
    rotateCooldown = kRotateCooldown;
    const int32_t px = entity->lastX;
    const int32_t py = entity->lastY;
    // An omni trap throws the entity onward along its last move: from (3,4) to (4,4) the delta is
    // (1,0), direction 0. Without a move the direction is -1 and the step is (0,0).
    if (direction == kBounceOmni) d = DirectionFromDelta(entity->x - px, entity->y - py);
    const int32_t c = (lastCheckBeat + 1) % 4;
    if ((spinsOneWay || spinsOtherWay) && c > 0) {
        for (int32_t turn = 0; turn < c; ++turn) RotateDir(0, spinsOneWay);
        rotateCooldown = kRotateCooldown;
        d = 0;
    }
    const Ref<Point> step = DirectionToPoint(d);
    // An entity that came from more than 4.2 cells away is not thrown on. Four cells straight stay
    // under the limit, while three cells diagonally (about 4.24) exceed it.
    if (GetDistance(entity->x, entity->y, px, py) > kFarThrow) {
        tweenInPlace(*entity);
    } else if (const auto* player = dynamic_cast<const Player*>(entity)) {
        // An immune player leaves before the base call, though the cooldown has already been set.
        // Another player goes on to the base without being moved here.
        if (player->bounceImmune) return;
    } else if (Level::IsSolidEntityAt(entity->x + step->x, entity->y + step->y, false)) {
        tweenInPlace(*entity);
    } else {
        entity->MoveImmediate(step->x, step->y, u"bounceTrap");
    }
    Trap::Trigger(entity);
}

void BounceTrap::Update() {
    if (CountDown(rotateCooldown)) triggered = false;
    const int32_t closest = Audio::GetClosestBeatNum();
    // Acts once per change of the beat number, however many updates fall within one beat.
    if (closest != lastRotateBeat) {
        if (spinsOneWay || spinsOtherWay) direction = RotateDir(direction, spinsOneWay);
        lastRotateBeat = closest;
    }
    // Only the two sideways directions set the mirroring; for others the sprite keeps its own
    // setting.
    if (sprite && (shownDirection == 0 || shownDirection == 1)) {
        sprite->flip = shownDirection == 0;
        sprite->autoFlip = false;
    }
    Trap::Update();
}

}  // namespace ossar
