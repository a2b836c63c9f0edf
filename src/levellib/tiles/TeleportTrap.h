// A teleport trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class TeleportTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void Update() override;
    Ref<TeleportTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapTeleport);
        SetUpImage(5.0f, 15.0f, u"traps/teleporttrap.png", Depth::Fixed, -995.0f);
        return self<TeleportTrap>();
    }

    int32_t resetCountdown = 0;
};

}  // namespace ossar
