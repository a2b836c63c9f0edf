/*
 * Fills a shrine's offers through item choice. The three-item and glass-weapon recipes choose by
 * chestChance at the shrine level and vary the flag, category and slot, while the uncertainty
 * recipe selects by predicate and leaves the third name as it was.
 */
#include "levellib/items/ShrineItemPicks.h"

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemChoice.h"
#include "levellib/items/UncertaintyRingPredicate.h"
#include "levellib/items/UncertaintyWeaponPredicate.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
constexpr bool kSpawn = true;
constexpr bool kVariant0 = false;

int32_t shrineLevel() { return runState().currentLevel + 2; }
}  // namespace

void ShrineItemPicks::ChooseThreeItems(ShrineOffer& offer) {
    // Item choice walks shared pools, so the order of these three calls can affect which names
    // come out.
    offer.first = Item::GetRandomItem(u"", shrineLevel(), u"chestChance", 1, kSpawn, u"", kVariant0);
    offer.second = Item::GetRandomItem(u"", shrineLevel(), u"chestChance", 3, kSpawn, u"", kVariant0);
    offer.third = Item::GetRandomItem(u"", shrineLevel(), u"chestChance", 2, kSpawn, u"", kVariant0);
}

String ShrineItemPicks::ChooseGlassWeapon() {
    // In these runs the glass flag and the weapon slot are both dropped from the request, so
    // callers must not count on getting a weapon.
    if (AnyRunFlag0xD6(runState().runFlags))
        return Item::GetRandomItemInClass(u"", shrineLevel(), u"chestChance", kSpawn, u"", kVariant0);
    return Item::GetRandomItem(u"isGlass", shrineLevel(), u"chestChance", 2, kSpawn, u"weapon", kVariant0);
}

void ShrineItemPicks::ChooseUncertaintyItems(ShrineOffer& offer) {
    offer.first = GetRandomItemByPredicate(UncertaintyWeaponPredicate());
    offer.second = GetRandomItemByPredicate(UncertaintyRingPredicate());
}

}  // namespace ossar
