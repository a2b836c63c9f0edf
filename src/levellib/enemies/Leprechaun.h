// A leprechaun.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Leprechaun : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
};

}  // namespace ossar
