// The ghost of a dead shopkeeper.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ShopkeeperGhost : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    bool IsVisible() override { return false; }
    void MoveSucceed(bool, bool) override {}
    Ref<ShopkeeperGhost> New(int32_t x, int32_t y, int32_t ignored);
};

}  // namespace ossar
