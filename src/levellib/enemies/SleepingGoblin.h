// A sleeping goblin.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SleepingGoblin : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveFail() override {}
    Ref<SleepingGoblin> New(int32_t x, int32_t y, int32_t level);

    bool sleeping = true;
    int32_t awakeCountA = 0;
    int32_t awakeCountB = 3;
    bool awakenSoundPlayed = false;
};

}  // namespace ossar
