// A chess bishop.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bishop : public Enemy {
public:
    Ref<Bishop> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
