// A ghoul.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghoul : public Enemy {
public:
    Ref<Ghoul> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
