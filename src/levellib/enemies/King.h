// A chess king.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class King : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<King> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    int32_t baseHeight = 0;
    bool cryPlayed = false;
};

}  // namespace ossar
