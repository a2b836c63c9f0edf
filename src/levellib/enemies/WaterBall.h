// A water ball.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class WaterBall : public Enemy {};

}  // namespace ossar
