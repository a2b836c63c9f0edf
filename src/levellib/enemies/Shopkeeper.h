// A shopkeeper.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

class Shopkeeper : public NPC {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Shopkeeper> New(int32_t x, int32_t y, int32_t type, bool caged);
    void Die() override;

    bool musicStopped = false;
    bool flagA = false;
};

}  // namespace ossar
