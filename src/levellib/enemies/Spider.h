// A spider.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Spider : public Enemy {
public:
    int32_t lifeCountdown = -1;
    bool inWall = true;
};

}  // namespace ossar
