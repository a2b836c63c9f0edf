// The mole boss.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// PerformMovement answers 0, blocked, whatever the cell, so a step asked for through it never
// shifts this kind.
class Fortissimole : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t PerformMovement(int32_t, int32_t) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    // Does not pass the call on to Enemy::MoveSucceed, so the common handling of a finished move
    // is skipped too.
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Fortissimole> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    int32_t valueA = 0;
    int32_t riseHeight = 0;
    int32_t valueB = 2;
    Link<Entity> refA;
    bool burrowed = false;
    int32_t attackState = 0;
    int32_t jumpFrame = -1;
    bool landing = false;

private:
    void burrow();
    void surface();
};

}  // namespace ossar
