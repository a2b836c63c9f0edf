// A ghoul.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Ghoul : public Enemy {};

}  // namespace ossar
