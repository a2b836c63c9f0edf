// Which item goes on a shop slot: shop-pool choices, tried until one suits the players, differs
// in slot from the two previous picks and is not yet offered on the floor.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Text.h"

namespace ossar {

struct ShopPicks {
    std::vector<String> floorItems;  // the names accepted since the map was created
    String lastSlot;
    String previousSlot;
};

ShopPicks& shopPicks();
// Emptied at every map creation and run start.
void ResetShopPicks();

// Up to 500 tries of item choice (each raises its name's run count); "armor_heavyplate" when all
// fail, remembered with the slot of the last rejected name.
String ChooseShopItem(int32_t level, std::u16string_view chanceType);

// Characters 1, 2, 4, 6 and 7 may not take weapons (nor items kept on pickup).
bool IsWeaponlessCharacter(int32_t character);

}  // namespace ossar
