// The mound of earth a mole leaves where it burrows.
#pragma once

#include <cstdint>

#include "levellib/enemies/Entity.h"

namespace ossar {

class MoleDirt : public Entity {
public:
    // `attached` (of Entity) starts set: the mole is still under the mound.
    MoleDirt() { attached = true; }

    Ref<MoleDirt> New(int32_t px, int32_t py);
    void Release() { attached = false; }
    // One step of the fade after the mole has left: the mound dies once the fade is done.
    void Fade();
    // Shakes while `shaking`, fades once released, then the shared entity update.
    void Update() override;

    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }

    bool shaking = false;
    int32_t wobbleCountdown = 3;
    float wobble = 0.7f;
    int32_t releaseUpdates = 0;
    int32_t fadeDelay = 34;
    int32_t fadeStep = 0;
    int32_t fadeSteps = 60;
};

}  // namespace ossar
