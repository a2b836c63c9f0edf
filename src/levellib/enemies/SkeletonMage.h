// A skeleton mage.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SkeletonMage : public Enemy {
public:
    Ref<SkeletonMage> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
    int32_t castFrame = 0;
    Ref<Sprite> effectImage;
};

}  // namespace ossar
