// A spider.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Spider : public Enemy {
public:
    Ref<Spider> New(int32_t x, int32_t y, int32_t level);

    int32_t lifeCountdown = -1;
    bool inWall = true;
};

}  // namespace ossar
