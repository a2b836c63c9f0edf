// A warlock.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// An enemy that adds nothing to Enemy but its New.
class Warlock : public Enemy {
public:
    Ref<Warlock> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
