// A ghost.
#pragma once

#include <array>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghost : public Enemy {
public:
    std::array<float, 4> playerDistances{};
    bool shown = false;
};

}  // namespace ossar
