/*
 * Computes shop prices from an item's costs, the run state and the charisma rings held at the
 * moment of the call. SetDiamondCost settles diamondPrice, and UpdateCost turns that, or else a
 * lobby diamond cost or the coin cost, into the final cost. Sale chests use a separate
 * whole-number formula that shares the free-shop flags and the all-zones factor.
 */
#include "levellib/items/SalePrice.h"

#include <cmath>

#include "levellib/game/RunState.h"
#include "levellib/items/PlayerQueries.h"

namespace ossar {

namespace {
constexpr int32_t kFreeShopFlags = 0x20 | 0x40 | 0x80;
constexpr int32_t kLobbyLevel = -2;

bool anyCharismaRing() {
    return playerQueries().AnyPlayerHasItem(u"ring_charisma") ||
           playerQueries().AnyPlayerHasItem(u"ring_wonder");
}

bool freeShops() { return (runState().runFlags & kFreeShopFlags) != 0; }

// Depth 1 gives 2.5 and depth 4 gives 4.0.
double allZonesFactor() { return runState().currentDepth * 0.5 + 2.0; }

float product(double a, double b) { return static_cast<float>(a * b); }

float diamondPriceOf(int32_t coinCost) {
    if (coinCost <= 24) return 0.5f;
    if (coinCost <= 119) return 1.0f;
    if (coinCost <= 400) return 1.5f;
    return 2.0f;
}
}  // namespace

int32_t SaturatingInt32(double value) {
    // NaN fails both range comparisons below, and casting it or an out-of-range double to an
    // integer is undefined, so these tests come before the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float SalePrice::GetCharismaMultiplier() {
    const float m = anyCharismaRing() ? 0.5f : 1.0f;
    return runState().allZonesMode ? product(allZonesFactor(), m) : m;
}

void SalePrice::RefreshCost() {
    UpdateCost();
    SetDiamondCost();
    // Must come after SetDiamondCost, because UpdateCost reads the diamondPrice set there.
    UpdateCost();
}

void SalePrice::UpdateCost() {
    cost = freeShops() ? 0.0f : static_cast<float>(coinCost);
    float v = diamondPrice;
    // A positive diamondPrice takes precedence, even over free shops. In the coin branch, a
    // coinCost of 35 with a ring, outside the all-zones mode and at factor 1, gives 17.5, which
    // GetCost reports as 18.
    if (!(v > 0.0f)) {
        if (diamondCost > 0 && runState().currentLevel == kLobbyLevel)
            v = static_cast<float>(diamondCost);
        else
            v = product(GetCharismaMultiplier(), cost);
    }
    cost = product(v, priceFactor);
    // Applied last, so a positive override replaces the price factor and free shops too.
    if (priceOverride > 0.0f) cost = priceOverride;
}

void SalePrice::SetDiamondCost() {
    diamondPrice = 0.0f;
    if (!soldForDiamonds) return;
    diamondPrice = diamondPriceOf(coinCost);
    // Outside the all-zones mode with a ring, a coinCost of 200 goes 1.5, 0.5, 1.0; a coinCost of
    // 100 drops to 0 and is raised to 0.5 below.
    if (anyCharismaRing()) diamondPrice -= 1.0f;
    if (!runState().allZonesMode) diamondPrice *= 2.0f;
    if (diamondPrice <= 0.0f) diamondPrice = 0.5f;
    if (priceOverride > 0.0f) diamondPrice = priceOverride;
}

float SalePrice::GetCost() const { return std::ceil(cost); }

int32_t SaleChestCost(int32_t colour) {
    int32_t cost = colour == 2 || colour == 4 ? 40 : colour == 3 ? 30 : 20;
    if (freeShops()) cost = 0;
    // The fraction is cut at each step. Colour 3 with a ring goes from 30 to 15, and at depth 2 in
    // the all-zones mode to 45.
    if (anyCharismaRing()) cost = SaturatingInt32(cost * 0.5);
    if (runState().allZonesMode) cost = SaturatingInt32(allZonesFactor() * cost);
    return cost;
}

}  // namespace ossar
