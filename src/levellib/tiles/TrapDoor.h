// A trap door.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class TrapDoor : public Trap {
public:
    void Update() override;
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    Ref<TrapDoor> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapDoor);
        SetUpImage(0.0f, 15.0f, u"traps/trapdoor.png", Depth::Fixed, -995.0f);
        return self<TrapDoor>();
    }
};

}  // namespace ossar
