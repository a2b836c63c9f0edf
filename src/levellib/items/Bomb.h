// A lit bomb lying on a floor: an item that cannot be picked up.
#pragma once

#include <memory>

#include "levellib/items/Item.h"

namespace ossar {

class Bomb final : public Item {
public:
    // An item "bomb" (counted, and drawing its bouncer like any bobbing item), then lit.
    Ref<Bomb> New(int32_t x, int32_t y, const Ref<Entity>& bombOwner, bool playSound, bool bombFlag,
                  std::u16string_view bombCause);
    void Die() override;
    void Update() override {}
    bool IsVisible() override { return false; }
    void Move() override {}

    WeakRef<Entity> owner;
    int32_t fuse = 0;
    bool flag = false;
    String cause;
};

}  // namespace ossar
