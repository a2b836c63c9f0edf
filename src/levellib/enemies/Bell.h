// A bell of the bell boss floor.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bell : public Enemy {
public:
    int32_t valueA = -1;
    bool flagA = false;
    int32_t lastRingBeat = -1;
    bool isTarget = false;
};

}  // namespace ossar
