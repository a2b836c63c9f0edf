// A teleport trap between two fixed points (registered as a teleport trap).
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class ABTeleportTrap : public Trap {
public:
    Ref<ABTeleportTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapTeleport);
        SetUpImage(5.0f, 15.0f, u"traps/ab_teleporttrap.png", Depth::Offset, -995.0f);
        return self<ABTeleportTrap>();
    }
};

}  // namespace ossar
