// A pixie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Pixie : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Pixie> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }

    Link<Entity> refA;
    int32_t deathCountdown = -1;
    Ref<Sprite> effectImage;
};

}  // namespace ossar
