// A monkey.
#pragma once

#include <cstdint>

#include "levellib/enemies/EnemyClamper.h"

namespace ossar {

class Monkey : public EnemyClamper {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t PerformMovement(int32_t, int32_t) override { return 0; }
    Ref<Monkey> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    int32_t releaseHealth = 0;
    int32_t releaseCoins = 0;
    Link<Entity> grabbedPlayer;
};

}  // namespace ossar
