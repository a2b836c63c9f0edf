// A chess queen.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Queen : public Enemy {
public:
    Ref<Queen> New(int32_t x, int32_t y, int32_t level);

    int32_t baseHeight = 0;
};

}  // namespace ossar
