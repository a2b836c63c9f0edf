// A travel rune: takes whoever steps on it to its destination.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class TravelRune : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void Update() override;
    Ref<TravelRune> New(int32_t px, int32_t py, int32_t toX, int32_t toY, int32_t type) {
        Trap::New(px, py, kTrapTravelRune);
        triggersEveryone = true;
        runeType = type;
        destinationX = toX;
        destinationY = toY;
        SetUpImage(-1.0f, 12.0f, u"traps/travelrune.png", Depth::Fixed, -995.0f);
        return self<TravelRune>();
    }

    int32_t runeType = 1;
    int32_t destinationX = 0;
    int32_t destinationY = 0;
    int32_t resetCountdown = 0;
};

}  // namespace ossar
