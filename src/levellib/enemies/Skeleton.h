// A skeleton.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Skeleton : public Enemy {
public:
    bool CanBeLord() override { return false; }

    bool flagA = true;
    int32_t headDirection = -1;
    bool flagB = false;
};

}  // namespace ossar
