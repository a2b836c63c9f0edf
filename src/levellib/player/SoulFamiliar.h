// The familiar of the soul-charm run mode: it stays where it was made, at (0, 0).
#pragma once

#include "levellib/player/FamiliarFixed.h"

namespace ossar {

class SoulFamiliar : public FamiliarFixed {
public:
    // Registers the familiar in the fixed-familiar list. The place and owner are front-end
    // values the familiar does not take, so it stays at (0, 0).
    Ref<SoulFamiliar> New(int32_t, int32_t, Entity*) {
        FamiliarFixed::New();
        return self<SoulFamiliar>();
    }
};

}  // namespace ossar
