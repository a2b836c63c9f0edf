// What a trap chest holds and drops; the trap chest entity owns one.
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

class TrapChestContents {
public:
    // Chooses by the trap chest's level when nothing is chosen yet.
    void ChooseContents(int32_t trapLevel);
    // Once only: chooses and lays the item at (x, y), except on boss-fight floors.
    void DropContents(int32_t trapLevel, int32_t x, int32_t y);

    String contents{u"no_item"};
    bool dropped = false;
};

}  // namespace ossar
