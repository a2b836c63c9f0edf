// A hellhound.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Has its own construction and death, adds no fields and inherits its movement.
class Hellhound : public Enemy {
public:
    Ref<Hellhound> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
