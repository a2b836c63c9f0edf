// A bat.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Chooses its own direction; the outcome of a move is handled by Enemy.
class Bat : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    Ref<Bat> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
