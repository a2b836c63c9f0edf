// The shriner.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

class Shriner : public NPC {
public:
    int32_t labelX = 0;
    int32_t labelY = 0;
    Link<Entity> shrineA;
    Link<Entity> shrineB;
    Link<Entity> shrineC;
    bool summoned = false;
    bool armed = true;
};

}  // namespace ossar
