/*
 * Sorts the item elements of the game data into candidate lists, by pool kind and level, plus one
 * list for all levels. The constructor reads an element's five chance attributes once, then admit
 * tests them for each list and appends element, ordinal and weight together, which keeps the three
 * vectors parallel and in document order. Current caches one result and rebuilds it when the
 * document differs or after Forget.
 */
#include "levellib/items/PoolCandidates.h"

#include <span>

#include "levellib/game/GameData.h"
#include "levellib/items/ChanceList.h"

namespace ossar {

namespace {
// The enumerators index both kAttributeNames and ElementChances::lists, so the orders must agree.
enum ChanceAttribute : uint8_t { kChest, kLockedChest, kShop, kLockedShop, kUrn, kChanceAttributeCount };

constexpr std::u16string_view kAttributeNames[kChanceAttributeCount] = {
    u"chestChance", u"lockedChestChance", u"shopChance", u"lockedShopChance", u"urnChance"};

// The attributes read for each pool kind, in reading order; the first positive value admits the item.
const std::vector<ChanceAttribute> kKindAttributes[kPoolKinds] = {
    {kChest}, {kLockedChest}, {kChest, kLockedChest}, {kShop}, {kLockedShop}, {kUrn}};
// Without kUrn, an item that has just an urn chance stays out of the all-level list.
const std::vector<ChanceAttribute> kAllLevelAttributes = {kChest, kLockedChest, kShop, kLockedShop};
// The position of {kChest, kLockedChest} in kKindAttributes; the two must move together.
constexpr int32_t kAnyChestKind = 2;

// Divided by 10 and rounded up, without the overflow of adding 9 first.
int32_t tenthRoundedUp(int32_t value) { return value / 10 + (value % 10 != 0 ? 1 : 0); }

int32_t weightOf(int32_t kind, int32_t level, ChanceAttribute attribute, int32_t value) {
    if (level == ChanceList::kAllLevels) return 1;
    // A locked-chest chance counts for a tenth here, rounded up so that the weight stays at least
    // 1: 25 gives 3 and 4 gives 1.
    if (kind == kAnyChestKind && attribute == kLockedChest) return tenthRoundedUp(value);
    return value;
}

struct ElementChances {
    std::vector<ChanceList> lists;

    explicit ElementChances(const XMLNode& element) {
        for (std::u16string_view name : kAttributeNames) lists.push_back(ChanceList::Of(element, name));
    }

    // Appends the element when one of the attributes admits it at this level.
    void admit(CandidateList& out, XMLNode* element, uint32_t ordinal, int32_t kind, int32_t level,
               std::span<const ChanceAttribute> attributes) const {
        for (ChanceAttribute attribute : attributes) {
            const int32_t value = lists[attribute].ForPool(level);
            if (value <= 0) continue;
            out.elements.push_back(element);
            out.ordinals.push_back(ordinal);
            out.weights.push_back(weightOf(kind, level, attribute, value));
            // Stopping at the first positive chance keeps an element from entering a list twice.
            // With a chest chance of 5 and a locked-chest chance of 50, its any-chest weight is 5.
            return;
        }
    }
};

struct Cache {
    WeakRef<XMLDoc> document;
    Ref<const PoolCandidates> candidates;
};

Cache& cache() {
    static Cache instance;
    return instance;
}
}  // namespace

PoolCandidates::PoolCandidates(XMLNode& root) {
    const auto elements = root.GetChild(u"items")->GetChildElements();
    elementCount_ = elements->size();
    for (uint32_t ordinal = 0; ordinal < elements->size(); ++ordinal) {
        XMLNode* element = (*elements)[ordinal];
        const ElementChances chances(*element);
        for (int32_t level = 0; level < kPoolLevels; ++level) {
            for (int32_t kind = 0; kind < kPoolKinds; ++kind)
                chances.admit(perLevel_[kind][level], element, ordinal, kind, level, kKindAttributes[kind]);
        }
        chances.admit(allLevels_, element, ordinal, 0, ChanceList::kAllLevels, kAllLevelAttributes);
    }
}

Ref<const PoolCandidates> PoolCandidates::Current() {
    Cache& c = cache();
    const Ref<XMLDoc>& doc = gameDataDocument();
    // An expired weak reference locks to null, so it cannot match a live document, even one
    // allocated at the old address.
    if (!c.candidates || c.document.lock() != doc) {
        c.candidates = doc ? New<PoolCandidates>(*doc) : New<PoolCandidates>(*DetachedNullNode());
        c.document = doc;
    }
    return c.candidates;
}

void PoolCandidates::Forget() { cache().candidates.reset(); }

}  // namespace ossar
