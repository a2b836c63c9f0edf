// A blademaster.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Blademaster : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    void MoveSucceed(bool attacked, bool stayed) override;
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
    Ref<Blademaster> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }

    bool ready = false;
    int32_t valueA = -1;
    bool lunging = false;
};

}  // namespace ossar
