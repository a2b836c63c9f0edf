// A skeleton knight.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class SkeletonKnight : public Enemy {
public:
    Ref<SkeletonKnight> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool shieldFixed = true;
    int32_t shieldDirection = -1;
    Ref<Point> shieldPoint = NewPoint(0, 0);
    bool flagA = false;
    int32_t facing = 1;
    bool holdFrame = true;
    bool holdFrameAlt = false;
    bool shieldPending = false;
    bool cryPlayed = false;
};

}  // namespace ossar
