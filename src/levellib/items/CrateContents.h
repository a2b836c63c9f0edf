// What a crate, barrel or urn holds: an item, a coin amount or a special drop, decided once.
// The crate entity owns one and asks it when it is created, updated or opened.
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

class CrateContents {
public:
    // By type: 4 drops 30 coins, 3 the special drop -4, 2 (urn) an urn item, a spell and a food;
    // the rest roll.
    void SetContents();
    // Two replay draws 0..100 decide between an item and a drop code; nothing once decided.
    void RollContents();
    // Sets the contents first unless they are set.
    const String& GetContents();

    int32_t type = 0;  // 0 crate, 1 barrel, 2 urn, 3 and 4 special crates
    String contents{u"no_item"};
    bool decided = false;
    int32_t dropCode = 0;  // a coin amount 10, 30 or 50, or a special drop -1 to -4
    String spell{u"no_item"};
    String food{u"no_item"};
    bool contentsSet = false;
};

}  // namespace ossar
