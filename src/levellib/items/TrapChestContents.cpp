/*
 * Chooses a trap chest's item when first needed and lays it at most once. kNoItem means nothing is
 * chosen yet, so contents set beforehand are kept.
 */
#include "levellib/items/TrapChestContents.h"

#include "levellib/game/RunState.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/Item.h"

namespace ossar {

void TrapChestContents::ChooseContents(int32_t trapLevel) {
    if (contents == Item::kNoItem) contents = ChestContents::ChooseTrapChestItem(trapLevel);
}

void TrapChestContents::DropContents(int32_t trapLevel, int32_t x, int32_t y) {
    if (dropped) return;
    if (!runState().bossFightLevel) {
        ChooseContents(trapLevel);
        if (contents != Item::kNoItem) ossar::New<Item>()->New(x, y, contents, false, -1, false);
    }
    // Set on boss-fight floors too, so a later call lays nothing.
    dropped = true;
}

}  // namespace ossar
