// A beetle.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Beetle : public Enemy {
public:
    Ref<Beetle> New(int32_t x, int32_t y, int32_t level);

    bool hanging = true;
};

}  // namespace ossar
