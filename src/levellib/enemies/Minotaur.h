// A minotaur.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Minotaur : public Enemy {
public:
    Ref<Minotaur> New(int32_t x, int32_t y, int32_t level);

    int32_t baseHeight = 0;
    int32_t valueA = 0;
    int32_t chargeDirection = -1;
    bool alerted = false;
};

}  // namespace ossar
