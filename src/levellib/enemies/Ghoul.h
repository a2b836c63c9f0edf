// A ghoul.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghoul : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Ghoul> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
