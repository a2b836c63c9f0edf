// An orc.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Orc : public Enemy {
public:
    int32_t facing = -1;
};

}  // namespace ossar
