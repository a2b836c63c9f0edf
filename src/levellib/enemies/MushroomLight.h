// A mushroom light.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class MushroomLight : public Enemy {
public:
    bool shaking = false;
    Link<Entity> refA;
    int32_t shakeCount = 3;
    float shakeOffset = 0.7f;
};

}  // namespace ossar
