// A battery of the conductor floor.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ConductorBattery : public Enemy {};

}  // namespace ossar
