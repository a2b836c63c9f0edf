// The bell boss.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bell;

class DeadRinger : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    // Returns 0, the result for held or blocked, so the common movement attempt never moves this
    // boss.
    int32_t Move() override { return 0; }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<DeadRinger> New(int32_t x, int32_t y, int32_t level, const Ref<Bell>& bell1, const Ref<Bell>& bell2,
                        const Ref<Bell>& bell3, const Ref<Bell>& bell4);
    void Die() override;

    int32_t targetBell = 0;
    // New receives four bells while the array has five links, so a loop over it must allow for an
    // unset one.
    std::array<Link<Bell>, 5> bells;
    Ref<Sprite> imageA;
    Ref<Sprite> imageB;
    Ref<Sprite> imageC;
    Ref<Sprite> imageD;
    bool flagA = false;
    int32_t stage = 0;
    bool hitFlash = false;
    int32_t hitCount = 0;
    // Starts at -1 rather than 0, so the initial state differs from direction 0.
    int32_t chargeDirection = -1;
    int32_t gongDirection = -1;
    int32_t gongCount = 0;
};

}  // namespace ossar
