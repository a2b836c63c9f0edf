/*
 * Checks the lists that hold a level's objects and the operations that run over them. The first
 * tests drive ObjectList by itself: passes that change the list, removal, place lookup and random
 * picks. The later ones create bats, things and tiles, whose New and Die calls enter them in the
 * shared levelLists() and take them out again, and then compare list contents and order after
 * killing, sorting, flagging or tearing down. Order matters throughout, since it decides who is
 * visited, who dies first and which enemy a random draw picks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Thing.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawRecorder;

class LevelListsTest : public test::LevelTest {
protected:
    // Position and priority are set before the bat is listed. The qualified Enemy::New() call
    // bypasses virtual dispatch, so no override further down the class runs and the values given
    // here stand.
    static Ref<Bat> bat(int32_t x, int32_t y, int32_t priority = 0) {
        Ref<Bat> enemy = New<Bat>();
        enemy->x = x;
        enemy->y = y;
        enemy->priority = priority;
        enemy->Enemy::New();
        return enemy;
    }
    static std::vector<int32_t> idsOf(const std::vector<Ref<Enemy>>& enemies) {
        std::vector<int32_t> ids;
        for (const auto& e : enemies) ids.push_back(e->id);
        return ids;
    }
};

// A bat whose death creates another bat and kills a third.
class SplittingBat : public Bat {
public:
    Link<Enemy> victim;
    // Changes the enemy list in both directions while a pass over it may be running: the victim
    // leaves from wherever it stands, the child joins at the end, and then this bat itself leaves.
    void Die() override {
        if (Ref<Enemy> other = victim.get()) other->Die();
        // The qualification is needed because the member New() hides the free function template
        // inside the class.
        Ref<Bat> child = ossar::New<Bat>();
        child->Enemy::New();
        Bat::Die();
    }
};

// The list starts as 0, 1, 2. While 0 is visited, 0 and 1 are removed and 3 is appended, so the
// pass goes on with 2 and 3, and those two remain.
TEST_F(LevelListsTest, PassVisitsAppendedAndSkipsRemoved) {
    ObjectList<Thing> list;
    std::vector<Ref<Thing>> things;
    for (int i = 0; i < 4; ++i) things.push_back(New<Thing>());
    list.Add(things[0]);
    list.Add(things[1]);
    list.Add(things[2]);
    std::vector<Thing*> visited;
    list.ForEach([&](const Ref<Thing>& thing) {
        visited.push_back(thing.get());
        if (thing == things[0]) {
            list.RemoveAll(things[0].get());  // under the pass
            list.RemoveAll(things[1].get());  // ahead of the pass
            list.Add(things[3]);
        }
    });
    EXPECT_EQ(visited, (std::vector<Thing*>{things[0].get(), things[2].get(), things[3].get()}));
    EXPECT_EQ(list.Count(), 2);
}

// TakeFirst removes one entry, not the object: from twice, other, twice it leaves other, twice.
// After another Add there are two entries again, and RemoveAll takes both at once.
TEST_F(LevelListsTest, RemovalTakesEveryEntryOfTheObject) {
    ObjectList<Thing> list;
    Ref<Thing> twice = New<Thing>();
    Ref<Thing> other = New<Thing>();
    list.Add(twice);
    list.Add(other);
    list.Add(twice);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.TakeFirst(), twice);
    EXPECT_TRUE(list.Contains(twice.get()));
    list.Add(twice);
    list.RemoveAll(twice.get());
    EXPECT_EQ(list.ToArray(), (std::vector<Ref<Thing>>{other}));
    list.RemoveAll(twice.get());  // not listed: nothing happens
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(LevelListsTest, ManyRemovalsKeepOrderAfterSqueezing) {
    ObjectList<Thing> list;
    std::vector<Ref<Thing>> things;
    for (int i = 0; i < 1000; ++i) {
        things.push_back(New<Thing>());
        list.Add(things.back());
    }
    // Removes 0, 3, 6 up to 999, which is 334 entries, and leaves 666 in their old order. The
    // second round of removals must then find each survivor although its place has shifted.
    for (int i = 0; i < 1000; i += 3) list.RemoveAll(things[static_cast<size_t>(i)].get());
    std::vector<Ref<Thing>> expected;
    for (int i = 0; i < 1000; ++i)
        if (i % 3 != 0) expected.push_back(things[static_cast<size_t>(i)]);
    EXPECT_EQ(list.ToArray(), expected);
    for (const auto& thing : expected) list.RemoveAll(thing.get());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
}

// Removal by a test, outside a pass and under one: every entry of a picked object goes, the
// others keep their order, and the index still answers for every object afterwards.
TEST_F(LevelListsTest, RemoveIfTakesEveryEntryOfThePickedObjects) {
    struct Case {
        const char* name;
        std::vector<int> entries;  // objects by number, repeats allowed
        std::vector<int> picked;
        bool underAPass;
    };
    const std::vector<Case> cases = {
        {"none picked", {0, 1, 2}, {}, false},
        {"every other", {0, 1, 2, 3, 4, 5}, {0, 2, 4}, false},
        {"repeated entries", {0, 1, 0, 2, 1, 0}, {0}, false},
        {"all", {0, 1, 2, 1}, {0, 1, 2}, false},
        {"under a pass", {0, 1, 2, 3, 1}, {1, 3}, true},
        {"under a pass, all", {0, 1, 0}, {0, 1}, true},
    };
    // For example, entries 0, 1, 0, 2, 1, 0 with 0 picked must leave 1, 2, 1: three entries go for
    // one picked object, and the repeats of 1 stay.
    for (const Case& c : cases) {
        ObjectList<Thing> list;
        std::vector<Ref<Thing>> things;
        for (int i = 0; i < 6; ++i) things.push_back(New<Thing>());
        for (const int e : c.entries) list.Add(things[static_cast<size_t>(e)]);
        const auto picked = [&](int e) { return std::count(c.picked.begin(), c.picked.end(), e) != 0; };
        const auto removeIf = [&] {
            list.RemoveIf([&](const Thing& t) {
                for (const int e : c.picked)
                    if (&t == things[static_cast<size_t>(e)].get()) return true;
                return false;
            });
        };
        std::vector<Ref<Thing>> expected, visited;
        for (const int e : c.entries)
            if (!picked(e)) expected.push_back(things[static_cast<size_t>(e)]);
        if (c.underAPass) {
            bool removed = false;
            list.ForEach([&](const Ref<Thing>& thing) {
                visited.push_back(thing);
                // The removal runs once, inside the first visit and after that visit is noted. The
                // first entry therefore counts as visited even when it is picked, while picked
                // entries further on must be skipped. With 0, 1, 2, 3, 1 and 1 and 3 picked, the
                // visits are 0 and 2.
                if (!removed) removeIf();
                removed = true;
            });
            std::vector<Ref<Thing>> expectedVisits{things[static_cast<size_t>(c.entries[0])]};
            for (size_t i = 1; i < c.entries.size(); ++i)
                if (!picked(c.entries[i]))
                    expectedVisits.push_back(things[static_cast<size_t>(c.entries[i])]);
            EXPECT_EQ(visited, expectedVisits) << c.name;
        } else {
            removeIf();
        }
        EXPECT_EQ(list.ToArray(), expected) << c.name;
        EXPECT_EQ(list.Count(), static_cast<int32_t>(expected.size())) << c.name;
        // Asks about all six objects, including those never listed in this case, and then removes
        // each by lookup. An index left stale by RemoveIf would show as a wrong answer or as a
        // list that does not become empty.
        for (int e = 0; e < 6; ++e) {
            const bool listed = !picked(e) && std::count(c.entries.begin(), c.entries.end(), e) != 0;
            EXPECT_EQ(list.Contains(things[static_cast<size_t>(e)].get()), listed) << c.name << " " << e;
            list.RemoveAll(things[static_cast<size_t>(e)].get());
        }
        EXPECT_TRUE(list.IsEmpty()) << c.name;
    }
}

// The splitter is listed first, so its death kills the victim ahead of the pass and adds a child
// behind it. Four dead entries, for splitter, victim, last and child, show that the victim was not
// killed a second time and that the child was reached.
TEST_F(LevelListsTest, KillAllEnemiesKillsEveryEnemyOnceAlsoThoseBornInThePass) {
    Ref<SplittingBat> splitter = New<SplittingBat>();
    splitter->Enemy::New();
    Ref<Bat> victim = bat(1, 0);
    splitter->victim = victim;
    Ref<Bat> last = bat(2, 0);
    Enemy::KillAllEnemies();
    EXPECT_TRUE(levelLists().enemies.IsEmpty());
    EXPECT_TRUE(victim->deleted && last->deleted);
    EXPECT_EQ(levelLists().dead.Count(), 4);
    EXPECT_FALSE(levelLists().killingAll);
}

// The place in list order is that of the array, with holes left by removals or none, with objects
// listed more than once, and under a pass that removes ahead of it.
TEST_F(LevelListsTest, AtIsThePlaceInTheArray) {
    std::vector<Ref<Thing>> things;
    for (int i = 0; i < 6; ++i) things.push_back(New<Thing>());
    // The objects listed by number, then those removed; the last removal is made under a pass.
    const std::vector<std::pair<std::vector<size_t>, std::vector<size_t>>> cases = {
        {{0, 1, 2, 3}, {}}, {{0, 1, 2, 3, 4, 5}, {0, 3, 5}}, {{0, 1, 0, 2, 1, 3}, {1}},
        {{0, 1}, {0, 1}},   {{0, 1, 2, 3, 4}, {2, 4}},
    };
    // The last case differs from the others: its removal of 2 and 4 happens while 0 is visited,
    // and the places are compared during each visit as well as after the pass.
    for (size_t k = 0; k < cases.size(); ++k) {
        ObjectList<Thing> list;
        for (const size_t listed : cases[k].first) list.Add(things[listed]);
        const auto expectPlaces = [&] {
            const std::vector<Ref<Thing>> array = list.ToArray();
            // Starts one before the first place and ends one past the last, so both out-of-range
            // sides are checked to give null. For an empty list these are the two places -1 and 0.
            for (int32_t place = -1; place <= list.Count(); ++place) {
                const bool inside = place >= 0 && place < list.Count();
                EXPECT_EQ(list.At(place), inside ? array[static_cast<size_t>(place)] : nullptr)
                    << "case " << k << " place " << place;
            }
        };
        const auto removeAll = [&] {
            for (const size_t removed : cases[k].second) list.RemoveAll(things[removed].get());
        };
        if (k + 1 < cases.size()) {
            removeAll();
        } else {
            list.ForEach([&](const Ref<Thing>& thing) {
                if (thing == things[0]) removeAll();
                expectPlaces();
            });
        }
        expectPlaces();
    }
}

// The pick reads the list in place: the enemy and the draws of one draw over a copy of the list,
// also once enemies have died and left holes.
TEST_F(LevelListsTest, PickRandomPicksAsFromACopy) {
    std::vector<Ref<Bat>> bats;
    for (int32_t i = 0; i < 12; ++i) bats.push_back(bat(i, 0));
    // Leaves bats 1 to 4 and 7 to 10. Place 0 must now mean bat 1 and place 4 bat 7, so a pick
    // that counted holes would return the wrong enemy.
    for (const int32_t dying : {0, 5, 6, 11}) bats[static_cast<size_t>(dying)]->Die();
    ASSERT_EQ(levelLists().enemies.Count(), 8);
    for (int32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        const int32_t place = RandomIntInRange(0, 7);
        const Ref<Enemy> expected = levelLists().enemies.ToArray()[static_cast<size_t>(place)];
        const int32_t seedAfter = randomState().randomSeed;
        // Rewinds to the same seed, so that PickRandom meets the random state that the reference
        // draw met. Comparing the seed afterwards shows that both consumed the same amount of
        // randomness.
        SeedRandom(seed);
        DrawRecorder draws;
        EXPECT_EQ(levelLists().enemies.PickRandom(), expected) << seed;
        EXPECT_EQ(randomState().randomSeed, seedAfter) << seed;
        EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 7}})) << seed;
    }
    // An empty list must give null without drawing, or later random results would shift.
    Enemy::KillAllEnemies();
    DrawRecorder draws;
    EXPECT_EQ(levelLists().enemies.PickRandom(), nullptr);
    EXPECT_TRUE(draws.draws().empty());
}

// With no enemy nothing is drawn, but with a single one a draw over 0..0 is still made although
// the result is certain. Skipping it as needless would change the sequence of later draws.
TEST_F(LevelListsTest, RandomEnemyOnNoneAndOne) {
    {
        DrawRecorder draws;
        EXPECT_EQ(Enemy::GetRandomEnemy(), nullptr);
        EXPECT_TRUE(draws.draws().empty());
    }
    Ref<Bat> only = bat(0, 0);
    DrawRecorder draws;
    EXPECT_EQ(Enemy::GetRandomEnemy(), only);
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

TEST_F(LevelListsTest, EnemyAtCoversTheFootprintAndSkipsOutOfPlay) {
    Ref<Bat> wide = bat(3, 3);
    // With x = 3 and width 2 the bat covers cells 3 and 4 of its row, but not 5.
    wide->width = 2;
    EXPECT_EQ(Enemy::GetEnemyAt(4, 3), wide);
    EXPECT_EQ(Enemy::GetEnemyAt(5, 3), nullptr);
    wide->outOfPlay = true;
    EXPECT_EQ(Enemy::GetEnemyAt(3, 3), nullptr);
    EXPECT_EQ(Enemy::GetEnemyAtEx(3, 3, true), wide);
}

// The player stands at (0, 0), so far is 5 away and nearA and nearB are both 1 away. Sort(true)
// puts high priority first and then the closer enemy; Sort(false) turns both rules round. The tied
// pair keeps its listing order in both, so the second result is not simply the first reversed.
TEST_F(LevelListsTest, SortByPriorityThenDistanceStable) {
    test::DrawFloor({"@"}, 0, 0);
    Ref<Bat> far = bat(5, 0, 3);
    Ref<Bat> nearA = bat(1, 0, 3);
    Ref<Bat> high = bat(9, 9, 5);
    Ref<Bat> nearB = bat(0, 1, 3);
    levelLists().enemies.Sort(true);
    EXPECT_EQ(idsOf(levelLists().enemies.ToArray()),
              (std::vector<int32_t>{high->id, nearA->id, nearB->id, far->id}));
    levelLists().enemies.Sort(false);
    EXPECT_EQ(idsOf(levelLists().enemies.ToArray()),
              (std::vector<int32_t>{far->id, nearA->id, nearB->id, high->id}));
}

TEST_F(LevelListsTest, EnemyWideOperations) {
    Ref<Bat> a = bat(0, 0);
    Ref<Bat> b = bat(1, 0);
    b->exitMiniboss = true;
    Enemy::SetAllEnemiesMode5();
    Enemy::FlagAllEnemies();
    Enemy::ClearAllCoinsToDrop();
    // Both bats carry coinsFlagged by now, yet the count is 1: it follows exitMiniboss, set on b
    // alone.
    EXPECT_EQ(Enemy::CountFlaggedEnemies(), 1);
    for (const auto& e : {a, b}) {
        EXPECT_EQ(e->activationDistance, 5);
        EXPECT_TRUE(e->coinsFlagged);
        EXPECT_EQ(e->coinsToDrop, 0);
    }
}

TEST_F(LevelListsTest, FlaggedEntitiesDieInListOrder) {
    std::vector<Ref<Thing>> things;
    for (int i = 0; i < 4; ++i) {
        things.push_back(New<Thing>());
        things.back()->Entity::New();
    }
    // Marks the second and fourth, so the dead list shows both the choice and the order, and two
    // entities stay listed.
    things[1]->markedToDie = things[3]->markedToDie = true;
    DieAllFlaggedEntities();
    EXPECT_EQ(levelLists().dead.ToArray(), (std::vector<Ref<Entity>>{things[1], things[3]}));
    EXPECT_EQ(levelLists().entities.Count(), 2);
}

TEST_F(LevelListsTest, TeardownKeepsPlayersAndPersistentObjects) {
    test::Floor floor = test::DrawFloor({"#@.#"});
    Ref<Thing> keeper = New<Thing>();
    keeper->persistent = true;
    keeper->Entity::New();
    bat(2, 0);
    DieAllNonPersistentEntities();
    // The floor's tiles are in the render list too, so this also shows that they went along with
    // the bat. The player comes before the keeper because it was created first.
    EXPECT_EQ(levelLists().render.ToArray(), (std::vector<Ref<RenderableObject>>{floor.player, keeper}));
    EXPECT_TRUE(levelLists().dead.IsEmpty());
    EXPECT_FALSE(levelLists().deleting);
}

// A bat that, in its death, notes what it sees of the tiles and turns the wall at (3, 0), dead by
// then, into floor.
class TileChangingBat : public Bat {
public:
    // Five values in fixed order: torch tile deleted, torch tile collides, torch tile in the light
    // list, later tile deleted, and the count of tile changes so far.
    std::vector<int32_t> seen;
    void Die() override {
        const Tile* torch = Level::GetTileAt(0, 0);
        const Tile* later = Level::GetTileAt(9, 0);
        seen = {torch->deleted, torch->collides, levelLists().lights.Contains(torch), later->deleted,
                levelState().tileChangeCount};
        // Replaces a tile in the middle of the teardown pass, so the pass must cope with a new
        // tile that was not there when it began.
        Level::SetTileAt(3, 0, kTileFloor, -1);
        Bat::Die();
    }
};

struct Teardown {
    std::vector<int32_t> seenByBat;
    int32_t changes = 0;
    bool playerAloneListed = false;
    // The wall replaced during the pass is gone; every tile of the map died and left its lists.
    bool tilesDead = false;
};

// Tears down a floor of tiles, a torch and a tile-changing bat with the given pass.
Teardown tearDownFloor(void (*pass)()) {
    test::Floor floor = test::DrawFloor({"#@.#"});
    Level::GetTileAt(0, 0)->AddTorch();
    // Created after the map's tiles and before the dirt wall at (9, 0). In list order the bat thus
    // dies after the torch tile and before that wall, which is what its notes rely on.
    Ref<TileChangingBat> changer = New<TileChangingBat>();
    changer->Enemy::New();
    test::PutTile(9, 0, kTileDirtWall);
    // A weak reference, so that the test does not itself keep the replaced wall alive; it expires
    // once the last owner lets go.
    const WeakRef<Tile> replaced = Level::GetTileAt(3, 0)->self<Tile>();
    pass();
    Teardown seen{changer->seen, levelState().tileChangeCount};
    seen.playerAloneListed =
        levelLists().render.ToArray() == std::vector<Ref<RenderableObject>>{floor.player} &&
        levelLists().lights.IsEmpty();
    seen.tilesDead = replaced.expired();
    // Starts from the replaced wall's result and can only turn false: one tile still undeleted, or
    // still marked as leaving its lists, is enough.
    levelState().tileMap.ForEachInPlace(
        [&seen](const Tile& tile) { seen.tilesDead = seen.tilesDead && tile.deleted && !tile.leavingLists; });
    return seen;
}

// The pass the teardown replaces: every object dies and leaves its lists in turn.
void dieOneAtATime() {
    LevelLists& lists = levelLists();
    lists.deleting = true;
    // Serves as the reference for the real teardown. Objects die while the list is being walked,
    // so tiles created by a death are appended and reached by the same pass.
    lists.render.ForEach([](const Ref<RenderableObject>& object) {
        if (!object->persistent && !object->isPlayer) object->Die();
    });
    lists.dead.Clear();
    lists.deleting = false;
}

TEST_F(LevelListsTest, TeardownLooksToEveryDeathAsOneObjectAtATime) {
    const Teardown expected = tearDownFloor(dieOneAtATime);
    // Restarts the fixture so that the second run does not inherit tiles, lists or counts from the
    // first. The first result holds plain values and survives this.
    TearDown();
    SetUp();
    const Teardown torn = tearDownFloor(DieAllNonPersistentEntities);
    EXPECT_EQ(torn.seenByBat, expected.seenByBat);
    // Pins the first four notes to known values, so two equally wrong runs cannot pass. The tile
    // change count is compared with itself here; it is really checked by the comparison of both
    // runs above.
    EXPECT_EQ(expected.seenByBat, (std::vector<int32_t>{true, false, false, false, expected.seenByBat[4]}));
    EXPECT_EQ(torn.changes, expected.changes);
    EXPECT_TRUE(torn.playerAloneListed && expected.playerAloneListed);
    EXPECT_TRUE(torn.tilesDead && expected.tilesDead);
}

TEST_F(LevelListsTest, DistanceToClosestPlayer) {
    // With no player to measure to, the answer is the large stand-off value 99999 rather than an
    // error.
    EXPECT_FLOAT_EQ(DistanceToClosestPlayer(0, 0, false), 99999.0f);
    test::Floor floor = test::DrawFloor({"@"}, 3, 4);
    EXPECT_FLOAT_EQ(DistanceToClosestPlayer(0, 0, false), 5.0f);
    Ref<Thing> follower = New<Thing>();
    follower->x = 1;
    levelLists().followers.Add(follower);
    EXPECT_FLOAT_EQ(DistanceToClosestPlayer(0, 0, true), 1.0f);
    EXPECT_EQ(FindPositionedObjectAt(1, 0), follower);
    // A player marked to die no longer counts, and the follower at distance 1 is ignored when the
    // flag is false, so the result falls back to 99999.
    floor.player->markedToDie = true;
    EXPECT_FLOAT_EQ(DistanceToClosestPlayer(0, 0, false), 99999.0f);
}

TEST_F(LevelListsTest, DoorsBesideACell) {
    test::DrawFloor({".M.+"});
    EXPECT_TRUE(IsNextToDoor(0, 0));
    // Once doorOpenBeat is set, the free function no longer counts the door at x = 1. Cell 2 still
    // answers true because of the other door at x = 3.
    Level::GetTileAt(1, 0)->doorOpenBeat = 7;
    EXPECT_FALSE(IsNextToDoor(0, 0));
    EXPECT_TRUE(IsNextToDoor(2, 0));
    EXPECT_TRUE(Level::IsNextToDoor(0, 0));  // the map's own test counts any metal door
}

TEST_F(LevelListsTest, RandomOrthogonalDirectionDrawsTwice) {
    for (int i = 0; i < 20; ++i) {
        DrawRecorder draws;
        const Ref<Point> step = RandomOrthogonalDirection();
        // Two draws are made whatever the outcome, so the random sequence advances equally for all
        // directions. The absolute values adding up to 1 rule out both diagonals and standing
        // still.
        EXPECT_EQ(draws.draws().size(), 2u);
        EXPECT_EQ(std::abs(step->x) + std::abs(step->y), 1);
    }
}

}  // namespace
}  // namespace ossar
