// Building a floor's item pools over a 250-item game data: the library's cached candidates and
// run-sum draw, against the plain reading and quadratic walk over std::vector kept here. The
// library's pools are drawn as item choice walks them: generation alone, and generation with
// every pool then drawn to its end (the most item choice can ask).
#include <benchmark/benchmark.h>

#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ChanceList.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/PoolCandidates.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

namespace {
using namespace ossar;

// Builds a chance list of seven numbers from 0 to 8 joined by "|": entry n is the seed shifted
// right by 3n bits, modulo 9. Seed 2654435761 starts "7|3|3". The seed alone decides the text, so
// every run builds the same document.
String chanceText(uint32_t seed) {
    String text;
    for (int level = 0; level < 7; ++level) {
        if (level > 0) text += u"|";
        text += fromInt(static_cast<int64_t>((seed >> (level * 3)) % 9));
    }
    return text;
}

// Installs a generated document as the global game data. The run state is reset as well, and the
// cached candidates are dropped because they were gathered from the document being replaced.
// Callers that need run flags must set them after this call.
void useGameData(int32_t itemCount) {
    String text = u"<game><items>";
    for (int32_t i = 0; i < itemCount; ++i) {
        // The product wraps modulo 2^32, which is well defined for unsigned values, and gives
        // neighbouring items unlike chance lists.
        const uint32_t seed = static_cast<uint32_t>(i) * 2654435761u;
        // urnChance is a single number from 0 to 3, not a list, and no item gets a
        // lockedShopChance, so the pools of kind 4 ask for an attribute that no element has.
        text += u"<item_" + fromInt(i) + u" slot=\"" + (i % 5 == 0 ? u"weapon" : u"head") +
                u"\" chestChance=\"" + chanceText(seed) + u"\" lockedChestChance=\"" + chanceText(seed >> 5) +
                u"\" shopChance=\"" + chanceText(seed >> 9) + u"\" urnChance=\"" + fromInt(i % 4) + u"\"/>";
    }
    XMLError error;
    gameDataDocument() = ParseXML(text + u"</items></game>", &error, 0);
    runState() = RunState();
    PoolCandidates::Forget();
}

// The plain form: every pool reads the chance lists again and draws over a shrinking vector.
class PlainPools {
public:
    // Every build takes numbers from the one shared random sequence, so the nesting of these loops
    // decides which numbers each pool gets. samePools compares the result with the library's pools
    // from the same seed, so the order variant, level, kind has to stay.
    void generate() {
        const auto elements = gameDataDocument()->GetChild(u"items")->GetChildElements();
        for (int32_t variant = 0; variant < kPoolVariants; ++variant) {
            for (int32_t level = 0; level < kPoolLevels; ++level) {
                for (int32_t kind = 0; kind < kPoolKinds; ++kind)
                    build(*elements, kind, level, pools_[variant][kind][level]);
            }
            // Kind -1 falls to the default case of attributesOf, which lists all four chest and
            // shop attributes. This pool is drawn after all the per-level pools of its variant.
            build(*elements, -1, ChanceList::kAllLevels, allLevels_[variant]);
        }
    }
    const std::vector<XMLNode*>& perLevel(int32_t kind, int32_t variant, int32_t level) const {
        return pools_[variant][kind][level];
    }
    const std::vector<XMLNode*>& allLevels(int32_t variant) const { return allLevels_[variant]; }

private:
    // The order within a list matters: build takes the first attribute with a positive value and
    // uses its position to choose the weight.
    static std::vector<std::u16string_view> attributesOf(int32_t kind) {
        switch (kind) {
            case 0:
                return {u"chestChance"};
            case 1:
                return {u"lockedChestChance"};
            case 2:
                return {u"chestChance", u"lockedChestChance"};
            case 3:
                return {u"shopChance"};
            case 4:
                return {u"lockedShopChance"};
            case 5:
                return {u"urnChance"};
            default:
                return {u"chestChance", u"lockedChestChance", u"shopChance", u"lockedShopChance"};
        }
    }

    // Gathers each element with a positive chance, then draws them one by one without putting them
    // back, each with probability in proportion to its weight. The pool ends up holding the
    // allowed elements in the order drawn.
    void build(const XMLNode::NodeList& elements, int32_t kind, int32_t level, std::vector<XMLNode*>& pool) {
        std::vector<XMLNode*> candidates;
        std::vector<int32_t> weights;
        for (XMLNode* element : elements) {
            int32_t index = 0;
            for (std::u16string_view attribute : attributesOf(kind)) {
                const int32_t value = ChanceList::Of(*element, attribute).ForPool(level);
                if (value > 0) {
                    candidates.push_back(element);
                    // The all-levels pool weighs everything alike. In kind 2 an item found only
                    // through its locked-chest chance counts a tenth, rounded up: 8 gives 1, 10
                    // gives 1 and 25 gives 3, so a positive chance never falls to weight zero.
                    weights.push_back(level == ChanceList::kAllLevels ? 1
                                      : kind == 2 && index == 1       ? value / 10 + (value % 10 != 0)
                                                                      : value);
                    // An element enters a pool at most once, even when several of its attributes
                    // are positive.
                    break;
                }
                ++index;
            }
        }
        pool.clear();
        while (!candidates.empty()) {
            uint32_t sum = 0;
            for (int32_t w : weights) sum += static_cast<uint32_t>(w);
            // Only positive weights were gathered, so sum is at least 1 here and sum - 1 cannot
            // wrap.
            int32_t r = RandomIntInRange(0, static_cast<int32_t>(sum - 1u));
            size_t pick = 0;
            // Finds the weight whose span holds r. With weights 3, 1, 4 and r = 3, the first is
            // passed over, r becomes 0, and the second is picked.
            for (size_t k = 0; k < weights.size(); ++k) {
                if (r < weights[k]) {
                    pick = k;
                    break;
                }
                r -= weights[k];
            }
            // The test comes after the draw, so a refused item still uses up a random number and
            // its share of the sum. Filtering beforehand would change every later draw.
            if (Item::IsItemAllowed(*candidates[pick])) pool.push_back(candidates[pick]);
            // Both vectors lose the same index to stay parallel, and erase keeps the rest in
            // order; swapping in the last element would make the same numbers pick other items.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
            weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }

    std::vector<XMLNode*> pools_[kPoolVariants][kPoolKinds][kPoolLevels];
    std::vector<XMLNode*> allLevels_[kPoolVariants];
};

// Compares element pointers position by position, so the draw order has to agree as well as the
// contents. Both sides must have been generated from the same document.
bool samePools(const PlainPools& plain) {
    for (int32_t variant = 0; variant < kPoolVariants; ++variant) {
        for (int32_t level = 0; level < kPoolLevels; ++level) {
            for (int32_t kind = 0; kind < kPoolKinds; ++kind) {
                if (plain.perLevel(kind, variant, level) !=
                    itemPools().PerLevel(kind, variant, level).Elements())
                    return false;
            }
        }
        if (plain.allLevels(variant) != itemPools().AllLevels(variant).Elements()) return false;
    }
    return true;
}

void BM_GenerateItemPools(benchmark::State& state) {
    useGameData(static_cast<int32_t>(state.range(0)));
    runState().runFlags = 0x02;
    PlainPools plain;
    // Both forms start from the same seed, so equal pools show that they use the random sequence
    // alike. This check runs once, outside the timed loop.
    SeedRandom(99);
    plain.generate();
    SeedRandom(99);
    GenerateItemPools();
    if (!samePools(plain)) state.SkipWithError("the two forms disagree");
    for (auto _ : state) {
        // Seeding again makes each iteration repeat the same draws, so timings do not vary with
        // the luck of the sequence.
        SeedRandom(1234);
        GenerateItemPools();
    }
}
BENCHMARK(BM_GenerateItemPools)->Arg(250)->Unit(benchmark::kMicrosecond);

void drawEveryPool() {
    for (int32_t variant = 0; variant < kPoolVariants; ++variant) {
        for (int32_t level = 0; level < kPoolLevels; ++level) {
            for (int32_t kind = 0; kind < kPoolKinds; ++kind)
                benchmark::DoNotOptimize(itemPools().PerLevel(kind, variant, level).Elements().data());
        }
        benchmark::DoNotOptimize(itemPools().AllLevels(variant).Elements().data());
    }
}

void BM_GenerateAndDrawEveryItemPool(benchmark::State& state) {
    useGameData(static_cast<int32_t>(state.range(0)));
    runState().runFlags = 0x02;
    for (auto _ : state) {
        SeedRandom(1234);
        GenerateItemPools();
        drawEveryPool();
    }
}
BENCHMARK(BM_GenerateAndDrawEveryItemPool)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_GenerateItemPoolsAfterReparse(benchmark::State& state) {
    useGameData(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        // Dropping the candidates each time puts the reading of the chance lists into the measured
        // time; the document itself is not parsed again.
        PoolCandidates::Forget();
        SeedRandom(1234);
        GenerateItemPools();
        drawEveryPool();
    }
}
BENCHMARK(BM_GenerateItemPoolsAfterReparse)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_GenerateItemPoolsPlainWalk(benchmark::State& state) {
    useGameData(static_cast<int32_t>(state.range(0)));
    runState().runFlags = 0x02;
    // Kept outside the loop so that the pool vectors reuse their capacity after the first
    // iteration.
    PlainPools plain;
    for (auto _ : state) {
        SeedRandom(1234);
        plain.generate();
    }
}
BENCHMARK(BM_GenerateItemPoolsPlainWalk)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
