// A skeleton knight.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/runtime/Point.h"

namespace ossar {

// An enemy whose shield follows its moves: updateShield turns shieldDirection to the last move,
// but only while shieldPending is set and shieldFixed is clear, and then clears shieldPending.
class SkeletonKnight : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    void MoveSucceed(bool attacked, bool stayed) override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    void MoveFail() override {}
    Ref<SkeletonKnight> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool shieldFixed = true;
    int32_t shieldDirection = -1;
    Ref<Point> shieldPoint = NewPoint(0, 0);
    bool flagA = false;
    int32_t facing = 1;
    // While this or holdFrameAlt is set, Update leaves the flip and frame alone.
    bool holdFrame = true;
    bool holdFrameAlt = false;
    bool shieldPending = false;
    bool cryPlayed = false;
};

}  // namespace ossar
