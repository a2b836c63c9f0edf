// A wall monster.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class FakeWall : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<FakeWall> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool dropped = false;
};

}  // namespace ossar
