// An entity that moves by itself: enemies, players and familiars.
#pragma once

#include <cstdint>

#include "levellib/enemies/Entity.h"

namespace ossar {

class MobileEntity : public Entity {
public:
    // The liquid step, then the base update; a floating entity counts as flying (EntityUpdate.cpp).
    void Update() override { UpdateAsMobile(floating, false); }
    // The same with the flying and look-override state given by the caller (players keep their own).
    void UpdateAsMobile(bool flying, bool lookOverride);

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
    // Liquid states of the last update and the drawing cut-off they give (6 in a liquid, else 0).
    bool inShallowWater = false;
    bool inDeepWater = false;
    bool inTar = false;
    int32_t liquidCutoff = 0;
};

}  // namespace ossar
