// A gorgon.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Gorgon : public Enemy {
public:
    int32_t valueA = 0;
};

}  // namespace ossar
