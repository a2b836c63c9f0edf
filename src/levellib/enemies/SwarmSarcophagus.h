// A sarcophagus of a swarm.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class SwarmSarcophagus : public Enemy {};

}  // namespace ossar
