// An item offered in a shop, with its price.
#pragma once

#include <memory>

#include "levellib/items/Item.h"
#include "levellib/items/SalePrice.h"

namespace ossar {

class SaleItem final : public Item {
public:
    // An item for sale, priced at once.
    Ref<SaleItem> New(int32_t x, int32_t y, std::u16string_view itemName, bool forDiamonds, float override,
                      const Ref<Entity>& keeper);
    void Die() override;
    // A shop item is bought, not picked up.
    String Pickup(Player&) override { return String(); }

    // UpdateCost, SetDiamondCost, UpdateCost over the item's coin and diamond costs.
    void RefreshCost();
    void SetPriceFactor(float factor);
    // The price rounded up to a whole number.
    float GetCost() const { return price.GetCost(); }

    SalePrice price;
    WeakRef<Entity> linkedObject;
    WeakRef<Entity> shopkeeper;
};

}  // namespace ossar
