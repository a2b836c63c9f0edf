// A cauldron.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Cauldron : public Enemy {};

}  // namespace ossar
