// A sarcophagus.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Sarcophagus : public Enemy {
public:
    Ref<Sarcophagus> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    bool CanBeLord() override { return false; }
    void Delete() override;

    int32_t valueA = 0;
    int32_t shakeCount = 3;
    float shakeOffset = 0.7f;
};

}  // namespace ossar
