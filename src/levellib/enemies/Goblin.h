// A goblin.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Goblin : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    int32_t Move() override { return 0; }
    Ref<Goblin> New(int32_t x, int32_t y, int32_t level);

    std::array<float, 4> playerDistances{};
    bool crouching = false;
};

}  // namespace ossar
