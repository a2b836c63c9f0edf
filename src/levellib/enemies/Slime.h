// A slime.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Slime : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override { return PatternStep(); }
    void MoveSucceed(bool attacked, bool stayed) override;
    void MoveFail() override;
    // The step of its level's pattern at the pattern counter.
    Point PatternStep() const;
    Ref<Slime> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool CanBeLord() override { return false; }

    int32_t phase = 0;
};

}  // namespace ossar
