// An electric zombie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ZombieElectric : public Enemy {
public:
    int32_t walkDirection = -1;
    int32_t pendingDirection = -1;
    bool stopped = false;
    bool altFrames = false;
};

}  // namespace ossar
