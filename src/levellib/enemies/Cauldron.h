// A cauldron.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// PerformMovement does nothing and returns 0, so it never carries out the fixed (0, -1) step that
// GetMovementDirection gives.
class Cauldron : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override { return Point(0, -1); }
    int32_t PerformMovement(int32_t, int32_t) override { return 0; }
    Ref<Cauldron> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
