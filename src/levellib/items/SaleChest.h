// A chest offered in a shop for coins.
#pragma once

#include "levellib/items/Chest.h"

namespace ossar {

class SaleChest final : public Chest {
public:
    Ref<SaleChest> New(int32_t x, int32_t y, std::u16string_view chestContents, bool isHidden, bool isLocked,
                       bool secretRoom, int32_t chestColour);
    // By colour, the price flags, charisma and the all-zones mode.
    void SetCost();
    void Die() override;

    int32_t cost = 999;
};

}  // namespace ossar
