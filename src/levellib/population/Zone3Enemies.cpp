// Zone 3's enemy recipe: cauldrons first, then the hot or cold kinds of the cell's side of the
// zone-3 line, skeleton knights, goblins, ghasts and shove monsters.
#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/game/GameData.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/RecipeSteps.h"
#include "levellib/population/ZoneEnemies.h"

namespace ossar {

namespace {
using namespace recipe;

// A spare R(0, 1) that nothing uses, then the hot or cold elemental.
Ref<Enemy> spareDrawThenElemental(int32_t x, int32_t y) {
    // The result is dropped, but the call still takes a number from the generator. Removing it
    // would shift the draws that come after it.
    RandomIntInRange(0, 1);
    return MakeEnemy205Or206BySide(x, y);
}

// These makers take only a cell, so the side, and with it the kind, is settled when the enemy is
// made and not when the tables are built. One table can therefore serve both sides of the line.
constexpr Maker kHoundOrYeti = MakeEnemy211Or213BySide;
constexpr Maker kBeetle = MakeEnemy209Or210BySide;
constexpr Maker kElemental = MakeEnemy205Or206BySide;
constexpr Maker kSlime = MakeSlime;

// Repeating a maker gives it more of the five entries: two for the elemental and two for the hound
// or yeti. The elemental here is the plain maker, without the spare draw that the floor recipes
// use.
constexpr KindDraw kExtraEnemies{{{
                                     At(Found, kHoundOrYeti),
                                     At(PNoWall, kHoundOrYeti, kSkip),
                                     At(Found, Drawn<SkeletonKnight, 2, 3>),
                                     At(Found, kElemental),
                                     At(Found, kElemental),
                                 }},
                                 5};

// The last row has no draw, so a room that gets this far ends with a slime, even if the third row
// already gave it one.
constexpr RecipeRow kFloor1[] = {
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Ghast, 1>))},
    {RowTest::DrawIsZero, 2, Put(At(P, Fixed<SkeletonKnight, 1>))},
    {RowTest::DrawIsNotZero, 1, Put(At(P, kSlime)), Put(At(P, Fixed<ShoveMonster, 1>))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<Goblin, 1>)), Put(At(P, spareDrawThenElemental))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Goblin, 1>), At(P, kHoundOrYeti), At(P, Fixed<Sarcophagus, 1>, kOnlyWithRunFlag4))},
    {RowTest::Always, 0, PutThenDone(At(P, kSlime))},
};

// Both outcomes of the last row are PutThenDone, so a row added below it would not be reached.
constexpr RecipeRow kFloor2[] = {
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Ghast, 1>))},
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<SkeletonKnight, 2>))},
    {RowTest::DrawIsNotZero, 1, Put(At(P, kSlime)), Put(At(P, Fixed<ShoveMonster, 1>))},
    {RowTest::DrawIsZero, 5, Put(At(P, kBeetle))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<Goblin, 1>)), Put(At(P, spareDrawThenElemental))},
    {RowTest::ExitRoom, 0,
     Put(At(P, kHoundOrYeti), At(P, Fixed<Goblin, 2>), At(P, kBeetle),
         At(P, Fixed<Sarcophagus, 2>, kOnlyWithRunFlag4))},
    {RowTest::DrawIsZero, 4, PutThenDone(At(P, kHoundOrYeti)), PutThenDone(At(P, kSlime))},
};

// Here the skeleton knight shares a row with the hound or yeti, so that row places one or the
// other, where floors 1 and 2 give the knight a row of its own. The exit row differs from floor 2
// only in the sarcophagus level, 3 instead of 2.
constexpr RecipeRow kFloor3[] = {
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Ghast, 1>))},
    {RowTest::DrawIsNotZero, 1, Put(At(P, kHoundOrYeti)), Put(At(P, Fixed<SkeletonKnight, 3>))},
    {RowTest::DrawIsNotZero, 1, Put(At(P, kSlime)), Put(At(P, Fixed<ShoveMonster, 2>))},
    {RowTest::DrawIsZero, 5, Put(At(P, kHoundOrYeti))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Drawn<Goblin, 1, 2>)), Put(At(P, spareDrawThenElemental))},
    {RowTest::ExitRoom, 0,
     Put(At(P, kHoundOrYeti), At(P, Fixed<Goblin, 2>), At(P, kBeetle),
         At(P, Fixed<Sarcophagus, 3>, kOnlyWithRunFlag4))},
    {RowTest::DrawIsZero, 4, PutThenDone(At(P, kBeetle)), PutThenDone(At(P, kSlime))},
};

constexpr FloorRecipes kFloors{kFloor1, kFloor2, kFloor3};

// The elemental maker yields two classes, so each needs its own row: fire gives a level 2
// blademaster and ice a level 1, whatever level the old enemy had. Shifted keeps the old level in
// play: a level 1 beetle becomes a level 3 monkey, and a level 4 slime a level 1 warlock.
constexpr UpgradeRow kTableA[] = {
    {IsA<SkeletonKnight>, -1, {SameLevel<Lich>}},
    {IsA<Slime>, -1, {Shifted<Warlock, -3>}},
    {IsA<FireElemental>, -1, {AtLevel<Blademaster, 2>}},
    {IsA<IceElemental>, -1, {AtLevel<Blademaster, 1>}},
    {IsA<Goblin>, -1, {AtLevel<GoblinBomber, 1>}},
    {IsA<Beetle>, -1, {Shifted<Monkey, 2>}},
    {IsA<Ghast>, -1, {nullptr}},
    {IsA<Bat>, -1, {AtLevel<Bat, 4>}},
    {nullptr,
     4,
     {AtLevel<Armadillo, 3>, AtLevel<Pixie, 1>, AtLevel<Bat, 4>, AtLevel<Harpy, 1>, AtLevel<Golem, 3>}},
};

// Only skeleton knights keep to a fixed set of four kinds; the untested row below hands the others
// to RandomKind. It must stay last, or it would take the knights as well.
constexpr UpgradeRow kTableB[] = {
    {IsA<SkeletonKnight>,
     3,
     {SameLevel<Skull>, SameLevel<Lich>, SameLevel<ArmoredSkeleton>, SameLevel<Skeleton>}},
    {nullptr, -1, {RandomKind}},
};

// A failed cauldron step ends the room before minibosses, extra enemies and the recipe, but leaves
// the exit room enemies in place. The extra count is used as it comes, with no addition for a run
// flag here.
void placeRoomEnemies(const RoomData& room) {
    PlaceExitRoomEnemies(room);
    if (!PlaceOneOrTwoOnDryCells(room, MakeCauldron)) return;
    PlaceMinibosses(RoomOver(room), room.exitRoom);
    PlaceExtraEnemies(room, GetExtraEnemiesPerRoom(runState()), kExtraEnemies);
    RunRecipe(room, RecipeForFloor(kFloors));
}
}  // namespace

// Rooms are filled before the upgrade, which can only replace enemies that are already placed.
// Both ranges end at 299, but only table B's has a lower limit, 200.
void PlaceEnemiesZone3() {
    WalkRooms(false, placeRoomEnemies);
    UpgradeByRunFlags({4, {INT32_MIN, 299}, kTableA}, {2, {200, 299}, kTableB});
}

}  // namespace ossar
