// What a chest holds and which colour it takes; the Chest entity applies these.
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

enum ChestColour : int32_t {
    kNoChestColour = 0,
    kRedChest = 1,
    kBlackChest = 2,
    kWhiteChest = 3,
    kLockedChest = 4
};

// The colours of the last two chests made in the run.
struct ChestColourMemory {
    int32_t last = 0;
    int32_t previous = 0;
};

ChestColourMemory& chestColours();

class ChestContents {
public:
    // A chest item of the current level, of the colour as category (0 any).
    static String ChooseChestItem(int32_t colour);
    static String ChooseLockedChestItem();
    // Three levels deeper, for secret rooms.
    static String ChooseSecretRoomItem();
    // A nonzero colour as given; 4 when locked; by the contents' category when it holds an item;
    // else RandomIntInRange(1, 3) until it differs from the last two chests. Remembers the result.
    static int32_t SettleColour(const String& contents, bool locked, int32_t colour);
    // The contents a trap chest of this level chooses.
    static String ChooseTrapChestItem(int32_t trapLevel);
    // "entities/chest.png" and its coloured forms.
    static const char16_t* ImageOf(int32_t colour);
};

}  // namespace ossar
