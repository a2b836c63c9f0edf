// A slow-down trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class SlowDownTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void Update() override;
    Ref<SlowDownTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapSlowDown);
        SetUpImage(5.0f, 15.0f, u"traps/slowdowntrap.png", Depth::Offset, -995.0f);
        return self<SlowDownTrap>();
    }

    int32_t startBeat = -1;
    float musicSpeed = 1.0f;
};

}  // namespace ossar
