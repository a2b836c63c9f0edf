// A bell of the bell boss floor.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bell : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Bell> New(int32_t x, int32_t y, int32_t bellNumber);
    void Die() override;

    int32_t bellNumber = -1;
    // Set for the fifth bell: its death ends the fight.
    bool endsFight = false;
    int32_t lastRingBeat = -1;
    bool isTarget = false;
};

}  // namespace ossar
