// A chess king.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class King : public Enemy {
public:
    int32_t baseHeight = 0;
    bool cryPlayed = false;
};

}  // namespace ossar
