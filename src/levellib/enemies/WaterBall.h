// A water ball.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class WaterBall : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<WaterBall> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
