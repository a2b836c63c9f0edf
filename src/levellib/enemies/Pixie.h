// A pixie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Pixie : public Enemy {
public:
    bool CanBeLord() override { return false; }

    Link<Entity> refA;
    int32_t deathCountdown = -1;
};

}  // namespace ossar
