// A chess knight.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Knight : public Enemy {
public:
    Ref<Knight> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
};

}  // namespace ossar
