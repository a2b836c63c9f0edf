// A trap chest (mimic): dormant until touched; its contents drop when it dies.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/items/TrapChestContents.h"

namespace ossar {

class TrapChest : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<TrapChest> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    TrapChestContents contents;
};

}  // namespace ossar
