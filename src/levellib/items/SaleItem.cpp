/*
 * Puts items up for sale. New places an ordinary item, enters it in the shared sale list and
 * prices it through its SalePrice member; Die takes it off that list before the ordinary item
 * removal.
 */
#include "levellib/items/SaleItem.h"

#include <algorithm>

#include "levellib/items/ItemLists.h"

namespace ossar {

Ref<SaleItem> SaleItem::New(int32_t atX, int32_t atY, std::u16string_view itemName, bool forDiamonds,
                            float override, const Ref<Entity>& keeper) {
    Item::New(atX, atY, itemName, false, -1, false);
    forSale = true;
    Ref<SaleItem> me = self<SaleItem>();
    itemLists().saleItems.Add(me);
    price.priceOverride = override;
    soldForDiamonds = forDiamonds;
    // Must follow the override and currency assignments above, since both enter the price.
    RefreshCost();
    linkedObject.reset();
    shopkeeper = keeper;
    return me;
}

void SaleItem::Die() {
    itemLists().saleItems.RemoveAll(this);
    Item::Die();
}

// price works on its own copies, so a change to the item's cost fields shows in the price after
// this has run.
void SaleItem::RefreshCost() {
    price.coinCost = coinCost;
    price.diamondCost = diamondCost;
    price.soldForDiamonds = soldForDiamonds;
    price.RefreshCost();
}

void SaleItem::SetPriceFactor(float factor) {
    price.priceFactor = factor;
    RefreshCost();
}

// Gives 999999 when nothing is for sale. The costs compared are already rounded up, so the final
// conversion cuts off no fraction.
int32_t Item::GetCheapestSaleCost() {
    const auto items = itemLists().saleItems.ToArray();
    if (items.empty()) return 999999;
    float cheapest = items.front()->GetCost();
    for (const Ref<SaleItem>& item : items) cheapest = std::min(cheapest, item->GetCost());
    return SaturatingInt32(cheapest);
}

}  // namespace ossar
