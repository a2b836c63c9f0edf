// The base of the fire and ice elementals.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ElementalBase : public Enemy {};

}  // namespace ossar
