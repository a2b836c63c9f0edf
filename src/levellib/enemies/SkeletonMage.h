// A skeleton mage.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SkeletonMage : public Enemy {
public:
    Link<Entity> refA;
    int32_t castFrame = 0;
};

}  // namespace ossar
