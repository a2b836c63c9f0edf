// A zombie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Zombie : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    // Turns back and waits two beats.
    void MoveFail() override;
    Ref<Zombie> New(int32_t x, int32_t y, int32_t level);

    int32_t walkDirection = -1;
};

}  // namespace ossar
