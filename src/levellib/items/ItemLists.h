// The level's lists of items, sale items, bombs, chests and sale chests, in creation order.
#pragma once

#include "levellib/enemies/ObjectList.h"

namespace ossar {

class Item;
class Entity;
class SaleItem;
class Chest;

struct ItemLists {
    ObjectList<Item> levelItems;
    ObjectList<SaleItem> saleItems;
    ObjectList<Item> bombs;
    ObjectList<Chest> chests;
    ObjectList<Chest> saleChests;
};

ItemLists& itemLists();
void ResetItemLists();

}  // namespace ossar
