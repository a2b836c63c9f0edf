// A yeti.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Yeti : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Yeti> New(int32_t x, int32_t y, int32_t level);
    void Die() override;
};

}  // namespace ossar
