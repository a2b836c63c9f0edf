// A water ball.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class WaterBall : public Enemy {
public:
    Ref<WaterBall> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
