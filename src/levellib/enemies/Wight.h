// A wight.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Wight : public Enemy {
public:
    Ref<Wight> New(int32_t x, int32_t y, int32_t level);

    bool lurking = false;
    bool cryPlayed = false;
};

}  // namespace ossar
