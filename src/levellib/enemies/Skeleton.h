// A skeleton.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Skeleton : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Ref<Skeleton> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }

    bool flagA = true;
    int32_t headDirection = -1;
    bool flagB = false;
};

}  // namespace ossar
