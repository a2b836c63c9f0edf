// A bomb trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class BombTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    Ref<BombTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapBomb);
        SetUpImage(5.0f, 15.0f, u"traps/bombtrap.png", Depth::Fixed, -995.0f);
        return self<BombTrap>();
    }
};

}  // namespace ossar
