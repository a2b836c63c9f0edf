/*
 * Checks the search for a free cell in a rect, a room or room data, together with the adjacent
 * wall test, the wall point on a room's edge and the installed placement hooks. The tests draw a
 * small floor, put enemies, objects, traps, exits or special tiles on it, and compare the returned
 * point and often the recorded random draws too, because the number and ranges of draws are part
 * of the expected behaviour. A plainly written reference search, started from the same seed on
 * crowded random floors, is the yardstick for the real one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Thing.h"
#include "levellib/map/BlobRoom.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RectRoom.h"
#include "levellib/map/RoomData.h"
#include "levellib/map/ShrinePlacement.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/PopulationHooks.h"
#include "levellib/population/TileHelpers.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/SpikeTrap.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::PutTile;
using test::RandomStateGuard;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Position and width are set before New runs, so the bat enters the level already in place. The
// qualified call runs Enemy's own New and bypasses any override in Bat.
Ref<Bat> batAt(int32_t x, int32_t y, int32_t width = 1) {
    Ref<Bat> bat = New<Bat>();
    bat->x = x;
    bat->y = y;
    bat->width = width;
    bat->Enemy::New();
    return bat;
}

// A colliding entity that is not an Enemy, so it can refuse a cell only through the solid entity
// half of the occupant test.
Ref<Thing> blockerAt(int32_t x, int32_t y) {
    Ref<Thing> thing = New<Thing>();
    thing->x = x;
    thing->y = y;
    thing->collides = true;
    thing->Entity::New();
    return thing;
}

// The handle is dropped at once; the trap lives on through the level's own lists, which New puts
// it in.
void trapAt(int32_t x, int32_t y) { New<SpikeTrap>()->New(x, y); }

Ranges repeated(std::pair<int32_t, int32_t> range, size_t count) { return Ranges(count, range); }

// A null point gives false, so a search that found nothing fails the expectation instead of being
// dereferenced.
bool samePoint(const Ref<Point>& p, int32_t x, int32_t y) { return p && p->x == x && p->y == y; }

class FreePointSearchTest : public test::LevelTest {};

TEST_F(FreePointSearchTest, FullInteriorGivesNullAfter999TriesOfTwoDraws) {
    DrawFloor({"#####",  //
               "#...#",  //
               "#...#",  //
               "#...#",  //
               "#####"});
    for (int32_t x = 1; x <= 3; ++x)
        for (int32_t y = 1; y <= 3; ++y) batAt(x, y);
    RandomStateGuard state(4242, -1);
    DrawRecorder draws;
    // A width of 4 gives the range (0, 4 - 2), added to x + 1, so the draws cover columns 1 to 3,
    // and the rows work alike. All nine cells hold a bat, so each of the 999 tries spends its two
    // draws and fails.
    EXPECT_EQ(GetFreePointInRect(0, 0, 4, 4, true, true, false), nullptr);
    EXPECT_EQ(draws.ranges(), repeated({0, 2}, 1998));
}

// A room with one interior cell, (1, 1), inside open floor: every try draws the same cell, so a
// refused cell costs all 999 tries and a repeated candidate keeps spending them.
struct CellCase {
    const char* name;
    std::function<void()> setUp;
    std::array<bool, 6>
        flags;  // checkOccupied, checkExit, checkTrap, avoidLiquid, allowNextToWall, allowType19
    // True expects (1, 1) from the first try, false expects null after all 999.
    bool accepted;
};

// The last two flags are permissions, not tests, so the strictest setting has them false and the
// loosest has them true.
constexpr std::array<bool, 6> kAll{true, true, true, true, false, false};
constexpr std::array<bool, 6> kNone{false, false, false, false, true, true};

TEST_F(FreePointSearchTest, EachTestRefusesItsCellAndOnlyWhenSwitchedOn) {
    // Many refusing rows are paired with one that changes only the flag concerned and is accepted,
    // which shows that the refusal came from that test and no other. A wall on the cell itself is
    // refused by the occupant test, because the adjacent wall test ignores the cell it is asked
    // about. An enemy marked deleted still blocks while it is listed, whereas a plain object
    // marked deleted does not.
    const CellCase cases[] = {
        {"plain floor", [] {}, kAll, true},
        {"enemy", [] { batAt(1, 1); }, kAll, false},
        {"enemy, occupant test off", [] { batAt(1, 1); }, {false, true, true, true, false, false}, true},
        {"enemy that does not collide", [] { batAt(1, 1)->collides = false; }, kAll, false},
        {"enemy out of play, not colliding",
         [] {
             // Both changes are needed before the bat is ignored: the rows that only clear
             // collides or only set outOfPlay are still refused.
             Ref<Bat> bat = batAt(1, 1);
             bat->outOfPlay = true;
             bat->collides = false;
         },
         kAll, true},
        {"enemy out of play, colliding", [] { batAt(1, 1)->outOfPlay = true; }, kAll, false},
        {"enemy marked deleted, still listed", [] { batAt(1, 1)->RenderableObject::Delete(); }, kAll, false},
        {"dead enemy", [] { batAt(1, 1)->Die(); }, kAll, true},
        {"wide enemy from the left", [] { batAt(0, 1, 2); }, kAll, false},
        {"tall enemy from above", [] { batAt(1, 0)->height = 2; }, kAll, false},
        {"enemy up and to the left, reaching no further", [] { batAt(0, 0); }, kAll, true},
        {"colliding object", [] { blockerAt(1, 1); }, kAll, false},
        {"object that does not collide", [] { blockerAt(1, 1)->collides = false; }, kAll, true},
        {"colliding object marked deleted", [] { blockerAt(1, 1)->Delete(); }, kAll, true},
        {"exit", [] { Level::AddExit(1, 1, -3, -3); }, kAll, false},
        {"exit, exit test off",
         [] { Level::AddExit(1, 1, -3, -3); },
         {true, false, true, true, false, false},
         true},
        {"trap", [] { trapAt(1, 1); }, kAll, false},
        {"trap, trap test off", [] { trapAt(1, 1); }, {true, true, false, true, false, false}, true},
        {"water", [] { PutTile(1, 1, kTileWater); }, kAll, false},
        {"deep water", [] { PutTile(1, 1, kTileDeepWater); }, kAll, false},
        {"tar", [] { PutTile(1, 1, kTileTar); }, kAll, false},
        {"tar, liquid allowed",
         [] { PutTile(1, 1, kTileTar); },
         {true, true, true, false, false, false},
         true},
        {"hot coal is no liquid", [] { PutTile(1, 1, kTileHotCoal); }, kAll, true},
        {"diagonal wall", [] { PutTile(2, 2, kTileDirtWall); }, kAll, false},
        {"diagonal wall, walls allowed",
         [] { PutTile(2, 2, kTileDirtWall); },
         {true, true, true, true, true, false},
         true},
        {"wall on the cell itself", [] { PutTile(1, 1, kTileDirtWall); }, kAll, false},
        {"wall on the cell, occupant test off",
         [] { PutTile(1, 1, kTileDirtWall); },
         {false, true, true, true, true, false},
         true},
        {"open metal door beside", [] { PutTile(1, 0, kTileMetalDoor)->doorOpenBeat = 3; }, kAll, true},
        {"closed metal door beside", [] { PutTile(1, 0, kTileMetalDoor); }, kAll, false},
        {"type 19", [] { PutTile(1, 1, kTileSealedFloor); }, kAll, false},
        {"type 19 allowed",
         [] { PutTile(1, 1, kTileSealedFloor); },
         {true, true, true, true, false, true},
         true},
        {"no tile", [] { levelState().tileMap.Set(1, 1, nullptr); }, kAll, true},
        {"everything, every test off",
         [] {
             // Every obstacle is present at once, with the wall on the diagonal neighbour (0, 0),
             // so acceptance proves that no test runs when its flag is off.
             batAt(1, 1);
             trapAt(1, 1);
             Level::AddExit(1, 1, -3, -3);
             PutTile(1, 1, kTileSealedFloor);
             PutTile(0, 0, kTileDirtWall);
         },
         kNone, true},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row put down, which could otherwise refuse the cell in this
        // one.
        test::LevelTest::TearDown();
        // The picture starts at (-1, -1) and reaches (3, 3), so (1, 1) has open floor on all sides
        // and no wall unless the row adds one.
        DrawFloor({".....", ".....", ".....", ".....", "....."}, -1, -1);
        c.setUp();
        const auto& f = c.flags;
        RandomStateGuard state(99, -1);
        DrawRecorder draws;
        // A width and height of 2 give the range (0, 0) on both axes, so 0 + 1 + 0 makes every
        // candidate (1, 1).
        const Ref<Point> p = GetFreePointInRectRoom(0, 0, 2, 2, f[0], f[1], f[2], f[3], f[4], f[5]);
        if (c.accepted) {
            EXPECT_TRUE(samePoint(p, 1, 1));
            EXPECT_EQ(draws.ranges(), repeated({0, 0}, 2));
        } else {
            EXPECT_EQ(p, nullptr);
            // A repeated candidate still costs a full try: 999 tries of two draws are 1998.
            EXPECT_EQ(draws.ranges(), repeated({0, 0}, 1998));
        }
    }
}

// The occupant test walks the entity list alone and finds the enemies there: an enemy stays on
// the entity list for as long as it is on the enemy list, however it ends.
TEST_F(FreePointSearchTest, AListedEnemyIsAlwaysAListedEntity) {
    const std::pair<const char*, std::function<void(Bat&)>> endings[] = {
        {"placed", [](Bat&) {}},
        {"died", [](Bat& bat) { bat.Die(); }},
        {"deleted", [](Bat& bat) { bat.Delete(); }},
        {"marked deleted", [](Bat& bat) { bat.RenderableObject::Delete(); }},
        {"died after being marked deleted",
         [](Bat& bat) {
             bat.RenderableObject::Delete();
             bat.Die();
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // This reference keeps the bat alive after the lists let go of it, so its address is still
        // good for the lookups below. Bats of earlier endings stay on the same cell but do no
        // harm, as the lookup goes by pointer.
        const Ref<Bat> bat = batAt(1, 1);
        end(*bat);
        // Only agreement between the two lists is checked: being on both or on neither passes.
        EXPECT_EQ(levelLists().enemies.Contains(bat.get()), levelLists().entities.Contains(bat.get()));
    }
}

TEST_F(FreePointSearchTest, HasAdjacentWallLooksAtTheEightNeighboursOnly) {
    DrawFloor({"...",  //
               "...",  //
               "..."});
    EXPECT_FALSE(HasAdjacentWall(1, 1));
    // A wall on the asked cell itself does not count as adjacent.
    PutTile(1, 1, kTileDirtWall);
    EXPECT_FALSE(HasAdjacentWall(1, 1));
    for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 2}}) {
        // The floor is redrawn for each neighbour so that exactly one wall is present; a wall left
        // from the previous turn would let this one pass by itself.
        test::LevelTest::TearDown();
        DrawFloor({"...", "...", "..."});
        PutTile(x, y, kTileStoneWall);
        EXPECT_TRUE(HasAdjacentWall(1, 1)) << x << "," << y;
    }
}

// With width 1 the x draw is RandomIntInRange(0, -1) = -1, so candidates lie on column x.
TEST_F(FreePointSearchTest, WidthOneRectDrawsMinusOneAndUsesColumnX) {
    DrawFloor({".....", ".....", ".....", "....."});
    DrawRecorder draws;
    // The column is 2 + 1 - 1 = 2. The height of 4 gives the second range (0, 2), so rows 1 to 3
    // are possible, and as all of them are floor the first try succeeds with two draws.
    const Ref<Point> p = GetFreePointInRect(2, 0, 1, 4, true, true, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 2);
    ASSERT_EQ(draws.draws().size(), 2u);
    EXPECT_EQ(draws.draws()[0].result, -1);
    EXPECT_EQ(draws.ranges(), (Ranges{{0, -1}, {0, 2}}));
}

TEST_F(FreePointSearchTest, RoomSearchUsesTheRoomsRandomPoint) {
    DrawFloor({"......", "......", "......", "......"});
    batAt(1, 1);
    BlobRoom blob;
    blob.AddRect(0, 0, 2, 2);  // one floor cell, (1, 1), taken
    DrawRecorder draws;
    EXPECT_EQ(GetFreePointInRoom(blob, true, true, false), nullptr);
    // A blob room makes a single draw per try, here over its one floor cell, so 999 tries leave
    // 999 draws and not 1998.
    EXPECT_EQ(draws.ranges(), repeated({0, 0}, 999));
    EXPECT_TRUE(samePoint(GetFreePointInRoomFlagged(blob, false, true, true, true, true, false), 1, 1));

    // The recorder still holds the draws of both blob searches, which would hide the two made
    // next.
    draws.clear();
    const RectRoom room(Rect(2, 0, 3, 3));
    const Ref<Point> p = GetFreePointInRoom(room, true, true, false);
    ASSERT_TRUE(p);
    // A rect room draws x and y separately: a width and height of 3 give (0, 1) for each.
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 1}, {0, 1}}));
}

TEST_F(FreePointSearchTest, RoomDataFormsForwardTheirDefaults) {
    DrawFloor({"#####", "#~..#", "#...#", "#####"});
    PutTile(2, 1, kTileSealedFloor);
    PutTile(3, 1, kTileSealedFloor);
    // The bats fill row 2, which leaves row 1 as the only place a search can succeed.
    for (int32_t x = 1; x <= 3; ++x) batAt(x, 2);
    const RoomData room(0, 0, 4, 3, 0, false);
    // Only (1, 1) water and (2, 1), (3, 1) type 19 are free of enemies.
    RandomStateGuard state(5, -1);
    // By default this form accepts type 19 and cells beside a wall but keeps off liquid, so the
    // answer is (2, 1) or (3, 1). Passing false refuses type 19 as well, and nothing is left.
    const Ref<Point> withType19 = GetFreePointInRoomData(room);
    ASSERT_TRUE(withType19);
    EXPECT_EQ(withType19->y, 1);
    EXPECT_NE(withType19->x, 1);
    EXPECT_EQ(GetFreePointInRoomData(room, false), nullptr);
    // This form accepts liquid but refuses type 19, which leaves the water cell. Its second
    // argument is the permission to stand next to a wall.
    EXPECT_TRUE(samePoint(GetFreePointInRoomDataAllowLiquid(room, true), 1, 1));
    EXPECT_EQ(GetFreePointInRoomDataAllowLiquid(room, false), nullptr);  // every cell touches a wall
    EXPECT_NE(GetFreePointInRect(Rect(0, 0, 4, 3), true, true, true), nullptr);
}

// The search as written out plainly: a set of tried cells and every test on every new cell.
Ref<Point> referenceSearch(const Rect& r, bool liquid, bool wallOk, bool type19Ok) {
    // The three flags do not point the same way: liquid true means keep off liquid, while wallOk
    // and type19Ok true mean that such cells are allowed.
    std::set<std::pair<int32_t, int32_t>> tried;
    for (int32_t i = 0; i < 999; ++i) {
        const int32_t x = r.x + 1 + RandomIntInRange(0, r.w - 2);
        const int32_t y = r.y + 1 + RandomIntInRange(0, r.h - 2);
        // A refused cell stays refused during one search, so a repeat skips the tests but still
        // uses up a try and its two draws.
        if (!tried.insert({x, y}).second) continue;
        if (Level::IsSolidEntityAt(x, y, false) || Enemy::GetEnemyAt(x, y)) continue;
        // An x of -4 stands for no exit on the cell; the exits these tests add lead to -3 and so
        // refuse it.
        if (GetExitDestination(x, y)->x != -4 || Trap::GetTrapAt(x, y)) continue;
        const Tile* t = Level::GetTileAt(x, y);
        // A cell without a tile passes this test and the type 19 test.
        if (liquid && t && (t->type == 4 || t->type == 5 || t->type == 8)) continue;
        if (!wallOk && HasAdjacentWall(x, y)) continue;
        if (!type19Ok && t && t->type == 19) continue;
        return NewPoint(x, y);
    }
    return nullptr;
}

// Crowded random floors, where most searches run long enough to use the marked window: the
// answers and the draws agree with the plain search.
TEST_F(FreePointSearchTest, CrowdedFloorsAgreeWithThePlainSearch) {
    for (int32_t floor = 0; floor < 40; ++floor) {
        SCOPED_TRACE(floor);
        test::LevelTest::TearDown();
        RandomStateGuard layout(1000 + floor, -1);
        // With sizes of at least 2 the rects below stay within columns -1 to 3 + 10 - 1 = 12 and
        // rows -1 to 3 + 8 - 1 = 10, so the floor runs one cell further on the far sides to give
        // the last cells neighbours.
        for (int32_t x = -1; x <= 13; ++x)
            for (int32_t y = -1; y <= 11; ++y) {
                // One roll settles the whole cell. Below 11 it picks a special tile, 20 to 69 a
                // bat, 70 to 84 a trap and 85 to 94 a blocker, so about half the cells hold a bat.
                const int32_t roll = RandomIntInRange(0, 99);
                PutTile(x, y, roll < 6 ? kTileDirtWall : roll < 9 ? kTileWater : roll < 11 ? 19 : 0);
                if (roll >= 20 && roll < 70) {
                    Ref<Bat> bat = batAt(x, y, roll < 25 ? 2 : 1);
                    // Rolls 30 and 31 give a bat out of play that collides, 32 and 33 one that is
                    // out of play and does not collide, and 34 and 35 one that only does not
                    // collide. Of these just 32 and 33 leave the cell free.
                    bat->outOfPlay = roll >= 30 && roll < 34;
                    bat->collides = roll < 32 || roll > 35;
                }
                if (roll >= 70 && roll < 85) trapAt(x, y);
                if (roll >= 85 && roll < 95) blockerAt(x, y)->collides = roll != 90;
            }
        Level::AddExit(4, 4, -3, -3);
        const Rect rect(RandomIntInRange(-2, 3), RandomIntInRange(-2, 3), RandomIntInRange(1, 10),
                        RandomIntInRange(1, 8));
        const bool flags[3] = {RandomBool(), RandomBool(), RandomBool()};
        for (int32_t seed = 1; seed <= 5; ++seed) {
            RandomStateGuard run(seed * 7919, -1);
            const Ref<Point> expected = referenceSearch(rect, flags[0], flags[1], flags[2]);
            // The state is saved before the second guard sets the same seed again, so both
            // searches start alike and their final seeds can be compared. Equal seeds mean that
            // both drew equally often.
            const RandomState after = randomState();
            RandomStateGuard again(seed * 7919, -1);
            const Ref<Point> got = GetFreePointInRect(rect, flags[0], flags[1], flags[2]);
            EXPECT_EQ(randomState().randomSeed, after.randomSeed);
            // Stops here if only one search found a cell, so expected is not null wherever got is
            // used below.
            ASSERT_EQ(got == nullptr, expected == nullptr);
            if (got) {
                EXPECT_TRUE(samePoint(got, expected->x, expected->y));
            }
        }
    }
}

TEST_F(FreePointSearchTest, WallEdgeWithoutWallsReturnsTheLastOf500Candidates) {
    DrawFloor({".....", ".....", ".....", "....."});
    PutTile(3, 2, kTileDirtWall);  // the far corner of (1, 0, 2, 2): never drawn
    DrawRecorder draws;
    const Point p = RandomWallPointOnRoomEdge(1, 0, 2, 2);
    // Each of the 500 tries draws a side and then a position along it. The count is asserted first
    // because the loop below reads the draws in pairs.
    ASSERT_EQ(draws.draws().size(), 1000u);
    std::set<std::pair<int32_t, int32_t>> candidates;
    Point last;
    for (size_t i = 0; i < 1000; i += 2) {
        const int32_t side = draws.draws()[i].result;
        const test::Draw& along = draws.draws()[i + 1];
        EXPECT_EQ(draws.draws()[i].hi, 3);
        EXPECT_EQ(along.hi, 1);  // h - 1 and w - 1 are both 1 here
        const int32_t v = along.result;
        // Rebuilds each candidate from its pair of draws: sides 0 and 1 are the columns 1 and 1 +
        // 2, sides 2 and 3 the rows 0 and 0 + 2. Side 1 with v = 1 is (3, 1); the far corner (3,
        // 2) would need v = 2, which is out of range.
        last = side == 0   ? Point(1, v)
               : side == 1 ? Point(3, v)
               : side == 2 ? Point(1 + v, 0)
                           : Point(1 + v, 2);
        candidates.insert({last.x, last.y});
    }
    EXPECT_TRUE(PointsEqual(p, last));
    EXPECT_EQ(candidates.count({3, 2}), 0u);
    EXPECT_EQ(candidates.size(), 7u);  // the eight outline cells but the far corner
}

TEST_F(FreePointSearchTest, WallEdgeStopsAtTheFirstWall) {
    DrawFloor({"#####", "#...#", "#...#", "#####"});
    DrawRecorder draws;
    // The outline of this rect is wall all the way round, so the first candidate already succeeds,
    // whichever side is drawn.
    const Point p = RandomWallPointOnRoomEdge(0, 0, 4, 3);
    EXPECT_TRUE(IsWallAt(p.x, p.y, false));
    EXPECT_EQ(draws.draws().size(), 2u);
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 3));
}

// Runs its tests with the population hooks in place of the default placement hooks. They are
// installed after the base set-up and reset before the base tear-down, so they do not reach into
// later tests.
class InstalledHooksTest : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        InstallPopulationHooks();
    }
    void TearDown() override {
        ResetPlacementHooks();
        LevelTest::TearDown();
    }
};

TEST_F(InstalledHooksTest, ShrinePointComesFromTheFreePointSearch) {
    DrawFloor({"#########",  //
               "#.......#",  //
               "#.......#",  //
               "#.......#",  //
               "#.......#",  //
               "#########"});
    levelState().rooms.push_back(New<RoomData>(0, 0, 8, 5, 0, false));
    RandomStateGuard state(31, -1);
    DrawRecorder draws;
    const Ref<Point> p = GetShrinePlacementPoint();
    ASSERT_TRUE(p);
    // The room is shrunk by one cell on each side to (1, 1, 6, 3), so x is 1 + 1 plus a draw from
    // 0 to 4, which gives 2 to 6. The point therefore keeps a cell away from the walls at columns
    // 0 and 8.
    EXPECT_GE(p->x, 2);
    EXPECT_LE(p->x, 6);
    EXPECT_EQ(draws.ranges().front(), std::make_pair(0, 0));     // the room
    EXPECT_EQ(draws.ranges()[1], std::make_pair(0, 8 - 2 - 2));  // x inside (1, 1, 6, 3)
    EXPECT_FALSE(placementHooks().hasItemAt(p->x, p->y));
}

}  // namespace
}  // namespace ossar
