// A chess knight.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Knight : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Knight> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
};

}  // namespace ossar
