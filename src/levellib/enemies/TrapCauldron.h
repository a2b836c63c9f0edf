// A trap cauldron.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class TrapCauldron : public Enemy {};

}  // namespace ossar
