// The price of a sale item: coins, or diamonds for items sold for diamonds, by the charisma items
// the players hold, the run flags and the all-zones mode. Single precision, each product
// computed in double and rounded once.
#pragma once

#include <cstdint>

namespace ossar {

class SalePrice {
public:
    // UpdateCost, SetDiamondCost, UpdateCost.
    void RefreshCost();
    void UpdateCost();
    void SetDiamondCost();
    // The cost rounded up to a whole number.
    float GetCost() const;
    // 0.5 with a charisma ring, else 1.0; in the all-zones mode times (depth x 0.5 + 2).
    static float GetCharismaMultiplier();

    // From the item's element and the seller.
    int32_t coinCost = 0;
    int32_t diamondCost = 0;
    bool soldForDiamonds = false;
    // The sale item's own fields.
    float priceOverride = -1.0f;
    float cost = 999.0f;
    float diamondPrice = 0.0f;
    float priceFactor = 1.0f;
};

// Truncates toward zero, saturating at the int32 range.
int32_t SaturatingInt32(double value);

// The coin price of a sale chest of this colour.
int32_t SaleChestCost(int32_t colour);

}  // namespace ossar
