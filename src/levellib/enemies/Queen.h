// A chess queen.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Queen : public Enemy {
public:
    int32_t baseHeight = 0;
};

}  // namespace ossar
