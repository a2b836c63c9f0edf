// The ghost of a dead shopkeeper.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ShopkeeperGhost : public Enemy {};

}  // namespace ossar
