// A wraith.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Wraith : public Enemy {
public:
    void Update() override;
    void CheckAmbush();
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    Ref<Wraith> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    std::u16string_view wraithCrySound;
    bool cryPlayed = false;
};

}  // namespace ossar
