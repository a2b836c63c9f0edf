/*
 * These tests drive the choice, construction and placement of shrines and compare the result with
 * the random draws that DrawRecorder saw. Most cases set fields of runState(), then call
 * PickShrineKind, Shrine's New or PlaceZoneShrine and read back draw ranges, shrine fields or
 * shrinesSeen. That set links the steps: building or marking a shrine can add its kind, and
 * IsShrineKindAllowed refuses a kind found there. State carries over between the steps of one
 * test, so the order of the assignments matters.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/map/RNG.h"
#include "levellib/population/PopulationFixture.h"
#include "levellib/population/PopulationHelpers.h"
#include "levellib/population/Shrine.h"
#include "levellib/population/ShrineKinds.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::Ranges;

class ShrinesTest : public test::PopulationTest {
protected:
    void restart() {
        TearDown();
        SetUp();
    }
};

// Sums of the kind weights. A pick draws from 0 to the total minus one, so 0..133 in an ordinary
// run and 0..127 with all zones.
constexpr int32_t kOrdinaryTotal = 134;
constexpr int32_t kAllZonesTotal = 128;

TEST_F(ShrinesTest, AllowedKindsFollowTheRunFlags) {
    struct Case {
        int32_t kind;
        int32_t flags;
        bool allowed;
    };
    // A test of one bit per kind cannot satisfy this table. Kind 5 passes with 0x800 and with 0x84
    // but not with 0x804, and kind 15 passes with 0x2000 or 0x0002 alone but not with both.
    const Case cases[] = {{-1, 0, false},     {0, 0x02, false},  {3, 0x80, false},   {0, 0x100, true},
                          {4, 0x200, false},  {5, 0x800, true},  {5, 0x804, false},  {5, 0x84, true},
                          {6, 0x40, false},   {9, 0, false},     {10, 0, false},     {11, 0, false},
                          {14, 0x04, false},  {14, 0x02, true},  {15, 0x2000, true}, {15, 0x2002, false},
                          {15, 0x0002, true}, {12, 0xFFFF, true}};
    for (const Case& c : cases) {
        runState().runFlags = c.flags;
        EXPECT_EQ(IsShrineKindAllowed(c.kind), c.allowed) << c.kind << " flags " << c.flags;
    }
    // The loop ends with the flags at 0xFFFF. They go back to 0 so that only shrinesSeen can be
    // the reason for refusing kind 7.
    runState().runFlags = 0;
    runState().shrinesSeen = {7};
    EXPECT_FALSE(IsShrineKindAllowed(7));
}

TEST_F(ShrinesTest, ShrinerPickNeverTakesExcludedOrPricedKinds) {
    for (int32_t s = 1; s <= 300; ++s) {
        test::UseSeed(s);
        DrawRecorder draws;
        const int32_t kind = PickShrineKind(true, 0, 3);
        // 0 and 3 are the kinds handed to this call; the other seven must be refused as well.
        // IsShrineKindAllowed already turns down 9, 10 and 11 when no flag is set.
        for (int32_t refused : {0, 3, 4, 6, 9, 10, 11, 12, 14}) EXPECT_NE(kind, refused);
        // One draw over the ordinary weights per pick; the last pick is the accepted one.
        for (const auto& range : draws.ranges()) EXPECT_EQ(range, std::make_pair(0, kOrdinaryTotal - 1));
    }
}

TEST_F(ShrinesTest, AllZonesWeightsAndTheGlassFallback) {
    runState().allZonesMode = true;
    // With every kind seen, each pick is refused, which forces the search to run to its limit.
    for (int32_t kind = 0; kind < kShrineKindCount; ++kind) runState().shrinesSeen.insert(kind);
    DrawRecorder draws;
    // -1 and -2 match no kind, so these arguments exclude nothing and the seen set alone causes
    // the refusals.
    EXPECT_EQ(PickShrineKind(false, -1, -2), kShrineGlass);
    // This is the count constructor: 200 copies of the range 0..127. The fallback comes after 200
    // failed picks and costs no further draw.
    EXPECT_EQ(draws.ranges(), Ranges(200, {0, kAllZonesTotal - 1}));
}

TEST_F(ShrinesTest, UnseededShrineOffersNothingAndDrawsNothing) {
    for (int32_t kind = 0; kind < kShrineKindCount; ++kind) {
        DrawRecorder draws;
        const Ref<Shrine> shrine = New<Shrine>()->New(3, 4, kind, nullptr, false, true);
        EXPECT_TRUE(draws.draws().empty()) << kind;
        for (const String& item : shrine->items) EXPECT_TRUE(item.empty());
        EXPECT_EQ(shrine->sprite->imageName, u"level/shrine_" + String(Shrine::KindName(kind)) + u".png");
        EXPECT_EQ(shrine->sprite->depthOffset, 20.0f);
        EXPECT_TRUE(shrine->collides);
        // The shrines of this loop all stand on the same cell, so the lookup has several matches
        // and must return the head of the list.
        EXPECT_EQ(Shrine::GetShrineAt(3, 4), levelLists().shrines.First());
    }
    EXPECT_EQ(levelLists().shrines.Count(), kShrineKindCount);
    // The swapped coordinates would find a shrine if x and y were mixed up in the lookup.
    EXPECT_EQ(Shrine::GetShrineAt(4, 3), nullptr);
}

TEST_F(ShrinesTest, OffsetsOfTheOddKinds) {
    struct Case {
        int32_t kind;
        float x, y;
    };
    for (const Case c : {Case{11, -5.0f, -21.0f}, Case{13, -3.0f, -13.0f}, Case{14, 0.0f, -19.0f},
                         Case{15, -2.0f, -16.0f}, Case{8, -6.0f, -19.0f}}) {
        const Ref<Shrine> shrine = New<Shrine>()->New(0, 0, c.kind, nullptr, false, true);
        EXPECT_EQ(std::make_pair(shrine->spriteXOffset, shrine->spriteYOffset), std::make_pair(c.x, c.y))
            << c.kind;
    }
}

TEST_F(ShrinesTest, SeededWarShrineStoresItsCoinFlip) {
    // A set run seed makes the constructor settle the outcome at once; without one, as in the
    // unseeded test, it draws nothing.
    runState().runSeed = 7;
    for (int32_t s = 1; s <= 6; ++s) {
        test::UseSeed(s);
        DrawRecorder draws;
        const Ref<Shrine> shrine = New<Shrine>()->New(0, 0, kShrineWar, nullptr, false, true);
        // Must be an assertion that stops the test, because the next line reads the first recorded
        // draw.
        ASSERT_EQ(draws.ranges(), Ranges({{0, 1}}));
        EXPECT_EQ(shrine->items[0], draws.draws()[0].result == 0 ? u"0" : u"1");
    }
}

TEST_F(ShrinesTest, RiskShrineChoosesItsItemsOnlyInASeededRun) {
    // Four rings for a choice of three, so the test also shows that the selection stops with one
    // ring left in the pool.
    UseItems(u"<ring_a slot=\"ring\"/><ring_b slot=\"ring\"/><ring_c slot=\"ring\"/><ring_d slot=\"ring\"/>");
    runState().currentDepth = 2;
    runState().currentLevel = 1;  // chest items of level 3
    // Held by reference, so the names pushed below land in the shared pool that the shrine reads.
    ItemPool& pool = itemPools().PerLevel(PoolKindOfChanceType(u"chestChance"), 0, 3);
    for (const char16_t* name : {u"ring_a", u"ring_b", u"ring_c", u"ring_d"})
        pool.push_back(Item::GetItemNode(name));

    // Built before runSeed is set; the same shrine built after it gets its items, so the seed
    // alone makes the difference.
    const Ref<Shrine> unseeded = New<Shrine>()->New(0, 0, kShrineRisk, nullptr, false, true);
    for (const String& item : unseeded->items) EXPECT_TRUE(item.empty());

    runState().runSeed = 7;
    const Ref<Shrine> seeded = New<Shrine>()->New(0, 0, kShrineRisk, nullptr, false, true);
    // The first three slots take the rings in pool order and the other three stay empty.
    EXPECT_EQ(seeded->items, (std::array<String, 6>{u"ring_a", u"ring_b", u"ring_c", u"", u"", u""}));
}

TEST_F(ShrinesTest, ChanceShrineCostFollowsCharisma) {
    EXPECT_EQ(New<Shrine>()->New(0, 0, kShrineChance, nullptr, false, true)->cost, 10);
    players_.items.insert(u"ring_charisma");
    // The ring lowers the cost from 10 to 5. A war shrine still costs 0 while the ring is owned.
    EXPECT_EQ(New<Shrine>()->New(0, 0, kShrineChance, nullptr, false, true)->cost, 5);
    EXPECT_EQ(New<Shrine>()->New(0, 0, kShrineWar, nullptr, false, true)->cost, 0);
}

TEST_F(ShrinesTest, KeepKindUnusedLeavesTheRunSetAlone) {
    // With both flags true the kind is not recorded; the space shrine below, with both false, is
    // recorded during construction.
    New<Shrine>()->New(0, 0, kShrinePeace, nullptr, true, true);
    EXPECT_TRUE(runState().shrinesSeen.empty());
    New<Shrine>()->New(1, 0, kShrineSpace, nullptr, false, false);
    EXPECT_EQ(runState().shrinesSeen, (std::set<int32_t>{kShrineSpace}));
    EXPECT_FALSE(IsShrineKindAllowed(kShrineSpace));
    // Picks up the kinds of the shrines standing on the level, so the peace shrine left out
    // earlier now joins the set.
    MarkLevelShrineKindsUsed();
    EXPECT_EQ(runState().shrinesSeen, (std::set<int32_t>{kShrinePeace, kShrineSpace}));
}

TEST_F(ShrinesTest, ShrineFloorIsDrawnOncePerZone) {
    struct Case {
        int32_t depth;
        bool allZones, daily;
        int32_t lo;
    };
    // Only depth 1 with all zones and no daily run starts the floor draw at 2. Changing one of the
    // three brings the lower bound back to 1.
    for (const Case c : {Case{1, true, false, 2}, Case{1, true, true, 1}, Case{1, false, false, 1},
                         Case{2, true, false, 1}}) {
        // A stored floor suppresses the floor draw, so without this only the first case would see
        // it.
        runState().shrineFloors.clear();
        runState().currentDepth = c.depth;
        runState().allZonesMode = c.allZones;
        runState().dailyMode = c.daily;
        runState().currentLevel = 0;  // never the shrine floor: one more draw of 1..50
        DrawRecorder draws;
        PlaceZoneShrine();
        EXPECT_EQ(draws.ranges(), Ranges({{c.lo, 3}, {1, 50}}));
        draws.clear();
        PlaceZoneShrine();
        // The floor chosen by the first call is kept, which leaves just the draw of 1..50.
        EXPECT_EQ(draws.ranges(), Ranges({{1, 50}}));
    }
}

TEST_F(ShrinesTest, ZoneShrineOnItsFloor) {
    test::DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
    test::AddRoom(0, 0, 6, 5);
    // Storing the floor beforehand skips its draw and puts the shrine on the current floor.
    runState().shrineFloors[1] = 1;
    runState().levelRNG = RNG::New(99);
    // Read before the placement, since the check below proves that building the shrine advances
    // the level's generator.
    const int32_t before = runState().levelRNG->m_seed;
    const Ref<Entity> placed = PlaceZoneShrine();
    // PlaceZoneShrine returns a plain Entity, which can be a shrine or a trap chest, so the cast
    // doubles as a check of the branch taken.
    const auto shrine = std::dynamic_pointer_cast<Shrine>(placed);
    ASSERT_NE(shrine, nullptr);
    EXPECT_FALSE(shrine->forSale);
    ASSERT_NE(shrine->rng, nullptr);
    EXPECT_NE(runState().levelRNG->m_seed, before);
    EXPECT_EQ(runState().shrinesSeen, (std::set<int32_t>{shrine->kind}));
}

TEST_F(ShrinesTest, OffFloorTrapChestOnOneInFifty) {
    test::DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
    test::AddRoom(0, 0, 6, 5);
    runState().shrineFloors[1] = 3;
    // Picks a seed whose first draw from 1..50 gives 1, the one value in fifty that places a
    // chest.
    test::UseSeed(test::SeedFor({{1, 50, 1}}));
    const auto chest = std::dynamic_pointer_cast<TrapChest>(PlaceZoneShrine());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->level, 6);
}

TEST_F(ShrinesTest, ShrinerDeathFreesItsShrines) {
    const Ref<Shriner> shriner = New<Shriner>()->New(0, 0, 1, false);
    const Ref<Shrine> a = New<Shrine>()->New(1, 1, kShrineChance, nullptr, true, true);
    shriner->shrineA = a;
    shriner->Die();
    // A chance shrine costs 10 without the charisma ring, so the 0 comes from the shriner's death.
    EXPECT_EQ(a->cost, 0);
    EXPECT_TRUE(shriner->deleted);
    New<Shriner>()->New(0, 0, 1, false)->Die();  // a shriner without shrines dies quietly
}

}  // namespace
}  // namespace ossar
