// A chess bishop.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bishop : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Bishop> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
