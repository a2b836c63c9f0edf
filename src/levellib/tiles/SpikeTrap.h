// A spike trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class SpikeTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void Update() override;
    Ref<SpikeTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapSpike);
        SetUpImage(-4.0f, 11.0f, u"traps/spiketrap.png", Depth::Fixed, -995.0f);
        return self<SpikeTrap>();
    }

    int32_t resetCountdown = 0;
    int32_t resetValue = 0;
};

}  // namespace ossar
