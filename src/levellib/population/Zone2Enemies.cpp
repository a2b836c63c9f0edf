// Zone 2's enemy recipe: light mushrooms first, then skeleton mages, armoured skeletons,
// mushrooms, golems, armadillos, moles, wights, bats, clones and tar monsters.
#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/game/GameData.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/RecipeSteps.h"
#include "levellib/population/ZoneEnemies.h"

namespace ossar {

namespace {
using namespace recipe;

// One list serves all three floors, while the recipe rows below change with the floor. The closing
// 5 equals the number of entries, so an entry added or dropped means looking at it too. The
// skeleton mage alone has its own search, PNoWall, and the kSkip mark.
constexpr KindDraw kExtraEnemies{{{
                                     At(Found, Fixed<Wight, 1>),
                                     At(PNoWall, Drawn<SkeletonMage, 2, 3>, kSkip),
                                     At(Found, Drawn<ArmoredSkeleton, 2, 3>),
                                     At(Found, Drawn<Bat, 1, 2>),
                                     At(Found, Drawn<Armadillo, 1, 2>),
                                 }},
                                 5};

// Rows run from top to bottom, and a row with two outcomes places one or the other, so the
// armoured skeleton and mushroom of the second row exclude each other there. Separate rows do not:
// a room may still get a mushroom from the fourth row.
constexpr RecipeRow kFloor1[] = {
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<SkeletonMage, 1>))},
    {RowTest::DrawIsNotZero, 1, Put(At(P, Fixed<ArmoredSkeleton, 1>)), Put(At(P, Fixed<Mushroom, 1>))},
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Armadillo, 1>))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<Mushroom, 1>)), Put(At(P, Fixed<Golem, 1>))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Golem, 1>), At(P, Fixed<ArmoredSkeleton, 1>), At(P, Fixed<Armadillo, 1>),
         At(P, Fixed<Sarcophagus, 1>, kOnlyWithRunFlag4))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<ArmoredSkeleton, 1>)), Put(At(P, Fixed<Clone, 1>))},
};

// This row and the two mushroom rows are not in a floor table themselves. Then() nests them as one
// outcome of a row, so their own test comes on top of the outer one, and the outcome can end with
// nothing placed.
constexpr RecipeRow kMole{RowTest::DrawIsZero, 1, Put(At(P, Fixed<Mole, 1>))};
constexpr RecipeRow kMushroom1{RowTest::DrawIsZero, 1, Put(At(P, Fixed<Mushroom, 1>))};
// Level 2 mushrooms serve floor 3 and also the armadillo row of floor 2, so a change here touches
// both floors.
constexpr RecipeRow kMushroom2{RowTest::DrawIsZero, 1, Put(At(P, Fixed<Mushroom, 2>))};

// kRoomDone is the second outcome of the last row, so a row added below it would be reached only
// by rooms that took the bat outcome.
constexpr RecipeRow kFloor2[] = {
    {RowTest::DrawIsZero, 1, Put(At(P, Drawn<SkeletonMage, 1, 2>))},
    {RowTest::DrawIsNotZero, 5, Then(kMole), Put(At(P, Fixed<Wight, 1>))},
    {RowTest::DrawIsNotZero, 2, Then(kMushroom1), Put(At(P, Fixed<Golem, 1>))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Golem, 2>), At(P, Fixed<ArmoredSkeleton, 2>), At(P, Fixed<Armadillo, 1>),
         At(P, Fixed<Sarcophagus, 2>, kOnlyWithRunFlag4))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<ArmoredSkeleton, 1>)), Put(At(P, Fixed<Clone, 1>))},
    {RowTest::DrawIsNotZero, 1, Then(kMushroom2), Put(At(P, Drawn<Armadillo, 1, 2>))},
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Bat, 1>)), kRoomDone},
};

// The two bat rows are tested separately, so one room can get a level 1 and a level 2 bat. Exit
// rooms grow by level rather than number: the armoured skeleton goes 1, 2, 3 over the three floors
// and the golem 1, 2, 2.
constexpr RecipeRow kFloor3[] = {
    {RowTest::DrawIsZero, 1, Put(At(P, Drawn<SkeletonMage, 2, 3>))},
    {RowTest::DrawIsNotZero, 4, Then(kMole), Put(At(P, Fixed<Wight, 1>))},
    {RowTest::DrawIsNotZero, 2, Then(kMushroom2), Put(At(P, Fixed<Golem, 2>))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Golem, 2>), At(P, Fixed<ArmoredSkeleton, 3>), At(P, Fixed<Armadillo, 2>),
         At(P, Fixed<Sarcophagus, 3>, kOnlyWithRunFlag4))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<ArmoredSkeleton, 2>)), Put(At(P, Fixed<Clone, 1>))},
    {RowTest::DrawIsZero, 2, Put(At(P, Fixed<ArmoredSkeleton, 3>))},
    {RowTest::DrawIsNotZero, 3, Then(kMushroom2), Put(At(P, Drawn<Armadillo, 1, 2>))},
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Bat, 1>))},
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Bat, 2>))},
    {RowTest::DrawIsZero, 2, Put(At(Tar, Fixed<TarMonster, 1>, kSkip)), kRoomDone},
};

// The order here is the floor order; RecipeForFloor picks one of the three tables.
constexpr FloorRecipes kFloors{kFloor1, kFloor2, kFloor3};

// The number in a row is the highest index into its results: 6 for the seven of the last row, 1
// for the golem's two, and -1 where there is just one. Change it together with the list. The last
// row has no IsA test and covers kinds not named above it, so it belongs at the end.
constexpr UpgradeRow kTableA[] = {
    {IsA<ArmoredSkeleton>, -1, {SameLevel<Lich>}},
    {IsA<SkeletonMage>, -1, {SameLevel<Warlock>}},
    {IsA<Mushroom>, -1, {SameLevel<Blademaster>}},
    {IsA<Armadillo>, -1, {AtLevel<Armadillo, 3>}},
    {IsA<Golem>, 1, {AtLevel<Golem, 3>, AtLevel<Yeti, 1>}},
    {IsA<Wight>, -1, {nullptr}},
    {IsA<Bat>, -1, {AtLevel<Bat, 4>}},
    {nullptr,
     6,
     {DrawnLevel<Beetle, 1, 2>, AtLevel<Hellhound, 1>, DrawnLevel<ShoveMonster, 1, 2>,
      AtLevel<GoblinBomber, 1>, AtLevel<SleepingGoblin, 1>, DrawnLevel<Monkey, 3, 4>, AtLevel<Pixie, 1>}},
};

// Wights and bats have no row here and fall to the last one, with its eleven results and index
// limit 10. The Shifted entries move the old level and then bound it: a level 3 skeleton mage
// gives a slime of 3 + 3 = 6, held to 5.
constexpr UpgradeRow kTableB[] = {
    {IsA<ArmoredSkeleton>,
     3,
     {SameLevel<Lich>, SameLevel<Skeleton>, SameLevel<Skull>, SameLevel<SkeletonKnight>}},
    {IsA<SkeletonMage>,
     3,
     {Shifted<Warlock, -1, 1>, SameLevel<Monkey>, SameLevel<ElectricMage>, Shifted<Slime, 3, INT32_MIN, 5>}},
    {IsA<Mushroom>, 2, {SameLevel<Blademaster>, AtLevel<Gorgon, 1>, ElementalByLevel}},
    {IsA<Armadillo>, 2, {AtLevel<Armadillo, 3>, AtLevel<Zombie, 1>, SameLevel<Goblin>}},
    {IsA<Golem>, 2, {AtLevel<Golem, 3>, SameLevel<Orc>, AtLevel<Yeti, 1>}},
    {nullptr,
     10,
     {DrawnLevel<Beetle, 1, 2>, AtLevel<Hellhound, 1>, DrawnLevel<ShoveMonster, 1, 2>,
      AtLevel<GoblinBomber, 1>, AtLevel<SleepingGoblin, 1>, DrawnLevel<Monkey, 3, 4>, DrawnLevel<Skull, 1, 3>,
      DrawnLevel<Skeleton, 1, 3>, DrawnLevel<Devil, 1, 2>, AtLevel<WaterBall, 1>, AtLevel<Pixie, 1>}},
};

// Created by its own New alone, which registers it once.
Ref<Enemy> lightMushroom(int32_t x, int32_t y) {
    return ossar::New<MushroomLight>()->New(x, y, 1, false, false);
}

// Exit room enemies come first and stay even when the mushroom step fails. That failure ends the
// room, so minibosses, extra enemies and the floor recipe are all left out.
void placeRoomEnemies(const RoomData& room) {
    PlaceExitRoomEnemies(room);
    if (!PlaceOneOrTwoOnDryCells(room, lightMushroom)) return;
    PlaceMinibosses(RoomOver(room), room.exitRoom);
    const RunState& run = runState();
    // Run flag 0x4 adds one to the count for each room, so a count of 2 becomes 3.
    PlaceExtraEnemies(room, GetExtraEnemiesPerRoom(run) + ((run.runFlags & 0x4) != 0 ? 1 : 0), kExtraEnemies);
    RunRecipe(room, RecipeForFloor(kFloors));
}
}  // namespace

// The upgrade pass works on enemies that already stand on the floor, so it has to follow the walk
// over all rooms.
void PlaceEnemiesZone2() {
    WalkRooms(false, placeRoomEnemies);
    // Table A's range has no lower end and table B's starts at 100: a value of 50 lies only in the
    // first, 150 in both.
    UpgradeByRunFlags({4, {INT32_MIN, 199}, kTableA}, {2, {100, 199}, kTableB});
}

}  // namespace ossar
