// A slime.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Slime : public Enemy {
public:
    bool CanBeLord() override { return false; }

    int32_t valueA = 0;
};

}  // namespace ossar
