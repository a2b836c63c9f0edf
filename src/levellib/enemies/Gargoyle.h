// A gargoyle.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Gargoyle : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Gargoyle> New(int32_t x, int32_t y, int32_t type);
    void Die() override;
    // Chooses the item it holds, once.
    void RollContents();

    Ref<Sprite> windImage;
    bool itemChosen = false;
    String itemName;
    Ref<Sprite> itemImage;
    Ref<Bouncer> itemBouncer;
    bool awake = false;
};

}  // namespace ossar
