/*
 * Sets up the item pools for the current rules and advances the shared random state past all their
 * draws, though the drawing itself normally waits until a pool is walked. Pools share one source,
 * which is reused while it serves the same candidates and rules.
 */
#include "levellib/items/ItemPools.h"

#include "levellib/game/GameData.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// The position of a name is its pool kind, so the order must match PoolKind: shopChance gives 3,
// and an unlisted name falls to the urn pool.
constexpr std::u16string_view kChanceTypes[] = {u"chestChance", u"lockedChestChance", u"anyChest",
                                                u"shopChance", u"lockedShopChance"};

// Calls visit(pool, candidates) for every pool in generation order: per variant, levels 0 to 6
// with kinds 0 to 5 each, then the all-level pool.
template <class Visit>
void forEachPool(ItemPools& pools, const PoolCandidates& candidates, Visit visit) {
    // The order is part of the result, since each pool's first state depends on the draws of the
    // pools before it.
    for (int32_t variant = 0; variant < kPoolVariants; ++variant) {
        for (int32_t level = 0; level < kPoolLevels; ++level) {
            for (int32_t kind = 0; kind < kPoolKinds; ++kind)
                visit(pools.PerLevel(kind, variant, level), candidates.PerLevel(kind, level));
        }
        visit(pools.AllLevels(variant), candidates.AllLevels());
    }
}

// The generator state of the first draw: a pending saved seed is consumed by it.
uint32_t stateOfFirstDraw(const RandomState& random) {
    // A saved seed of -1 means none is pending.
    return static_cast<uint32_t>(random.savedRandomSeed != -1 ? random.savedRandomSeed : random.randomSeed);
}
}  // namespace

PoolKind PoolKindOfChanceType(std::u16string_view chanceType) {
    for (int32_t kind = 0; kind < kUrnPool; ++kind) {
        if (kChanceTypes[kind] == chanceType) return static_cast<PoolKind>(kind);
    }
    return kUrnPool;
}

void ItemPools::Clear() {
    for (auto& variant : perLevel_) {
        for (auto& kind : variant) {
            for (ItemPool& pool : kind) pool.clear();
        }
    }
    for (ItemPool& pool : allLevels_) pool.clear();
    // Dropping the source makes the next SourceFor build one on the current document.
    source_.reset();
}

Ref<PoolSource> ItemPools::SourceFor(Ref<const PoolCandidates> candidates, const ItemRules& rules) {
    if (!source_ || !source_->Serves(candidates.get(), rules))
        source_ = New<PoolSource>(gameDataDocument(), std::move(candidates), rules);
    return source_;
}

ItemPools& itemPools() {
    static ItemPools pools;
    return pools;
}

void GenerateItemPools() {
    ItemPools& pools = itemPools();
    const Ref<PoolSource> source = pools.SourceFor(PoolCandidates::Current(), ItemRules::OfRun());
    RandomState& random = randomState();
    // With an observer set, every draw is made at once through the shared source, which then
    // advances by itself.
    if (random.observer) {
        forEachPool(pools, source->Candidates(),
                    [&](ItemPool& pool, const CandidateList& list) { pool.DrawNow(source, list); });
        return;
    }
    const uint32_t first = stateOfFirstDraw(random);
    uint64_t draws = 0;
    forEachPool(pools, source->Candidates(), [&](ItemPool& pool, const CandidateList& list) {
        // Each candidate takes one draw, even if later rejected, so the start can be computed
        // ahead. With lists of 10 and 12 weights, the first three pools start 0, 10 and 22 draws
        // in.
        pool.StartDraw(source, list, lcgJump(first, draws));
        draws += list.weights.size();
    });
    if (draws == 0) return;  // no draw: a pending saved seed stays pending
    // Leaves the shared state as if the pools had been drawn in full, so later random numbers do
    // not depend on how far they are walked.
    random.randomSeed = static_cast<int32_t>(lcgJump(first, draws));
    random.savedRandomSeed = -1;
}

}  // namespace ossar
