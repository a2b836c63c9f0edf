// A fire trap ("wall pig"): sits in a wall and shoots fire along its direction.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class FireTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void CheckTrigger() override;
    void Update() override;
    Ref<FireTrap> New(int32_t px, int32_t py, int32_t facing, bool isDisabled) {
        Trap::New(px, py, kTrapFire);
        direction = facing;
        disabled = isDisabled;
        SetUpImage(12.0f, 7.0f, u"traps/firetrap.png", Depth::Offset, 10.0f);
        return self<FireTrap>();
    }

    // Front-end members that answer their zero value.
    void DoShot() {}
    bool CheckTriggerRadius(void*) { return false; }

    int32_t direction = 0;
    bool disabled = false;
    int32_t shotCountdown = -1;
    int32_t resetCountdown = 0;
    bool shaking = false;
    int32_t wobbleCountdown = 3;
    float wobble = 0.7f;
};

}  // namespace ossar
