// An armadillo.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Armadillo : public Enemy {
public:
    Ref<Armadillo> New(int32_t x, int32_t y, int32_t level);

    int32_t rollDirection = -1;
    int32_t recoverCount = 0;
    int32_t nextRollDirection = -1;
};

}  // namespace ossar
