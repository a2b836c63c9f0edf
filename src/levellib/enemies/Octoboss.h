// The octopus boss.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Octoboss : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Octoboss> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    int32_t valueA = 0;
    std::array<Link<Entity>, 8> tentacles;
    // 0, a permutation of 1..4, 5 and 6 in either order, 7.
    std::vector<int32_t> attackOrder;
};

}  // namespace ossar
