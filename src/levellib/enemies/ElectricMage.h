// An electric mage.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ElectricMage : public Enemy {};

}  // namespace ossar
