// An evil eye.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class EvilEye : public Enemy {
public:
    Ref<EvilEye> New(int32_t x, int32_t y, int32_t level);

    int32_t chargeDirection = -1;
};

}  // namespace ossar
