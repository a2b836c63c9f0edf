// What item code takes from an item's element again and again: the numbers an item placed on a
// floor copies, its display record, its slot and the two flags that placing tests. Read in one
// go, so that placing an item costs one look-up instead of one per attribute.
#pragma once

#include <cstdint>

#include "levellib/items/ItemData.h"
#include "levellib/runtime/Object.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

struct ItemRecord {
    // Absent attributes give the defaults of the single look-ups they replace.
    explicit ItemRecord(const XMLNode& element);

    bool valid;  // the element exists
    int32_t data;
    int32_t quantity;
    bool hideQuantity;
    int32_t diamondCost;
    int32_t diamondDealable;
    int32_t coinCost;
    int32_t quantityYOff;
    bool isCoin;
    bool isTorch;
    String slot;
    Ref<const ItemData> display;
};

}  // namespace ossar
