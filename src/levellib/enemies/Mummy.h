// A mummy.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mummy : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Mummy> New(int32_t x, int32_t y, int32_t level);

    int32_t frameBase = 0;
};

}  // namespace ossar
