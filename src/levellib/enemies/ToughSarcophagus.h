// A tough sarcophagus.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ToughSarcophagus : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<ToughSarcophagus> New(int32_t x, int32_t y, int32_t level);

    // The enemy type id given to New in place of a level.
    int32_t enemyTypeId = 0;
};

}  // namespace ossar
