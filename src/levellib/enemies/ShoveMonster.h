// A shove monster.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ShoveMonster : public Enemy {};

}  // namespace ossar
