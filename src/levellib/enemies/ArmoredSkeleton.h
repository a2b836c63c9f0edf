// An armoured skeleton.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/runtime/Point.h"

namespace ossar {

// Has its own update, direction choice, success handling and death; an immediate move reports 0
// and a failed move changes nothing.
class ArmoredSkeleton : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    void MoveSucceed(bool attacked, bool stayed) override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    void MoveFail() override {}
    Ref<ArmoredSkeleton> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    // Refuses lord status at every level.
    bool CanBeLord() override { return false; }

    bool shieldFixed = true;
    // Created per instance, so no two skeletons share one point object.
    Ref<Point> shieldPoint = NewPoint(0, 0);
    int32_t shieldDirection = -1;
    bool flagA = false;
    int32_t facing = 1;
    bool holdFrame = false;
    bool shieldPending = false;
};

}  // namespace ossar
