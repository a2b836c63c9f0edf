/*
 * Checks that an item pool drawn lazily gives the same order as one drawn in full. Candidates with
 * weights are built from a large item list, and drawnAtOnce() produces the expected order from a
 * given seed. A pool started with that seed is then read in part or in whole and compared.
 * StartDraw() works from its own seed and leaves the shared random source alone, while DrawNow()
 * uses the shared source and advances it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "levellib/game/GameData.h"
#include "levellib/items/ItemPool.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/WeightedDraw.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

// The run flag that bars items in the weapon slot.
constexpr int32_t kNoWeapons = 0x02;

// A pool walked as far as item choice asks equals the whole order drawn at once from the shared
// source with the same state, whatever the size, the weights and the walk.
class ItemPoolTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        String text;
        // Each fourth item is a weapon, 150 of the 600, so a rule against weapons takes out part
        // of a typical pool but not all of it.
        for (int32_t i = 0; i < kItems; ++i)
            text += u"<item_" + fromInt(i) + (i % 4 == 0 ? u" slot=\"weapon\"/>" : u"/>");
        useItems(text);
        const auto elements = gameDataDocument()->GetChild(u"items")->GetChildElements();
        elements_.assign(elements->begin(), elements->end());
    }

    // count candidates taken from the items in a shuffled order, with weights from 1 to maxWeight.
    CandidateList candidates(int32_t count, int32_t maxWeight, std::mt19937& generator) const {
        std::vector<uint32_t> ordinals(elements_.size());
        for (uint32_t i = 0; i < ordinals.size(); ++i) ordinals[i] = i;
        std::shuffle(ordinals.begin(), ordinals.end(), generator);
        CandidateList list;
        for (int32_t i = 0; i < count; ++i) {
            list.ordinals.push_back(ordinals[i]);
            list.elements.push_back(elements_[ordinals[i]]);
            list.weights.push_back(std::uniform_int_distribution<int32_t>(1, maxWeight)(generator));
        }
        return list;
    }

    // The order drawn at once from the shared source in state seed, rejected items left out.
    std::vector<XMLNode*> drawnAtOnce(const CandidateList& list, int32_t seed, const ItemRules& rules) const {
        // The order depends on the seed alone, so the shared source is put in a known state for
        // the draw.
        RandomStateGuard state(seed, -1);
        std::vector<uint32_t> order;
        WeightedDraw().Order(list.weights, order);
        std::vector<XMLNode*> kept;
        // Rules are applied after drawing. A barred item still takes its draw and its place in the
        // order, and is merely left out of the result; filtering first would change the order of
        // the rest.
        for (uint32_t index : order) {
            if (rules.Allows(*list.elements[index])) kept.push_back(list.elements[index]);
        }
        return kept;
    }

    Ref<PoolSource> source(const ItemRules& rules) const {
        return New<PoolSource>(gameDataDocument(), PoolCandidates::Current(), rules);
    }

    static constexpr int32_t kItems = 600;
    std::vector<XMLNode*> elements_;
};

TEST_F(ItemPoolTest, WalkedAsFarAsAskedEqualsTheOrderDrawnAtOnce) {
    std::mt19937 generator(59);
    // Sizes sit just below, at and above 8 and 64, along with the empty pool and a few large ones.
    const int32_t counts[] = {0, 1, 2, 3, 7, 8, 9, 63, 64, 65, 129, 300, 577};
    // With weights up to 100000000 a list of 21 still fits 32 bits, so the wrapping begins only in
    // the longer lists.
    const int32_t maxWeights[] = {1, 9, 100000000, INT32_MAX};  // the last two wrap the sum
    const ItemRules ruleSets[] = {{}, {kNoWeapons, false, false}};
    for (int32_t count : counts) {
        for (int32_t maxWeight : maxWeights) {
            for (const ItemRules& rules : ruleSets) {
                const CandidateList list = candidates(count, maxWeight, generator);
                // The cast lets negative seeds occur. StartDraw() takes the same bits as an
                // unsigned number.
                const auto seed = static_cast<int32_t>(generator());
                const auto expected = drawnAtOnce(list, seed, rules);
                const std::string where = "count " + std::to_string(count) + " max weight " +
                                          std::to_string(maxWeight) + " flags " +
                                          std::to_string(rules.runFlags);

                // Two recognisable values, set after the expected order was drawn, reveal any use
                // of the shared source by the pool.
                RandomStateGuard state(4321, 8765);
                ItemPool pool;
                pool.StartDraw(source(rules), list, static_cast<uint32_t>(seed));
                // A few walks into the order and one past its end, then the whole of it.
                for (int walk = 0; walk < 4; ++walk) {
                    const size_t position =
                        std::uniform_int_distribution<size_t>(0, expected.size())(generator);
                    const XMLNode* at = position < expected.size() ? expected[position] : nullptr;
                    EXPECT_EQ(pool.At(position), at) << where << " position " << position;
                }
                EXPECT_EQ(pool.Elements(), expected) << where;
                EXPECT_EQ(pool.At(expected.size()), nullptr) << where;
                EXPECT_EQ(randomState().randomSeed, 4321) << "the shared source is not touched";
                EXPECT_EQ(randomState().savedRandomSeed, 8765);
            }
        }
    }
}

TEST_F(ItemPoolTest, DrawnNowMakesItsDrawsOnTheSharedSource) {
    std::mt19937 generator(7);
    const CandidateList list = candidates(40, 50, generator);
    // Computed before the recorder exists, so that its 40 draws are not counted with the pool's.
    const auto expected = drawnAtOnce(list, 99, ItemRules{});
    // The current seed 5 is passed over: the first draw starts from the saved 99, which is why the
    // expected order used 99.
    RandomStateGuard state(5, 99);  // the saved seed is consumed by the first draw
    DrawRecorder recorder;
    ItemPool pool;
    pool.DrawNow(source(ItemRules{}), list);
    EXPECT_EQ(recorder.draws().size(), 40u);
    EXPECT_EQ(pool.Elements(), expected);
    // One draw for each of the 40 candidates moves the state 40 steps on from 99, and the saved
    // seed is back at -1.
    EXPECT_EQ(randomState().randomSeed, static_cast<int32_t>(lcgJump(99, 40)));
    EXPECT_EQ(randomState().savedRandomSeed, -1);
}

TEST_F(ItemPoolTest, AppendedElementsFollowTheWholeOrder) {
    std::mt19937 generator(11);
    const CandidateList list = candidates(20, 9, generator);
    auto expected = drawnAtOnce(list, 3, ItemRules{});
    ItemPool pool;
    pool.StartDraw(source(ItemRules{}), list, 3);
    // Reading one element leaves the rest of the order undrawn. The append that follows must still
    // land behind all 20 and not behind the part read so far.
    EXPECT_EQ(pool.At(0), expected[0]);
    pool.push_back(elements_[599]);
    expected.push_back(elements_[599]);
    EXPECT_EQ(pool.Elements(), expected);
    // Clearing also abandons the draw; otherwise old candidates would reappear beside the single
    // element added next.
    pool.clear();
    EXPECT_TRUE(pool.empty());
    pool.push_back(elements_[1]);
    EXPECT_EQ(pool.Elements(), std::vector<XMLNode*>{elements_[1]});
}

TEST_F(ItemPoolTest, TheRulesGivenHoldWhileTheRunChanges) {
    std::mt19937 generator(13);
    const CandidateList list = candidates(64, 9, generator);
    const auto withWeapons = drawnAtOnce(list, 77, ItemRules{});
    ItemPool pool;
    pool.StartDraw(source(ItemRules{}), list, 77);
    // Nothing has been read from the pool yet, so each element is still checked after this change.
    run().runFlags = kNoWeapons;  // the run changes; the pool keeps the rules it was given
    EXPECT_EQ(pool.Elements(), withWeapons);
    // Shows that the candidates include weapons. Without one, both rule sets would give the same
    // list and the check above would prove nothing.
    EXPECT_NE(withWeapons, drawnAtOnce(list, 77, ItemRules{kNoWeapons, false, false}));
}

}  // namespace
}  // namespace ossar::test
