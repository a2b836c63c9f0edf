// A skull.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Skull : public Enemy {
public:
    Ref<Skull> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
