// A zombie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Zombie : public Enemy {
public:
    int32_t walkDirection = -1;
};

}  // namespace ossar
