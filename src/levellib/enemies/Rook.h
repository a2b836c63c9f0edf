// A chess rook.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Rook : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Rook> New(int32_t x, int32_t y, int32_t level);

    bool flagA = false;
};

}  // namespace ossar
