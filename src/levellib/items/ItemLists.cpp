/*
 * Holds the one set of level item lists, built on first use, and empties all five in place, so
 * references to it stay valid.
 */
#include "levellib/items/ItemLists.h"

#include "levellib/enemies/Entity.h"
#include "levellib/items/Chest.h"
#include "levellib/items/SaleItem.h"

namespace ossar {

ItemLists& itemLists() {
    static ItemLists lists;
    return lists;
}

void ResetItemLists() {
    ItemLists& lists = itemLists();
    lists.levelItems.Clear();
    lists.saleItems.Clear();
    lists.bombs.Clear();
    lists.chests.Clear();
    lists.saleChests.Clear();
}

}  // namespace ossar
