/*
 * Chooses shop items by asking item choice for names until one passes the tests on players, recent
 * slots and names already offered. The shared ShopPicks carries the memory from one call to the
 * next, so the order of calls affects the outcome until ResetShopPicks clears it.
 */
#include "levellib/items/ShopItemChoice.h"

#include <algorithm>

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/PlayerQueries.h"

namespace ossar {

namespace {
constexpr int32_t kShopTries = 500;
// This character is also weaponless, so with one in play both weapons and shovels are rejected.
constexpr int32_t kShovelessCharacter = 4;

// One unsuited player is enough to reject the name. Held items count just when runSeed is -1; the
// character tests apply in either case.
bool unsuitedToAPlayer(const String& name, const String& slot) {
    const PlayerQueries& players = playerQueries();
    const bool seedless = runState().runSeed == -1;
    for (int32_t p = 0; p < players.PlayerCount(); ++p) {
        if (seedless && players.PlayerHasItem(p, name)) return true;
        const int32_t character = players.PlayerCharacter(p);
        if (slot == u"weapon" && IsWeaponlessCharacter(character)) return true;
        if (slot == u"shovel" && character == kShovelessCharacter) return true;
    }
    return false;
}

bool offeredOnFloor(const String& name) {
    const auto& names = shopPicks().floorItems;
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

ShopPicks& shopPicks() {
    static ShopPicks picks;
    return picks;
}

void ResetShopPicks() { shopPicks() = ShopPicks(); }

bool IsWeaponlessCharacter(int32_t character) {
    return character == 1 || character == 2 || character == 4 || character == 6 || character == 7;
}

String ChooseShopItem(int32_t level, std::u16string_view chanceType) {
    ShopPicks& picks = shopPicks();
    String name;
    String slot;
    bool accepted = false;
    for (int32_t attempt = 0; attempt < kShopTries && !accepted; ++attempt) {
        name = Item::GetRandomItemInClass(u"", level, chanceType, true, u"", false);
        slot = Item::GetSlotOfItem(name);
        accepted = !unsuitedToAPlayer(name, slot) && slot != picks.lastSlot && slot != picks.previousSlot &&
                   !offeredOnFloor(name);
    }
    // The fallback bypasses the tests above, so it can be offered more than once on a floor.
    if (!accepted) name = u"armor_heavyplate";
    picks.floorItems.push_back(name);
    // lastSlot has to move on before it is overwritten. After a weapon and then a ring,
    // previousSlot is weapon and lastSlot is ring, and the next accepted name may have neither.
    picks.previousSlot = std::move(picks.lastSlot);
    picks.lastSlot = std::move(slot);
    return name;
}

}  // namespace ossar
