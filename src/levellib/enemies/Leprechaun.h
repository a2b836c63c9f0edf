// A leprechaun.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Leprechaun : public Enemy {};

}  // namespace ossar
