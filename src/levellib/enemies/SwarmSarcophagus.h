// A sarcophagus of a swarm.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SwarmSarcophagus : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    void MoveSucceed(bool, bool) override {}
};

}  // namespace ossar
