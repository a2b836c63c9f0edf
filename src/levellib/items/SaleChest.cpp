/*
 * Sets up a chest that is also entered in the sale list and priced by its colour, and undoes both
 * registrations when it dies.
 */
#include "levellib/items/SaleChest.h"

#include "levellib/items/ItemLists.h"
#include "levellib/items/SalePrice.h"

namespace ossar {

Ref<SaleChest> SaleChest::New(int32_t atX, int32_t atY, std::u16string_view chestContents, bool isHidden,
                              bool isLocked, bool secretRoom, int32_t chestColour) {
    Chest::New(atX, atY, chestContents, isHidden, isLocked, secretRoom, chestColour);
    isSaleChest = true;
    Ref<SaleChest> me = self<SaleChest>();
    itemLists().saleChests.Add(me);
    SetCost();
    return me;
}

void SaleChest::Die() {
    // Done before the deleted test, so a chest already marked deleted still leaves the sale list.
    itemLists().saleChests.RemoveAll(this);
    if (deleted) return;
    itemLists().chests.RemoveAll(this);
    DieAsEntity();
}

void SaleChest::SetCost() { cost = SaleChestCost(colour); }

}  // namespace ossar
