/*
 * Calls the accessors of the item code's shared state once, in a fixed order. PoolCandidates is
 * reached through Forget, which also drops any cached reading.
 */
#include "levellib/items/ItemStatics.h"

#include "levellib/items/ChestContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemNodeIndex.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/PoolCandidates.h"
#include "levellib/items/ShopItemChoice.h"

namespace ossar {

void CreateItemStatics() {
    itemImages();
    itemPools();
    PoolCandidates::Forget();
    itemNodeIndex().Forget();
    itemLists();
    shopPicks();
    chestColours();
}

}  // namespace ossar
