// A warlock.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Warlock : public Enemy {};

}  // namespace ossar
