// An electric zombie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ZombieElectric : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    void MoveSucceed(bool attacked, bool stayed) override;
    void MoveFail() override;
    Ref<ZombieElectric> New(int32_t x, int32_t y, int32_t level);
    // The next walk direction along the wire under it; the walk direction off a wire.
    int32_t ChooseWireDirection() const;

    int32_t walkDirection = -1;
    int32_t pendingDirection = -1;
    bool stopped = false;
    bool altFrames = false;
};

}  // namespace ossar
