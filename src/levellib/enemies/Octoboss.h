// The octopus boss.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Octoboss : public Enemy {
public:
    int32_t valueA = 0;
    std::array<Link<Entity>, 8> tentacles;
    std::vector<Link<Entity>> listA;
};

}  // namespace ossar
