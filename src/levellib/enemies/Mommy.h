// A mommy.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mommy : public Enemy {};

}  // namespace ossar
