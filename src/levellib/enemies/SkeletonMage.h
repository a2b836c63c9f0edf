// A skeleton mage.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SkeletonMage : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<SkeletonMage> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
    int32_t castFrame = 0;
    Ref<Sprite> effectImage;
};

}  // namespace ossar
