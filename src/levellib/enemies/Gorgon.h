// A gorgon.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Replaces the death but not the update or the movement, which stay inherited.
class Gorgon : public Enemy {
public:
    Ref<Gorgon> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    int32_t valueA = 0;
};

}  // namespace ossar
