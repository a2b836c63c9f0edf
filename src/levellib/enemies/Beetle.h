// A beetle.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Beetle : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Ref<Beetle> New(int32_t x, int32_t y, int32_t level);

    bool hanging = true;
};

}  // namespace ossar
