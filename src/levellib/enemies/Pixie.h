// A pixie.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Pixie : public Enemy {
public:
    Ref<Pixie> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }

    Link<Entity> refA;
    int32_t deathCountdown = -1;
    Ref<Sprite> effectImage;
};

}  // namespace ossar
