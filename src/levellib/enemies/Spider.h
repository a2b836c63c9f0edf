// A spider.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Spider : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Spider> New(int32_t x, int32_t y, int32_t level);

    int32_t lifeCountdown = -1;
    bool inWall = true;
};

}  // namespace ossar
