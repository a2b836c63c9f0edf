// A lich.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Lich : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Ref<Lich> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
    Ref<Sprite> effectImage;
};

}  // namespace ossar
