// A goblin.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Goblin : public Enemy {
public:
    Ref<Goblin> New(int32_t x, int32_t y, int32_t level);

    std::array<float, 4> playerDistances{};
    bool crouching = false;
};

}  // namespace ossar
