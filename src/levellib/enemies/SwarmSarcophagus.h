// A sarcophagus of a swarm.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SwarmSarcophagus : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    void MoveSucceed(bool, bool) override {}
};

}  // namespace ossar
