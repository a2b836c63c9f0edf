// A ghost.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghost : public Enemy {
public:
    Ref<Ghost> New(int32_t x, int32_t y, int32_t level);

    std::array<float, 4> playerDistances{};
    bool shown = false;
};

}  // namespace ossar
