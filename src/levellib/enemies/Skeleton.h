// A skeleton.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Skeleton : public Enemy {
public:
    Ref<Skeleton> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }

    bool flagA = true;
    int32_t headDirection = -1;
    bool flagB = false;
};

}  // namespace ossar
