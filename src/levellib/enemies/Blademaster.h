// A blademaster.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Blademaster : public Enemy {
public:
    bool CanBeLord() override { return false; }

    bool ready = false;
    int32_t valueA = -1;
    bool lunging = false;
};

}  // namespace ossar
