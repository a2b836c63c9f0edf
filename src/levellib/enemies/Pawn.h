// A chess pawn.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Pawn : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Pawn> New(int32_t x, int32_t y, int32_t level);

    int32_t startRow = 0;
};

}  // namespace ossar
