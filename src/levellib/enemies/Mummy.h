// A mummy.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mummy : public Enemy {
public:
    int32_t frameBase = 0;
};

}  // namespace ossar
