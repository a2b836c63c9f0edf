// The item pools of a floor: for each of two variants, six kinds of per-level pool (levels 0 to
// 6) and one all-level pool, each an ordered list of item elements. GenerateItemPools puts them
// in weighted random order at the start of every floor; item choice walks them from the front.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "levellib/items/ItemPool.h"
#include "levellib/items/PoolCandidates.h"

namespace ossar {

enum PoolKind : int32_t { kChestPool, kLockedChestPool, kAnyChestPool, kShopPool, kLockedShopPool, kUrnPool };

// The pool kind a chance type names, compared exactly; any other text names the urn pools.
PoolKind PoolKindOfChanceType(std::u16string_view chanceType);

class ItemPools {
public:
    ItemPool& PerLevel(int32_t kind, int32_t variant, int32_t level) {
        return perLevel_[variant][kind][level];
    }
    ItemPool& AllLevels(int32_t variant) { return allLevels_[variant]; }
    // Every pool empty.
    void Clear();
    // The source of the current game data and run rules: the last one while it still serves.
    Ref<PoolSource> SourceFor(Ref<const PoolCandidates> candidates, const ItemRules& rules);

private:
    std::array<std::array<std::array<ItemPool, kPoolLevels>, kPoolKinds>, kPoolVariants> perLevel_;
    std::array<ItemPool, kPoolVariants> allLevels_;
    Ref<PoolSource> source_;
};

ItemPools& itemPools();

// Rebuilds all 86 pools from the current game data and run rules: one RandomIntInRange per
// candidate of each pool, in pool order, drawn before the run's item rules filter it. The shared
// random source is left where those draws leave it; the pools draw their own copies as item
// choice walks them. With a draw observer installed every pool is drawn at once, so the observer
// sees each draw where it is made.
void GenerateItemPools();

}  // namespace ossar
