// A wight.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Wight : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    // Emerges when seen; relocates behind the nearest player while lurking.
    void CheckAmbush();
    Ref<Wight> New(int32_t x, int32_t y, int32_t level);

    bool cryPlayed = false;
};

}  // namespace ossar
