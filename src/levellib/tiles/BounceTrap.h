// A bounce trap: throws what steps on it one cell in its direction.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

enum BounceTrapDirection : int32_t {
    kBounceRight = 0,
    kBounceLeft = 1,
    kBounceDown = 2,
    kBounceUp = 3,
    kBounceOmni = 8,
    kBounceSpin = 9,
    kBounceFree = -1,
};

class BounceTrap : public Trap {
public:
    // Throws the entity one cell in the trap's direction, then the base.
    void Trigger(Entity* entity) override;
    void Update() override;
    static constexpr int32_t kFreeDirectionTries = 499;

    // Direction -1 draws a direction whose neighbour is no wall, 9 a spinning trap.
    Ref<BounceTrap> New(int32_t px, int32_t py, int32_t requested);
    Ref<BounceTrap> NewOmni(int32_t px, int32_t py);
    // The direction in the level view: 9 for a trap that spins one way.
    int32_t ExportedDirection() const { return spinsOneWay ? kBounceSpin : direction; }

    // Front-end member that answers its zero value.
    int32_t RotateDir(int32_t, bool) { return 0; }

    int32_t direction = 0;
    bool spinsOneWay = false;
    bool spinsOtherWay = false;
    int32_t shownDirection = 0;
    int32_t rotateCooldown = 0;
    int32_t lastRotateBeat = -1;

private:
    void drawFreeDirection();
    void finish();
};

}  // namespace ossar
