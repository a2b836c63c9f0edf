// An electric mage.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ElectricMage : public Enemy {
public:
    Ref<ElectricMage> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
