/*
 * Rolls what a crate holds, draws random food and names coin piles. A crate's first roll decides
 * between an item chosen by lockedChestChance and food; the food branch rolls again and looks the
 * result up in a table whose column depends on the luck item the players hold. Both rolls go
 * through the channel that CrateReplayChannel derives from the run state.
 */
#include "levellib/items/ItemRolls.h"

#include <algorithm>

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
enum Luck { kNoLuck, kCharmLuck, kRingLuck };

// The ring is tested first, so it wins when both are held. The result indexes FoodRow::food.
Luck heldLuck() {
    if (playerQueries().AnyPlayerHasItem(u"ring_luck")) return kRingLuck;
    if (playerQueries().AnyPlayerHasItem(u"charm_luck")) return kCharmLuck;
    return kNoLuck;
}

// The crate food by the second roll: the highest c of each row, then the food by luck.
struct FoodRow {
    int32_t upTo;
    const char16_t* food[3];
};
// Rows must stay in ascending order of upTo, since crateFood takes the first that fits: c = 55
// with the charm lands in the row up to 70 and gives food_3.
constexpr FoodRow kCrateFoods[] = {
    {40, {u"food_1", u"food_2", u"food_4"}},
    {70, {u"food_2", u"food_3", u"food_4"}},
    {90, {u"food_3", u"food_3", u"food_4"}},
    {100, {u"food_4", u"food_4", u"food_4"}},
    {130, {u"food_carrot", u"food_carrot", u"food_carrot"}},
    {150, {u"food_cookies", u"food_cookies", u"food_cookies"}},
};

String crateFood(int32_t c, Luck luck) {
    for (const FoodRow& row : kCrateFoods) {
        if (c <= row.upTo) return row.food[luck];
    }
    return kCrateFoods[std::size(kCrateFoods) - 1].food[luck];
}
}  // namespace

String CoinItemName(int32_t amount) { return u"resource_coin" + fromInt(std::clamp(amount, 1, 10)); }

int32_t CrateReplayChannel() { return runState().generatingLevel ? -1 : 1; }

String Item::GetRandomFood() {
    static constexpr const char16_t* kFoods[] = {u"food_1", u"food_2",      u"food_3",
                                                 u"food_4", u"food_carrot", u"food_cookies"};
    return kFoods[RandomIntInRange(0, 5)];
}

String Item::GetRandomCrateItem(int32_t level) {
    const int32_t channel = CrateReplayChannel();
    // 46 and above gives an item; 45 and below goes on to the food roll.
    if (RandomIntInRangeReplay(0, 100, channel) >= 46)
        return Item::GetRandomItemInClass(u"", level, u"lockedChestChance", false, u"", false);
    const int32_t c = RandomIntInRangeReplay(0, 150, channel);
    return crateFood(c, heldLuck());
}

}  // namespace ossar
