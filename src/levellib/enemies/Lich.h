// A lich.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Lich : public Enemy {
public:
    Ref<Lich> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
    Ref<Sprite> effectImage;
};

}  // namespace ossar
