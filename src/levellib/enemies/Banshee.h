// A banshee.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Overrides the update alone; movement and death stay as Enemy handles them.
class Banshee : public Enemy {
public:
    void Update() override;
    Ref<Banshee> New(int32_t x, int32_t y, int32_t level);

    bool altFrames = false;
};

}  // namespace ossar
