// A mushroom.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mushroom : public Enemy {
public:
    int32_t shakeCount = 3;
    float shakeOffset = 0.7f;
};

}  // namespace ossar
