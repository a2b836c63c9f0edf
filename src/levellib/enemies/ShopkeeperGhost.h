// The ghost of a dead shopkeeper.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ShopkeeperGhost : public Enemy {
public:
    Ref<ShopkeeperGhost> New(int32_t x, int32_t y, int32_t ignored);
};

}  // namespace ossar
