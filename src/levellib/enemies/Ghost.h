// A ghost.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghost : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    int32_t Move() override;
    // Shown once the nearest player moves away; true when one did.
    bool UpdateShown();
    Ref<Ghost> New(int32_t x, int32_t y, int32_t level);

    std::array<float, 4> playerDistances{};
    bool shown = false;
};

}  // namespace ossar
