// The bat miniboss.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Derives from Enemy, not Bat, so a change to Bat's movement does not reach it.
class BatMiniboss : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    Ref<BatMiniboss> New(int32_t x, int32_t y, int32_t level);

    bool cryPlayed = false;
};

}  // namespace ossar
