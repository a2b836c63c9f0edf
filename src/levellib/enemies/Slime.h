// A slime.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Slime : public Enemy {
public:
    Ref<Slime> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool CanBeLord() override { return false; }

    int32_t phase = 0;
};

}  // namespace ossar
