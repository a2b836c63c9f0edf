// A shove monster.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ShoveMonster : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    void MoveSucceed(bool, bool) override {}
    Ref<ShoveMonster> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
