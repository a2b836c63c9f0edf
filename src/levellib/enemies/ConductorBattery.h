// A battery of the conductor floor.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ConductorBattery : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
};

}  // namespace ossar
