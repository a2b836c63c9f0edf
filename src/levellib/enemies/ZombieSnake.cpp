// The conga-line zombie's per-frame update: segments break away under fear or confusion, lose
// the links to dead neighbours, and show the frames of their place in the line.
#include "levellib/enemies/ZombieSnake.h"

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"

namespace ossar {

namespace {
// Four frames from `first` over the quarters of the beat, and the blink frame after them.
void setDanceAnimation(Enemy& e, int32_t first) {
    static constexpr float kOn[] = {0.74f, 0.49f, 0.24f, 0.99f};
    static constexpr float kOff[] = {0.99f, 0.74f, 0.49f, 0.24f};
    Enemy::AnimationTable normal;
    for (int32_t i = 0; i < 4; ++i) {
        BeatAnimationData& data = normal[i];
        data.frame = first + i;
        data.onFraction = kOn[i];
        data.offFraction = kOff[i];
    }
    Enemy::AnimationTable blink;
    blink[1] = BeatAnimationData{first + 4, 0.49f, 0.74f, false};
    e.animations[kAnimNormal] = std::move(normal);
    e.animations[kAnimBlink] = std::move(blink);
}

bool clearIfDead(Link<ZombieSnake>& link) {
    const Ref<ZombieSnake> segment = link.get();
    if (!segment || !segment->deleted) return false;
    link.reset();
    return true;
}

int32_t directionBase(int32_t direction, int32_t sideways, int32_t down, int32_t other) {
    if (direction == 0 || direction == 2) return sideways;
    return direction == 1 ? down : other;
}
}  // namespace

void ZombieSnake::Update() {
    bool lostLink = false;
    if (gameStatics().fearCounter > 0 || Audio::GetClosestBeatNum() < confusedUntilBeat) {
        lostLink = previousSegment.get() || nextSegment.get();
        previousSegment.reset();
        nextSegment.reset();
    } else {
        lostLink = clearIfDead(previousSegment);
        lostLink = clearIfDead(nextSegment) || lostLink;
    }
    const AnimationTable& normal = animations[kAnimNormal];
    if (lostLink) {
        beatsPerMove = 1;
        moveDelay = 2;
        setDanceAnimation(*this, 10);
    } else if (normal.count(0) != 0 && normal.at(0).frame != 0) {
        setDanceAnimation(*this, 5);
    }
    frameOverride = frameBase() + (moveDelay > 1 ? 4 : 0) + GetBeatFractionPhase();
    Enemy::Update();
}

// The frames of a segment with a segment behind it, of the last one, and of one alone.
int32_t ZombieSnake::frameBase() const {
    if (nextSegment.get()) return directionBase(direction, 8, 16, 0);
    if (previousSegment.get()) return directionBase(direction, 32, 40, 24);
    return directionBase(direction, 56, 64, 48);
}

}  // namespace ossar
