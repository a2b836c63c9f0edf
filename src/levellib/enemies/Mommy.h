// A mommy.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mommy : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    void MoveSucceed(bool, bool) override {}
    Ref<Mommy> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
