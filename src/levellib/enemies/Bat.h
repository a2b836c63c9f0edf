// A bat.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bat : public Enemy {};

}  // namespace ossar
