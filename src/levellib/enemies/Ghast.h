// A ghast.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghast : public Enemy {
public:
    void Update() override;
    void CheckAmbush();
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Ghast> New(int32_t x, int32_t y, int32_t level);

    bool teleportPending = false;
    int32_t teleportDirection = -1;
    Link<Entity> teleportAnchor;
    bool fastAfterTeleport = false;
    bool cryPlayed = false;
};

}  // namespace ossar
