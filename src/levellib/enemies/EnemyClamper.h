// The base of the enemies that grab a player.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class EnemyClamper : public Enemy {};

}  // namespace ossar
