// A skull.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Skull : public Enemy {};

}  // namespace ossar
