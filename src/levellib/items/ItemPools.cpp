#include "levellib/items/ItemPools.h"

#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/WeightedDraw.h"

namespace ossar {

namespace {
constexpr std::u16string_view kChanceTypes[] = {u"chestChance", u"lockedChestChance", u"anyChest",
                                                u"shopChance", u"lockedShopChance"};

// Whether the run allows an element, asked once per element and pool generation: the run state
// does not change while the pools are built.
class AllowedElements {
public:
    explicit AllowedElements(size_t count) : answers_(count, kUnknown) {}
    bool allowed(const XMLNode& element, uint32_t ordinal) {
        if (answers_[ordinal] == kUnknown) answers_[ordinal] = Item::IsItemAllowed(element) ? kYes : kNo;
        return answers_[ordinal] == kYes;
    }

private:
    enum Answer : uint8_t { kUnknown, kYes, kNo };
    std::vector<Answer> answers_;
};

class PoolBuilder {
public:
    explicit PoolBuilder(size_t elementCount) : allowed_(elementCount) {}

    // Draws the order of the candidates, then keeps the allowed ones: a rejected item has
    // still used its draw.
    void build(ItemPool& pool, const CandidateList& candidates) {
        pool.clear();
        order_.clear();
        draw_.Order(candidates.weights, order_);
        for (uint32_t index : order_) {
            XMLNode* element = candidates.elements[index];
            if (allowed_.allowed(*element, candidates.ordinals[index])) pool.push_back(element);
        }
    }

private:
    AllowedElements allowed_;
    WeightedDraw draw_;
    std::vector<uint32_t> order_;
};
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
    document_.reset();
}

ItemPools& itemPools() {
    static ItemPools pools;
    return pools;
}

void GenerateItemPools() {
    const PoolCandidates& candidates = PoolCandidates::Current();
    ItemPools& pools = itemPools();
    pools.HoldDocument(gameDataDocument());
    PoolBuilder builder(candidates.ElementCount());
    for (int32_t variant = 0; variant < kPoolVariants; ++variant) {
        for (int32_t level = 0; level < kPoolLevels; ++level) {
            for (int32_t kind = 0; kind < kPoolKinds; ++kind)
                builder.build(pools.PerLevel(kind, variant, level), candidates.PerLevel(kind, level));
        }
        builder.build(pools.AllLevels(variant), candidates.AllLevels());
    }
}

}  // namespace ossar
