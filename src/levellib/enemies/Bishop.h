// A chess bishop.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Bishop : public Enemy {};

}  // namespace ossar
