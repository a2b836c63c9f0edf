// An entity that moves by itself: enemies, players and familiars.
#pragma once

#include <cstdint>

#include "levellib/enemies/Entity.h"

namespace ossar {

class MobileEntity : public Entity {
public:
    int32_t moveShadowTween = 2;
    int32_t moveTween = 1;
    bool massive = false;
    bool ignoreLiquids = false;
    // Set for a beat while the entity is lifted out of a liquid.
    bool liquidExempt = false;
    // The enemy holding this player (a monkey or tar monster), or null.
    Link<Entity> grabbedBy;
    // Set by the liquid check while the entity stands in water or tar.
    bool inLiquid = false;
    // Cleared by every frame's update; set when the entity moved during the frame.
    bool movedThisFrame = false;
};

}  // namespace ossar
