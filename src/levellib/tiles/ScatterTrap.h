// A scatter trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class ScatterTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void Update() override;
    Ref<ScatterTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapScatter);
        SetUpImage(5.0f, 15.0f, u"traps/scattertrap.png", Depth::Fixed, -995.0f);
        return self<ScatterTrap>();
    }

    int32_t resetCountdown = 0;
};

}  // namespace ossar
