// Objects that fell from the previous floor landing on the new one, and the monkey's paw.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/KindsFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/PendingCrates.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using Cell = std::pair<int32_t, int32_t>;

// Player 0 holds the listed items.
class HeldItems final : public PlayerQueries {
public:
    bool AnyPlayerHasItem(std::u16string_view name) const override { return items.count(String(name)) != 0; }
    int32_t PlayerCount() const override { return 1; }
    // The player index is ignored. With a count of one, "any player holds it" and "player 0 holds
    // it" are the same question, so both go to the set lookup.
    bool PlayerHasItem(int32_t, std::u16string_view name) const override { return AnyPlayerHasItem(name); }
    int32_t PlayerCharacter(int32_t) const override { return 0; }

    std::set<String> items;
};

class PendingCratesTest : public test::KindsFixture {
protected:
    // A crate that fell: out of play, off the map, on the pending list.
    static Ref<Crate> fallenCrate(int32_t type, int32_t health = 1) {
        Ref<Crate> crate = New<Crate>()->New(-9999, -9999, type, u"no_item");
        crate->health = health;
        // Landing rewrites a contentsCode of -3 to -1, while a code such as 10 passes through
        // unchanged. A crate without the -3 would not exercise that step.
        crate->contentsCode = -3;
        crate->outOfPlay = true;
        crate->collides = false;
        crate->liquidExempt = true;
        // The caller receives the same crate that sits on the list, so a test can still read where
        // and how it landed after OpenPendingCrates has emptied the list.
        levelLists().pendingCrates.Add(crate);
        return crate;
    }
    static Ref<Gargoyle> fallenGargoyle() {
        Ref<Gargoyle> gargoyle = New<Gargoyle>()->New(-9999, -9999, 1);
        gargoyle->outOfPlay = true;
        levelLists().pendingGargoyles.Add(gargoyle);
        return gargoyle;
    }
    static Cell cellOf(const Entity& entity) { return {entity.x, entity.y}; }

    // SetPlayerQueries gets the address of this member, so it has to live as long as the queries
    // are used. Tests change its items in place and the next query sees the change.
    HeldItems held_;
};

// Crates go first, then gargoyles, and each object starts one cell below the spot where the one
// before it landed. The first takes (-1, 0). The second aims at (-1, 1) and is pushed to (-2, 1),
// so the gargoyle lands at (-2, 2) and not back in column -1.
TEST_F(PendingCratesTest, CratesThenGargoylesLandOnFreeCellsWalkingDown) {
    // Cells x -2..2, y 0..4 are floor.
    test::DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}, -3, -1);
    Ref<Bat> blocker = New<Bat>()->New(-1, 1, 1);
    Ref<Crate> first = fallenCrate(1);
    Ref<Crate> second = fallenCrate(1);
    Ref<Gargoyle> gargoyle = fallenGargoyle();
    test::DrawRecorder draws;
    OpenPendingCrates();
    // The recorder was created after the bat, crates and gargoyle, so a draw in it could only come
    // from the landing. Choosing cells must not use random numbers, or later draws would shift.
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(cellOf(*first), Cell(-1, 0));
    // (-1, 1) holds the bat: the first free neighbour is the one to the left, and the walk goes on
    // from there.
    EXPECT_EQ(cellOf(*second), Cell(-2, 1));
    EXPECT_EQ(cellOf(*gargoyle), Cell(-2, 2));
    EXPECT_EQ(cellOf(*blocker), Cell(-1, 1));
    for (const Ref<Enemy>& landed : {Ref<Enemy>(first), Ref<Enemy>(second), Ref<Enemy>(gargoyle)}) {
        EXPECT_FALSE(landed->outOfPlay);
        EXPECT_FALSE(landed->liquidExempt);
    }
    EXPECT_TRUE(levelLists().pendingCrates.IsEmpty());
    EXPECT_TRUE(levelLists().pendingGargoyles.IsEmpty());
}

// No floor is drawn here, so the search for a neighbour finds nothing and each object keeps the
// cell it aimed at. The walk still moves down one row per object, from y 0 to 2, across the change
// from crates to gargoyles.
TEST_F(PendingCratesTest, WithoutAFreeCellTheyLandOnTheSpotItself) {
    Ref<Crate> crate = fallenCrate(1);
    Ref<Gargoyle> first = fallenGargoyle();
    Ref<Gargoyle> second = fallenGargoyle();
    OpenPendingCrates();
    EXPECT_EQ(cellOf(*crate), Cell(-1, 0));
    EXPECT_EQ(cellOf(*first), Cell(-1, 1));
    EXPECT_EQ(cellOf(*second), Cell(-1, 2));
}

TEST_F(PendingCratesTest, ALandedCrateLosesItsBombAndTypesTwoAndFourTakeAKnock) {
    struct Row {
        int32_t type;
        int32_t health;
        int32_t healthAfter;
    };
    // Types 2 and 4 lose one health on landing and the other types keep theirs. The row {2, 1, 0}
    // shows that the knock may take the last point, leaving a health of 0.
    const Row rows[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {2, 1, 0}, {3, 1, 1}, {4, 3, 2}};
    for (const Row& row : rows) {
        Ref<Crate> crate = fallenCrate(row.type, row.health);
        Ref<Crate> keepsItsCoins = fallenCrate(row.type, row.health);
        keepsItsCoins->contentsCode = 10;
        // Each call empties the pending list, so only the two crates made in this pass are landed
        // by it.
        OpenPendingCrates();
        EXPECT_EQ(crate->health, row.healthAfter) << "type " << row.type;
        EXPECT_EQ(crate->contentsCode, -1) << "type " << row.type;
        EXPECT_EQ(keepsItsCoins->contentsCode, 10) << "type " << row.type;
        EXPECT_TRUE(crate->collides);
    }
}

TEST_F(PendingCratesTest, ALandedCrateDiesLikeAnyOther) {
    Ref<Crate> crate = fallenCrate(1);
    OpenPendingCrates();
    crate->Die();
    EXPECT_TRUE(crate->deleted);
    EXPECT_FALSE(levelLists().crates.Contains(crate.get()));
    // Dying takes the crate off the crates list but leaves its coordinates at the landing cell.
    EXPECT_EQ(cellOf(*crate), Cell(-1, 0));
}

TEST_F(PendingCratesTest, ThePawMarksMonkeyLikeEnemiesOnlyWhileAPlayerHoldsIt) {
    SetPlayerQueries(&held_);
    Ref<Bat> monkeyLike = New<Bat>()->New(0, 0, 1);
    monkeyLike->isMonkeyLike = true;
    Ref<Bat> plain = New<Bat>()->New(1, 0, 1);
    // The paw is checked at the moment of the call, and only to set marks. A call without the paw
    // changes nothing, which is why the mark survives the last call below.
    Enemy::ApplyMonkeyPaw();
    EXPECT_FALSE(monkeyLike->pawMark);
    held_.items.insert(u"misc_monkey_paw");
    Enemy::ApplyMonkeyPaw();
    EXPECT_TRUE(monkeyLike->pawMark);
    EXPECT_FALSE(plain->pawMark);
    // Dropping the paw later leaves the mark.
    held_.items.clear();
    Enemy::ApplyMonkeyPaw();
    EXPECT_TRUE(monkeyLike->pawMark);
}

TEST_F(PendingCratesTest, AMonkeyLikeEnemyMadeWhileThePawIsHeldIsMarkedAtOnce) {
    // The definition must be in place before a monkey is built, because its optionalStats supply
    // isMonkeyLike.
    UseEnemies(uR"(<monkey type="1" id="40"><optionalStats isMonkeyLike="true"/></monkey>)");
    SetPlayerQueries(&held_);
    EXPECT_FALSE(New<Monkey>()->New(0, 0, 1)->pawMark);
    held_.items.insert(u"misc_monkey_paw");
    // ApplyMonkeyPaw is not called in this test, so the mark has to come from building the monkey
    // while the paw is held.
    Ref<Monkey> monkey = New<Monkey>()->New(1, 0, 1);
    EXPECT_TRUE(monkey->isMonkeyLike);
    EXPECT_TRUE(monkey->pawMark);
}

}  // namespace
}  // namespace ossar
