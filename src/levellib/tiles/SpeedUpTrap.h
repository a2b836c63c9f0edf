// A speed-up trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class SpeedUpTrap : public Trap {
public:
    // Starts the tempo change for a player, then the base.
    void Trigger(Entity* entity) override;
    void Update() override;
    Ref<SpeedUpTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapSpeedUp);
        SetUpImage(5.0f, 15.0f, u"traps/speeduptrap.png", Depth::Fixed, -995.0f);
        return self<SpeedUpTrap>();
    }

    int32_t startBeat = -1;
    float musicSpeed = 1.0f;
};

}  // namespace ossar
