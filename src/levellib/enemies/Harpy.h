// A harpy.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Harpy : public Enemy {
public:
    void Update() override;
    // A jump of up to three cells next to the closest player.
    Point GetMovementDirection() override;
    Ref<Harpy> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }
};

}  // namespace ossar
