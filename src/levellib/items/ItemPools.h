// The item pools of a floor: for each of two variants, six kinds of per-level pool (levels 0 to
// 6) and one all-level pool, each an ordered list of item elements. GenerateItemPools puts them
// in weighted random order at the start of every floor; item choice walks them from the front.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/items/PoolCandidates.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

enum PoolKind : int32_t { kChestPool, kLockedChestPool, kAnyChestPool, kShopPool, kLockedShopPool, kUrnPool };

// The pool kind a chance type names, compared exactly; any other text names the urn pools.
PoolKind PoolKindOfChanceType(std::u16string_view chanceType);

using ItemPool = std::vector<XMLNode*>;

class ItemPools {
public:
    ItemPool& PerLevel(int32_t kind, int32_t variant, int32_t level) {
        return perLevel_[variant][kind][level];
    }
    ItemPool& AllLevels(int32_t variant) { return allLevels_[variant]; }
    // Every pool empty.
    void Clear();
    // Keeps the elements of the pools alive until they are rebuilt.
    void HoldDocument(Ref<XMLDoc> document) { document_ = std::move(document); }

private:
    std::array<std::array<std::array<ItemPool, kPoolLevels>, kPoolKinds>, kPoolVariants> perLevel_;
    std::array<ItemPool, kPoolVariants> allLevels_;
    Ref<XMLDoc> document_;
};

ItemPools& itemPools();

// Rebuilds all 86 pools from the current game data: one RandomIntInRange per candidate of each
// pool, drawn before the run's item rules filter it.
void GenerateItemPools();

}  // namespace ossar
