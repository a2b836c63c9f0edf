/*
 * Settles on a drop code or an item name according to the type, with random draws for the types
 * that roll. GetContents runs SetContents the first time, and contentsSet keeps its later calls
 * from doing so again. The decided flag marks a result that is a drop code, and luck items held by
 * the players change some of those codes.
 */
#include "levellib/items/CrateContents.h"

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemRolls.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/RNG.h"

namespace ossar {

namespace {
constexpr int32_t kBarrel = 1;

bool anyPlayerHas(std::u16string_view item) { return playerQueries().AnyPlayerHasItem(item); }

String choose(std::u16string_view requiredFlag, int32_t level, std::u16string_view chanceType) {
    return Item::GetRandomItemInClass(requiredFlag, level, chanceType, false, u"", false);
}

// The drop code of the second roll.
int32_t dropCodeOf(int32_t b) {
    // The bands are tested from the bottom up. With ring_luck, a roll of 5 gives -2 instead of -3,
    // and a roll of 80 gives 50 instead of 30.
    if (b <= 10) return anyPlayerHas(u"ring_luck") ? -2 : -3;
    if (b <= 15) return -2;
    if (b <= 45) return anyPlayerHas(u"ring_luck") ? -2 : -1;
    if (b <= 75) {
        int32_t coins = 10;
        if (anyPlayerHas(u"charm_luck")) coins = 30;
        // Tested last so that it overrides charm_luck; holding both gives 50.
        if (anyPlayerHas(u"ring_luck")) coins = 50;
        return coins;
    }
    if (b <= 98) return anyPlayerHas(u"ring_luck") ? 50 : 30;
    return 50;
}
}  // namespace

void CrateContents::SetContents() {
    const int32_t level = runState().currentLevel;
    switch (type) {
        case 4:
            decided = true;
            dropCode = 30;
            break;
        case 3:
            decided = true;
            dropCode = -4;
            break;
        case 2:
            contents = choose(u"", level, u"urnChance");
            // Tries the current level, then lower ones down to 1, and stops at the first spell
            // found. At level 3 it may try 3, 2 and 1; if none turns up, spell stays no_item.
            for (int32_t k = level; k > 0 && spell == Item::kNoItem; --k)
                spell = choose(u"isSpell", k, u"chestChance");
            food = choose(u"isFood", level + 2, u"chestChance");
            break;
        default:
            RollContents();
    }
    contentsSet = true;
}

void CrateContents::RollContents() {
    if (decided || contents != Item::kNoItem) return;
    const int32_t channel = CrateReplayChannel();
    const int32_t d = RandomIntInRangeReplay(0, 100, channel);
    // A barrel gets a drop code up to 30, other types up to 40, so 35 means an item for a barrel
    // and a drop code for a crate.
    if (d <= 30 || (d <= 40 && type != kBarrel)) {
        decided = true;
        dropCode = dropCodeOf(RandomIntInRangeReplay(0, 100, channel));
        return;
    }
    contents = Item::GetRandomCrateItem(runState().currentLevel);
}

const String& CrateContents::GetContents() {
    if (!contentsSet) SetContents();
    return contents;
}

}  // namespace ossar
