// A trap cauldron.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class TrapCauldron : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<TrapCauldron> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
