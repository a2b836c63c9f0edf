// An evil eye.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class EvilEye : public Enemy {
public:
    int32_t chargeDirection = -1;
};

}  // namespace ossar
