// The shriner.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

class Shrine;

class Shriner : public NPC {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Shriner> New(int32_t x, int32_t y, int32_t level, bool caged);
    void Die() override;

    int32_t labelX = 0;
    int32_t labelY = 0;
    // The three shrines of its room, for sale.
    Link<Shrine> shrineA;
    Link<Shrine> shrineB;
    Link<Shrine> shrineC;
    bool summoned = false;
    bool armed = true;
};

}  // namespace ossar
