// A wraith.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Wraith : public Enemy {
public:
    Ref<Wraith> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    String wraithCrySound;
    bool lurking = false;
    bool cryPlayed = false;
};

}  // namespace ossar
