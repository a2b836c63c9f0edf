/*
 * Reads an item element once into a flat record: numbers, flags and slot come straight from the
 * attributes, and a fresh ItemData then loads the same element for display.
 */
#include "levellib/items/ItemRecord.h"

#include "levellib/items/Item.h"

namespace ossar {

ItemRecord::ItemRecord(const XMLNode& element)
    : valid(element.IsValid()),
      data(element.GetAttributeInt(u"data", 0)),
      quantity(element.GetAttributeInt(u"quantity", 1)),
      hideQuantity(element.GetAttributeBool(u"hideQuantity", false)),
      diamondCost(element.GetAttributeInt(u"diamondCost", 0)),
      diamondDealable(element.GetAttributeInt(u"diamondDealable", 1)),
      coinCost(element.GetAttributeInt(u"coinCost", 0)),
      quantityYOff(element.GetAttributeInt(u"quantityYOff", 0)),
      isCoin(element.GetAttributeBool(u"isCoin", false)),
      isTorch(element.GetAttributeBool(u"isTorch", false)),
      slot(Item::GetSlot(element)) {
    // Filled through a non-const reference first, because display gives const access once the data
    // is moved into it.
    auto read = New<ItemData>();
    read->Load(element);
    display = std::move(read);
}

}  // namespace ossar
