// A clone of the player.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Clone : public Enemy {
public:
    // The mirror of the current player's last step.
    Point GetMovementDirection() override;
    Ref<Clone> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return !isLord; }
};

}  // namespace ossar
