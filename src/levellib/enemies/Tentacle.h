// A tentacle of the octopus boss.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Tentacle : public Enemy {
public:
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t valueC = -1;
    Link<Entity> refA;
    int32_t valueD = 0;
    int32_t valueE = 0;
    Link<Entity> refB;
    int32_t valueF = -1;
};

}  // namespace ossar
