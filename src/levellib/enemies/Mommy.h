// A mommy.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mommy : public Enemy {
public:
    Ref<Mommy> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
