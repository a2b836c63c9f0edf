// A devil.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Devil : public Enemy {
public:
    void Update() override;
    // Seeks with diagonals whatever movementType says, since this override replaces the base
    // choice by movement type.
    Point GetMovementDirection() override { return SeekWithDiagonals(); }
    Ref<Devil> New(int32_t x, int32_t y, int32_t level);

    bool disguised = true;
    bool facesStep = false;
};

}  // namespace ossar
