// A goblin.
#pragma once

#include <array>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Goblin : public Enemy {
public:
    std::array<float, 4> playerDistances{};
    bool crouching = false;
};

}  // namespace ossar
