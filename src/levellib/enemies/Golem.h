// A golem.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Golem : public Enemy {
public:
    bool shaking = false;
    int32_t shakeCount = 0;
};

}  // namespace ossar
