// A tough sarcophagus.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ToughSarcophagus : public Enemy {
public:
    int32_t valueA = 0;
};

}  // namespace ossar
