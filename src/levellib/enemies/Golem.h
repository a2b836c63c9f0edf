// A golem.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Adds only shake state and its own update to the common enemy; movement stays inherited.
class Golem : public Enemy {
public:
    void Update() override;
    Ref<Golem> New(int32_t x, int32_t y, int32_t level);

    bool shaking = false;
    int32_t shakeCount = 0;
};

}  // namespace ossar
