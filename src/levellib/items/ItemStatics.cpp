#include "levellib/items/ItemStatics.h"

#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/PoolCandidates.h"

namespace ossar {

void CreateItemStatics() {
    itemImages();
    itemPools();
    PoolCandidates::Forget();
}

}  // namespace ossar
