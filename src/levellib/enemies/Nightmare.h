// A nightmare.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Nightmare : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    void MoveSucceed(bool attacked, bool stayed) override;
    // Seen on a lit tile as well.
    bool IsVisible() override;
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
    Ref<Nightmare> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    float valueA = 2.5f;
    bool flagA = false;
    int32_t wakeDistance = 9;
};

}  // namespace ossar
