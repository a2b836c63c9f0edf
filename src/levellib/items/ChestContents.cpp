/*
 * Chooses item names for the different kinds of chest and decides chest colours. The item choosers
 * hand a level, sometimes raised above the current one, and the name of a chance attribute to the
 * random choice in Item. SettleColour reads and updates one colour memory shared by the chests, so
 * the order in which they are made affects later random colours.
 */
#include "levellib/items/ChestContents.h"

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// Ordinary floors find a colour within a few draws; a run of this many equal misses is a fault.
constexpr int32_t kColourDrawLimit = 10000;

int32_t currentLevel() { return runState().currentLevel; }

String chestChoice(int32_t level, std::u16string_view chanceType) {
    return Item::GetRandomItemInClass(u"", level, chanceType, false, u"", false);
}

int32_t drawFreshColour(const ChestColourMemory& memory) {
    // The memory can rule out at most two of the three colours: with last 1 and previous 2, a draw
    // of 3 is accepted.
    for (int32_t draws = 0; draws < kColourDrawLimit; ++draws) {
        const int32_t c = RandomIntInRange(1, 3);
        if (c != memory.last && c != memory.previous) return c;
    }
    throw GameError(u"Search bound reached: chest colour draw (" + fromInt(kColourDrawLimit) + u" tries)");
}

int32_t colourOfContents(const String& contents) {
    if (Item::IsOfCategory(contents, 2)) return kBlackChest;
    if (Item::IsOfCategory(contents, 3)) return kWhiteChest;
    return kRedChest;
}
}  // namespace

ChestColourMemory& chestColours() {
    static ChestColourMemory memory;
    return memory;
}

String ChestContents::ChooseChestItem(int32_t colour) {
    // The colour number doubles as the item category, so the ChestColour values and the category
    // numbers must stay in step.
    return Item::GetRandomItem(u"", currentLevel(), u"chestChance", colour, false, u"", false);
}

String ChestContents::ChooseLockedChestItem() { return chestChoice(currentLevel(), u"lockedChestChance"); }

String ChestContents::ChooseSecretRoomItem() { return chestChoice(currentLevel() + 3, u"chestChance"); }

int32_t ChestContents::SettleColour(const String& contents, bool locked, int32_t colour) {
    ChestColourMemory& memory = chestColours();
    // Locked is tested first, so a locked chest takes the locked colour even when its contents are
    // known.
    if (colour == kNoChestColour) {
        if (locked)
            colour = kLockedChest;
        else if (contents != Item::kNoItem)
            colour = colourOfContents(contents);
        else
            colour = drawFreshColour(memory);
    }
    // The older entry must be saved before last is overwritten. Given colours are remembered too;
    // a locked 4 rules out nothing in the draw from 1 to 3.
    memory.previous = memory.last;
    memory.last = colour;
    return colour;
}

String ChestContents::ChooseTrapChestItem(int32_t trapLevel) {
    // Tested from the highest level down: 6 and above use the urn pool, 4 and 5 give a bomb, 2 and
    // 3 use the locked pool, and lower levels the chest pool.
    if (trapLevel > 5) return chestChoice(currentLevel(), u"urnChance");
    if (trapLevel >= 4) return u"bomb";
    if (trapLevel >= 2) return chestChoice(currentLevel() + 1, u"lockedChestChance");
    return chestChoice(currentLevel() + 1, u"chestChance");
}

const char16_t* ChestContents::ImageOf(int32_t colour) {
    switch (colour) {
        case kLockedChest:
            return u"entities/chest_locked.png";
        case kBlackChest:
            return u"entities/chest_black.png";
        case kWhiteChest:
            return u"entities/chest_white.png";
        default:
            return u"entities/chest.png";
    }
}

}  // namespace ossar
