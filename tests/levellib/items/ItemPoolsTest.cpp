/*
 * Checks that item pools come out in the order a plain weighted walk gives, with the same random
 * draws. The first tests use chance texts and bare weight lists. The later ones load a small game
 * data, call GenerateItemPools under a fixed random state and compare the pools' names with
 * expected lists or with a second generation. The outcome depends on the random seed and the saved
 * seed together, so both sides of a comparison must start from the same pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <random>

#include "levellib/game/GameData.h"
#include "levellib/items/ChanceList.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/WeightedDraw.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

// The plain walk over a shrinking vector, as the game draws a pool.
std::vector<uint32_t> walkOrder(const std::vector<int32_t>& weights) {
    std::vector<uint32_t> remaining(weights.size());
    std::iota(remaining.begin(), remaining.end(), 0u);
    std::vector<uint32_t> order;
    while (!remaining.empty()) {
        // Summed unsigned, so that large weights wrap at 2^32 instead of overflowing a signed
        // value. The upper bound below can then be negative: a sum of 0 gives the range 0 to -1.
        uint32_t sum = 0;
        for (uint32_t i : remaining) sum += static_cast<uint32_t>(weights[i]);
        int32_t r = RandomIntInRange(0, static_cast<int32_t>(sum - 1u));
        // With weights 1, 2, 3 and r = 2, the first step leaves r = 1, which is below 2, so index
        // 1 is picked. The first candidate stands if no weight covers r.
        size_t pick = 0;
        for (size_t k = 0; k < remaining.size(); ++k) {
            if (r < weights[remaining[k]]) {
                pick = k;
                break;
            }
            r = static_cast<int32_t>(static_cast<uint32_t>(r) - static_cast<uint32_t>(weights[remaining[k]]));
        }
        order.push_back(remaining[pick]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return order;
}

std::vector<uint32_t> drawOrder(const std::vector<int32_t>& weights) {
    std::vector<uint32_t> order;
    WeightedDraw().Order(weights, order);
    return order;
}

std::vector<String> names(const std::vector<XMLNode*>& elements) {
    std::vector<String> out;
    for (const XMLNode* element : elements) out.push_back(element->GetName());
    return out;
}
std::vector<String> names(ItemPool& pool) { return names(pool.Elements()); }

// A level past the last piece takes the last one: 0|0|5 gives 5 from level 2 on. A piece is read
// as a leading number, so 12abc is 12 and x is 0, and 99999999999 is held at INT32_MAX.
TEST(ChanceListTest, Pieces) {
    struct Case {
        const char16_t* text;
        std::vector<int32_t> atLevels;  // levels 0 to 7 as read for a pool
    };
    const Case cases[] = {
        {u"0|0|5", {0, 0, 5, 5, 5, 5, 5, 5}},
        {u"5|", {5, 0, 0, 0, 0, 0, 0, 5}},
        {u"-3", {-3, -3, -3, -3, -3, -3, -3, -3}},
        {u" 12", {12, 12, 12, 12, 12, 12, 12, 12}},
        {u"12abc|x", {12, 0, 0, 0, 0, 0, 0, 12}},
        {u"abc", {0, 0, 0, 0, 0, 0, 0, 0}},
        {u"", {0, 0, 0, 0, 0, 0, 0, 0}},
        {u"1|2|3|4|5|6|7|0", {1, 2, 3, 4, 5, 6, 7, 1}},
        {u"1|2|3|4|5|6|7|-1", {1, 2, 3, 4, 5, 6, 7, -1}},
        {u"99999999999|+4", {2147483647, 4, 4, 4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        const ChanceList list(c.text);
        // Level 7 has a rule of its own: when its reading is 0, the first piece is used. So 5|
        // gives 5 there and 1|2|3|4|5|6|7|0 gives 1, while a last piece of -1 is not 0 and stays.
        for (int32_t level = 0; level <= ChanceList::kAllLevels; ++level)
            EXPECT_EQ(list.ForPool(level), c.atLevels[level]) << toUtf8(c.text) << " level " << level;
    }
    EXPECT_EQ(ChanceList(u"0|0|5").At(7), 5);
    EXPECT_EQ(ChanceList(u"5|").At(7), 0) << "only the pool reading goes back to the first piece";
}

// The weights sum to 6, so r runs from 0 to 5: 0 picks the first candidate, 1 and 2 the second, 3
// to 5 the third.
TEST(WeightedDrawTest, ThreeCandidatesTakeTheirShareOfR) {
    for (int32_t seed = 0; seed < 64; ++seed) {
        RandomStateGuard state(seed * 7919, -1);
        DrawRecorder recorder;
        const auto order = drawOrder({1, 2, 3});
        // Even the last candidate, with nothing left to choose from, costs a draw; without it the
        // random sequence would shift for whatever is drawn next.
        ASSERT_EQ(recorder.draws().size(), 3u);
        const Draw first = recorder.draws()[0];
        EXPECT_EQ(first.hi, 5);
        const uint32_t expected = first.result == 0 ? 0 : first.result <= 2 ? 1 : 2;
        EXPECT_EQ(order[0], expected) << "r = " << first.result;
        const int32_t weights[] = {1, 2, 3};
        EXPECT_EQ(recorder.draws()[1].hi, 6 - weights[order[0]] - 1) << "the sum of the two that remain";
        EXPECT_EQ(recorder.draws()[2].hi, weights[order[2]] - 1);
    }
}

TEST(WeightedDrawTest, RunSumsAndWalkAgreeOnRandomWeights) {
    std::mt19937 generator(20261216);
    // Short pools, then pools around and past the runs of 8 and 64 the sums are kept for.
    const int32_t longCounts[] = {7, 8, 9, 63, 64, 65, 127, 128, 129, 300, 577};
    // The 300 short rounds are followed by three for each long count. Since 300 divides by 3,
    // those three meet each of the weight limits below once.
    for (int round = 0; round < 300 + 3 * static_cast<int>(std::size(longCounts)); ++round) {
        const int32_t count = round < 300 ? std::uniform_int_distribution<int32_t>(0, 60)(generator)
                                          : longCounts[(round - 300) / 3];
        const int32_t maxWeight = round % 3 == 0 ? INT32_MAX : round % 3 == 1 ? 100000000 : 50;
        std::vector<int32_t> weights(count);
        for (int32_t& w : weights) w = std::uniform_int_distribution<int32_t>(1, maxWeight)(generator);
        const int32_t seed = static_cast<int32_t>(generator());

        RandomStateGuard state(seed, -1);
        const auto expected = walkOrder(weights);
        // Copied before the reset, because the end seed shows whether both sides used the random
        // state alike; equal orders alone would not.
        const RandomState after = randomState();
        randomState().randomSeed = seed;
        randomState().savedRandomSeed = -1;
        EXPECT_EQ(drawOrder(weights), expected) << "round " << round;
        EXPECT_EQ(randomState().randomSeed, after.randomSeed);
    }
}

TEST(WeightedDrawTest, WrappedSumsFollowTheRangeRule) {
    // In the last case the true sum is 5 * 2^30, which wraps to 2^30. An r below that is under the
    // first weight, so index 0 goes first. The four that remain sum to 2^32, which wraps to 0, and
    // the range ends at -1.
    const std::vector<std::vector<int32_t>> cases = {
        {INT32_MAX, INT32_MAX, 2},              // sums to 2^32: S - 1 is -1
        {INT32_MAX, 1},                         // sums to 2^31: S - 1 is INT32_MAX
        {5, INT32_MAX, INT32_MAX, 7, 1 << 30},  // wraps to a small positive sum
        {1 << 30, 1 << 30, 1 << 30, 1 << 30, 1 << 30},
    };
    for (const auto& weights : cases) {
        for (int32_t seed : {0, 1, 99, -5, 123456789}) {
            RandomStateGuard state(seed, -1);
            const auto expected = walkOrder(weights);
            randomState().randomSeed = seed;
            EXPECT_EQ(drawOrder(weights), expected) << "seed " << seed;
        }
    }
}

// The items differ in how they get into a pool or stay out: a has a chest chance from level 2 on,
// d has one at level 0 but not at levels 1 to 6, e has a negative one, and the texts of f read as
// 12 and 0.
class ItemPoolsTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(
            u"<a chestChance=\"0|0|5\"/><b lockedChestChance=\"25\"/>"
            u"<c chestChance=\"1\" lockedChestChance=\"25\" shopChance=\" 12\" slot=\"weapon\"/>"
            u"<d chestChance=\"5|\"/><e chestChance=\"-3\"/><f urnChance=\"12abc\" "
            u"lockedShopChance=\"abc\"/>");
    }

    struct Expected {
        std::vector<String> names;
        std::vector<int32_t> weights;
    };
    static void expectCandidates(const CandidateList& list, const Expected& expected,
                                 const std::string& where) {
        EXPECT_EQ(names(list.elements), expected.names) << where;
        EXPECT_EQ(list.weights, expected.weights) << where;
    }

    // Names of each pool in drawn order. The variant is the outer loop, so variant 0 fills the
    // first half, and a variant's all-level pool follows its per-level ones.
    struct Snapshot {
        std::vector<std::vector<String>> pools;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot() {
        Snapshot s;
        for (int32_t variant = 0; variant < kPoolVariants; ++variant) {
            for (int32_t level = 0; level < kPoolLevels; ++level) {
                for (int32_t kind = 0; kind < kPoolKinds; ++kind)
                    s.pools.push_back(names(itemPools().PerLevel(kind, variant, level)));
            }
            s.pools.push_back(names(itemPools().AllLevels(variant)));
        }
        return s;
    }
};

TEST_F(ItemPoolsTest, CandidatesAndWeights) {
    const PoolCandidates& candidates = *PoolCandidates::Current();
    // Rows follow the pool kinds from chest to urn. In the any-chest row b, with just a locked
    // chest chance of 25, weighs 3, while c has the same 25 and keeps its chest chance of 1. The
    // locked shop row has no names because abc reads as 0.
    const Expected level0[kPoolKinds] = {{{u"c", u"d"}, {1, 5}},
                                         {{u"b", u"c"}, {25, 25}},
                                         {{u"b", u"c", u"d"}, {3, 1, 5}},
                                         {{u"c"}, {12}},
                                         {{}, {}},
                                         {{u"f"}, {12}}};
    const Expected level1[kPoolKinds] = {
        {{u"c"}, {1}}, {{u"b", u"c"}, {25, 25}}, {{u"b", u"c"}, {3, 1}}, {{u"c"}, {12}}, {{}, {}},
        {{u"f"}, {12}}};
    const Expected deeper[kPoolKinds] = {{{u"a", u"c"}, {5, 1}},
                                         {{u"b", u"c"}, {25, 25}},
                                         {{u"a", u"b", u"c"}, {5, 3, 1}},
                                         {{u"c"}, {12}},
                                         {{}, {}},
                                         {{u"f"}, {12}}};
    for (int32_t kind = 0; kind < kPoolKinds; ++kind) {
        const std::string where = "kind " + std::to_string(kind);
        expectCandidates(candidates.PerLevel(kind, 0), level0[kind], where + " level 0");
        expectCandidates(candidates.PerLevel(kind, 1), level1[kind], where + " level 1");
        for (int32_t level = 2; level < kPoolLevels; ++level)
            expectCandidates(candidates.PerLevel(kind, level), deeper[kind],
                             where + " level " + std::to_string(level));
    }
    // The weights are 1 here whatever the chance. d belongs although its last piece is empty,
    // while e with a negative chance and f with an urn chance alone stay out.
    expectCandidates(candidates.AllLevels(), {{u"a", u"b", u"c", u"d"}, {1, 1, 1, 1}}, "all levels");
}

TEST_F(ItemPoolsTest, OneDrawPerCandidateInPoolOrder) {
    RandomStateGuard state(4242, -1);
    DrawRecorder recorder;
    GenerateItemPools();
    // Candidate counts and weight sums of each pool in build order: kinds 0 to 5 of levels 0 to
    // 6, then the all-level pool; the same for variant 1.
    std::vector<std::pair<size_t, int32_t>> pools;
    const std::pair<size_t, int32_t> level0[] = {{2, 6}, {2, 50}, {3, 9}, {1, 12}, {0, 0}, {1, 12}};
    const std::pair<size_t, int32_t> level1[] = {{1, 1}, {2, 50}, {2, 4}, {1, 12}, {0, 0}, {1, 12}};
    const std::pair<size_t, int32_t> deeper[] = {{2, 6}, {2, 50}, {3, 9}, {1, 12}, {0, 0}, {1, 12}};
    for (int variant = 0; variant < 2; ++variant) {
        pools.insert(pools.end(), std::begin(level0), std::end(level0));
        pools.insert(pools.end(), std::begin(level1), std::end(level1));
        for (int level = 2; level < 7; ++level)
            pools.insert(pools.end(), std::begin(deeper), std::end(deeper));
        pools.emplace_back(4, 4);
    }
    // Only a pool's first range is known beforehand, as later ones depend on what was taken.
    // Stepping by the count reaches the next pool's first draw. Each variant has 9 + 7 + 5 * 9 + 4
    // = 65 draws, so the walk ends at 130.
    size_t at = 0;
    for (auto [count, sum] : pools) {
        if (count == 0) continue;
        ASSERT_LT(at, recorder.draws().size());
        EXPECT_EQ(recorder.draws()[at].lo, 0);
        EXPECT_EQ(recorder.draws()[at].hi, sum - 1) << "first draw of a pool at draw " << at;
        at += count;
    }
    EXPECT_EQ(at, recorder.draws().size());
    for (const Draw& draw : recorder.draws()) EXPECT_EQ(draw.kind, DrawObserver::Kind::Consuming);
}

TEST_F(ItemPoolsTest, SameStateSamePoolsAndVariantsShareCandidates) {
    RandomStateGuard state(77, -1);
    GenerateItemPools();
    const Snapshot first = snapshot();
    randomState().randomSeed = 77;
    randomState().savedRandomSeed = -1;
    GenerateItemPools();
    EXPECT_EQ(snapshot(), first);

    const size_t perVariant = first.pools.size() / 2;
    bool someOrderDiffers = false;
    for (size_t i = 0; i < perVariant; ++i) {
        auto a = first.pools[i], b = first.pools[i + perVariant];
        // Compared before sorting and gathered over the pools, because a short pool can come out
        // alike in both variants by chance.
        someOrderDiffers |= a != b;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "pool " << i;
    }
    EXPECT_TRUE(someOrderDiffers);
}

// Seed 77 with 5 saved must act like seed 5 with nothing saved, for which -1 stands.
TEST_F(ItemPoolsTest, APendingSavedSeedIsConsumedFirst) {
    RandomStateGuard state(77, 5);
    GenerateItemPools();
    const Snapshot withSaved = snapshot();
    randomState().randomSeed = 5;
    randomState().savedRandomSeed = -1;
    GenerateItemPools();
    EXPECT_EQ(snapshot(), withSaved);
}

// A rejected item is dropped after its draw, not left out of the candidates. Leaving it out would
// change the weight sums and with them the ranges of the draws.
TEST_F(ItemPoolsTest, RejectedItemsKeepTheirDraws) {
    RandomStateGuard state(31337, -1);
    DrawRecorder recorder;
    GenerateItemPools();
    const Snapshot all = snapshot();
    const auto draws = recorder.draws();

    recorder.clear();
    randomState().randomSeed = 31337;
    run().runFlags = 0x02;  // no weapons: c is drawn and dropped
    GenerateItemPools();
    EXPECT_EQ(recorder.draws(), draws);
    Snapshot expected = all;
    for (auto& pool : expected.pools) std::erase(pool, u"c");
    EXPECT_EQ(snapshot(), expected);
}

TEST_F(ItemPoolsTest, NoItemsElementMeansEmptyPoolsAndNoDraws) {
    useGameData(u"<game><things><a chestChance=\"3\"/></things></game>");
    // A leftover entry, so that the empty pools below show that generation clears what was there.
    itemPools().PerLevel(0, 0, 0).push_back(&item(u"a"));
    DrawRecorder recorder;
    GenerateItemPools();
    EXPECT_TRUE(recorder.draws().empty());
    for (const auto& pool : snapshot().pools) EXPECT_TRUE(pool.empty());
    gameDataDocument().reset();
    GenerateItemPools();
    EXPECT_TRUE(recorder.draws().empty());
}

// Nothing calls PoolCandidates::Forget in between, so generation itself has to notice the new
// document. A chance of 4 without further pieces holds at each level, hence z at level 3.
TEST_F(ItemPoolsTest, ANewDocumentIsReadAgain) {
    GenerateItemPools();
    useItems(u"<z urnChance=\"4\"/>");
    GenerateItemPools();
    EXPECT_EQ(names(itemPools().PerLevel(kUrnPool, 0, 3)), std::vector<String>{u"z"});
    EXPECT_TRUE(itemPools().PerLevel(kChestPool, 0, 3).empty());
}

// Pools drawn as item choice walks them against pools drawn at generation (a draw observer makes
// generation draw every pool at once), over a game data of many items and weights.
class LazyItemPoolsTest : public ItemPoolsTest {
protected:
    // Every third item is a weapon, so that the run rule against weapons has something to reject.
    // The fixed generator seed gives each test the same document. No item has a locked shop
    // chance, so those pools stay empty.
    void SetUp() override {
        ItemPoolsTest::SetUp();
        std::mt19937 generator(5959);
        String text;
        for (int32_t i = 0; i < 120; ++i) {
            text += u"<item_" + fromInt(i) + (i % 3 == 0 ? u" slot=\"weapon\"" : u"");
            for (const char16_t* attribute :
                 {u"chestChance", u"lockedChestChance", u"shopChance", u"urnChance"})
                text += String(u" ") + attribute + u"=\"" + chances(generator) + u"\"";
            text += u"/>";
        }
        useItems(text);
    }

    // Writes one piece per level. Values from -2 to 0 give the item no place at that level. The
    // generator comes by reference, so successive attributes get different chances.
    static String chances(std::mt19937& generator) {
        String text;
        for (int level = 0; level < kPoolLevels; ++level) {
            if (level > 0) text += u"|";
            text += fromInt(std::uniform_int_distribution<int32_t>(-2, 30)(generator));
        }
        return text;
    }

    struct Generated {
        Snapshot pools;
        RandomState after;
        std::vector<String> choices;
    };
    // Generates from (seed, saved), makes the choices, then reads every pool.
    // Each time over a fresh reading of the candidates, so that every element's rule is asked anew.
    static Generated generate(int32_t seed, int32_t saved, bool observed, uint32_t choiceSeed) {
        PoolCandidates::Forget();
        RandomStateGuard state(seed, saved);
        run().itemRunCounts.clear();
        Generated out;
        {
            // Ends with this block, so the choices run without this recorder in both modes, which
            // differ just in whether the pools were already drawn.
            std::optional<DrawRecorder> recorder;
            if (observed) recorder.emplace();
            GenerateItemPools();
            // Taken before the choices: generation must leave the seeds as if the draws had been
            // made, even when they are put off.
            out.after = randomState();
        }
        std::mt19937 walk(choiceSeed);
        const char16_t* chanceTypes[] = {u"chestChance", u"lockedChestChance", u"anyChest",
                                         u"shopChance",  u"lockedShopChance",  u"urnChance"};
        for (int i = 0; i < 12; ++i) {
            const int32_t level = std::uniform_int_distribution<int32_t>(0, 7)(walk);
            out.choices.push_back(
                Item::GetRandomItemInClass(u"", level, chanceTypes[walk() % 6], false, u"", walk() % 2 == 0));
        }
        // Read after the choices, since a pool walked in part must still finish in the order it
        // would have had.
        out.pools = snapshot();
        return out;
    }
    static void expectSame(const Generated& walked, const Generated& atOnce, const std::string& where) {
        EXPECT_EQ(walked.after.randomSeed, atOnce.after.randomSeed) << where;
        EXPECT_EQ(walked.after.savedRandomSeed, atOnce.after.savedRandomSeed) << where;
        EXPECT_EQ(walked.choices, atOnce.choices) << where;
        EXPECT_TRUE(walked.pools == atOnce.pools) << where;
    }
};

TEST_F(LazyItemPoolsTest, PoolsDrawnAsWalkedEqualPoolsDrawnAtOnce) {
    std::mt19937 generator(2026);
    const int32_t runFlags[] = {0, 0x02, 0x0800 | 0x0004};
    for (int round = 0; round < 30; ++round) {
        const auto seed = static_cast<int32_t>(generator());
        const int32_t saved = round % 3 == 0 ? static_cast<int32_t>(generator()) : -1;
        const uint32_t choiceSeed = generator();
        run().runFlags = runFlags[round % 3];
        const std::string where = "round " + std::to_string(round);
        const Generated atOnce = generate(seed, saved, true, choiceSeed);
        expectSame(generate(seed, saved, false, choiceSeed), atOnce, where);
    }
}

// a has no chance and b reads 0, so no pool has a candidate. No draw is made, and the saved 5
// stays pending instead of replacing 77.
TEST_F(LazyItemPoolsTest, ARunWithoutCandidatesKeepsItsPendingSavedSeed) {
    useItems(u"<a/><b chestChance=\"0\"/>");
    for (bool observed : {true, false}) {
        const Generated generated = generate(77, 5, observed, 1);
        EXPECT_EQ(generated.after.randomSeed, 77) << observed;
        EXPECT_EQ(generated.after.savedRandomSeed, 5) << observed;
    }
}

TEST_F(LazyItemPoolsTest, TheRunRulesAreThoseOfGeneration) {
    for (int32_t flags : {0, 0x02}) {
        run().runFlags = flags;
        const Generated atOnce = generate(31337, -1, true, 8);
        run().runFlags = flags;
        PoolCandidates::Forget();
        RandomStateGuard state(31337, -1);
        run().itemRunCounts.clear();
        // No recorder here, so pools can still be undrawn when the flags change below; the rules
        // in force at this call must decide.
        GenerateItemPools();
        run().runFlags = flags ^ 0x02;  // weapons come or go after generation
        EXPECT_TRUE(snapshot() == atOnce.pools) << "flags " << flags;
    }
}

TEST_F(LazyItemPoolsTest, PoolsOutliveTheirGameData) {
    const Generated atOnce = generate(404, -1, true, 3);
    RandomStateGuard state(404, -1);
    GenerateItemPools();
    // Undrawn pools came from the document replaced here and from candidates dropped on the next
    // line, so they must keep hold of what they need to finish.
    useItems(u"<z urnChance=\"4\"/>");
    PoolCandidates::Forget();
    EXPECT_TRUE(snapshot() == atOnce.pools);
    GenerateItemPools();
    EXPECT_EQ(names(itemPools().PerLevel(kUrnPool, 0, 3)), std::vector<String>{u"z"});
}

// Text that matches none of the names exactly is taken as the urn kind, so a wrong capital gives
// the urn pool and no error.
TEST(PoolKindTest, ChanceTypesCompareExactly) {
    const std::pair<const char16_t*, PoolKind> cases[] = {{u"chestChance", kChestPool},
                                                          {u"lockedChestChance", kLockedChestPool},
                                                          {u"anyChest", kAnyChestPool},
                                                          {u"shopChance", kShopPool},
                                                          {u"lockedShopChance", kLockedShopPool},
                                                          {u"urnChance", kUrnPool},
                                                          {u"AnyChest", kUrnPool},
                                                          {u"", kUrnPool},
                                                          {u"chestchance", kUrnPool}};
    for (auto [text, kind] : cases) EXPECT_EQ(PoolKindOfChanceType(text), kind) << toUtf8(text);
}

}  // namespace
}  // namespace ossar::test
