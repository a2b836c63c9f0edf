// The transmogrifier.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

class Transmogrifier : public NPC {
public:
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Transmogrifier> New(int32_t x, int32_t y, int32_t level, bool caged);
    void Die() override;

    int32_t cost = 10;
    int32_t labelX = 0;
    int32_t labelY = 0;
};

}  // namespace ossar
