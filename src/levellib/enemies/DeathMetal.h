// The shield boss.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class DeathMetal : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    // Move itself is not overridden, so the base attempt stays in use, with the zero step above
    // and no reaction to its result.
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<DeathMetal> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool actedFlag = false;
    bool shieldDown = false;
    int32_t facing = 1;
    int32_t castDelay = 3;
    int32_t spellInterval = 7;
    // Starts at -1 so that beat 0 differs from the recorded beat.
    int32_t lastSpellBeat = -1;
    int32_t lastCastBeat = 0;

private:
    void castSpells();
};

}  // namespace ossar
