// A metrognome.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class MetroGnome : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<MetroGnome> New(int32_t x, int32_t y, int32_t level);

    bool flagA = false;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

}  // namespace ossar
