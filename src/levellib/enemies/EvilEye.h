// An evil eye.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class EvilEye : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<EvilEye> New(int32_t x, int32_t y, int32_t level);

    int32_t chargeDirection = -1;
};

}  // namespace ossar
