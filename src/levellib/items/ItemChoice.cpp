/*
 * Picks the pool for a level, chance type and variant, then walks it from the front until an item
 * fits. The GetRandomItem methods wrap their conditions in a StandardItemPredicate and end in the
 * same walk as the predicate versions. Run counts in the run state are shared by all of them, so
 * each choice affects later ones.
 */
#include "levellib/items/ItemChoice.h"

#include <algorithm>

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/StandardItemPredicate.h"

namespace ossar {

namespace {
constexpr int32_t kPasses = 9;

// The all-level test comes before the lowering, so level 1 at depth 1 uses per-level pool 0, not
// the all-level pool. Level 9 at depth 2 is capped to 6.
ItemPool& poolOf(int32_t level, std::u16string_view chanceType, bool variant) {
    ItemPools& pools = itemPools();
    if (level < 1) return pools.AllLevels(variant);
    if (runState().currentDepth < 2) level -= 1;
    return pools.PerLevel(PoolKindOfChanceType(chanceType), variant, std::min(level, kPoolLevels - 1));
}

// An item handed out twice is skipped in passes 1 and 2 and can return in pass 3; one with a count
// of 9 is not chosen again. The fallback raises no count.
String chooseFrom(ItemPool& pool, const IItemPredicate& predicate) {
    for (int32_t pass = 1; pass <= kPasses; ++pass) {
        for (size_t position = 0; XMLNode* element = pool.At(position); ++position) {
            if (!predicate.Test(*element) || Item::HasRunCountAtLeast(element->GetName(), pass)) continue;
            Item::IncrementRunCount(element->GetName());
            return element->GetName();
        }
    }
    return String(Item::kHoardGold);
}
}  // namespace

String GetRandomItemInClassByPredicate(const IItemPredicate& predicate, int32_t level,
                                       std::u16string_view chanceType, bool variant) {
    return chooseFrom(poolOf(level, chanceType, variant), predicate);
}

String GetRandomItemByPredicate(const IItemPredicate& predicate) {
    return chooseFrom(itemPools().AllLevels(1), predicate);
}

bool Item::HasRunCountAtLeast(std::u16string_view name, int32_t n) {
    const auto& counts = runState().itemRunCounts;
    const auto it = counts.find(name);
    return it != counts.end() && it->second >= n;
}

void Item::IncrementRunCount(std::u16string_view name) {
    auto& counts = runState().itemRunCounts;
    // One search serves both cases: it finds the entry or gives the place to insert it.
    const auto it = counts.lower_bound(name);
    if (it == counts.end() || it->first != name) {
        counts.emplace_hint(it, String(name), 1);
        return;
    }
    // Adding as unsigned avoids undefined signed overflow at the largest count.
    it->second = static_cast<int32_t>(static_cast<uint32_t>(it->second) + 1u);
}

String Item::GetRandomItem(std::u16string_view requiredFlag, int32_t level, std::u16string_view chanceType,
                           int32_t category, bool /*spawnFlag*/, std::u16string_view slot, bool variant) {
    const StandardItemPredicate predicate(requiredFlag, category, slot);
    return GetRandomItemInClassByPredicate(predicate, level, chanceType, variant);
}

String Item::GetRandomItemInClass(std::u16string_view requiredFlag, int32_t level,
                                  std::u16string_view chanceType, bool spawnFlag, std::u16string_view slot,
                                  bool variant) {
    return GetRandomItem(requiredFlag, level, chanceType, 0, spawnFlag, slot, variant);
}

}  // namespace ossar
