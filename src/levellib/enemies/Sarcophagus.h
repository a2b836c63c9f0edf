// A sarcophagus.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// An enemy with every movement operation shown here emptied: no step, no direction, and nothing
// done after success or failure.
class Sarcophagus : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t PerformMovement(int32_t, int32_t) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Sarcophagus> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool CanBeLord() override { return false; }
    void Delete() override;

    int32_t valueA = 0;
    // Fits the count that Shake lowers: from 3, the first offset comes on the third shaking
    // update.
    int32_t shakeCount = 3;
    float shakeOffset = 0.7f;
};

}  // namespace ossar
