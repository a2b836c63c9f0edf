// A mushroom.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Mushroom : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
    Ref<Mushroom> New(int32_t x, int32_t y, int32_t level);

    int32_t shakeCount = 3;
    float shakeOffset = 0.7f;
};

}  // namespace ossar
