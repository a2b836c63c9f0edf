// A cauldron.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Cauldron : public Enemy {
public:
    Ref<Cauldron> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
