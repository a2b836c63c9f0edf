// The conjurer.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

// Only the name is needed here, because the class holds no Thing by value.
class Thing;

class Conjurer : public NPC {
public:
    Ref<Conjurer> New(int32_t x, int32_t y, int32_t level, bool caged);
    void Die() override;

    int32_t cost = 40;
    int32_t labelX = 0;
    int32_t labelY = 0;
    // Starts unset, so code that reads it must allow for a conjurer without an altar.
    Link<Thing> altar;
};

}  // namespace ossar
