// Zone 1's enemy recipe: skeletons, slimes, bats, monkeys, zombies, ghosts and wraiths.
#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/game/GameData.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/RecipeSteps.h"
#include "levellib/population/ZoneEnemies.h"

namespace ossar {

namespace {
using namespace recipe;

// Skeleton(1) when R(0, 1) gives 0, else Skeleton(2).
Ref<Enemy> skeletonOneOrTwo(int32_t x, int32_t y) {
    // The level is drawn before the skeleton is created, so this draw comes ahead of any that
    // creation makes.
    const int32_t level = RandomIntInRange(0, 1) == 0 ? 1 : 2;
    return ossar::New<Skeleton>()->New(x, y, level);
}

// The trailing 4 matches the number of entries, so both must change together. The bat is the one
// entry that asks for PNoWall and carries kSkip.
constexpr KindDraw kExtraEnemies{{{
                                     At(Found, Fixed<Wraith, 1>),
                                     At(PNoWall, Drawn<Bat, 1, 2>, kSkip),
                                     At(Found, Drawn<Skeleton, 2, 3>),
                                     At(Found, Fixed<Ghost, 1>),
                                 }},
                                 4};

// Rows are listed in the order they apply. Slimes of level 2 and 3 are put at PNoWall and level 1
// slimes at P, a pairing that the tables of all three floors keep.
constexpr RecipeRow kFloor1[] = {
    {RowTest::DrawIsZero, 5, Put(At(P, Fixed<Bat, 1>))},
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Monkey, 1>))},
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Zombie, 1>))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Skeleton, 1>), At(P, Fixed<Monkey, 1>),
         At(P, Fixed<Sarcophagus, 1>, kOnlyWithRunFlag4))},
    {RowTest::Always, 0, Put(At(PNoWall, Fixed<Slime, 2>))},
    {RowTest::DrawIsNotZero, 4, Put(At(P, Fixed<Slime, 1>)), Put(At(P, Fixed<Skeleton, 1>))},
    {RowTest::DrawIsZero, 1, Put(At(PNoWall, Fixed<Slime, 2>))},
    {RowTest::DrawIsNotZero, 1, PutThenDone(At(P, Fixed<Skeleton, 1>)), Put(At(P, Fixed<Slime, 1>))},
};

// Nested in a row of floor 2, so its draw is made only when that row takes this branch. The
// skeleton then needs a further draw for its level.
constexpr RecipeRow kSkeletonOrMonkey{RowTest::DrawIsNotZero, 4, Put(At(P, skeletonOneOrTwo)),
                                      Put(At(P, Fixed<Monkey, 1>))};

// The fourth row chains two draws. With bounds 2 and 4 counted as inclusive, a room gets a
// skeleton in 2/3 x 4/5 = 8/15 of cases, a monkey in 2/15 and a ghost in 1/3. The exit room's
// skeleton and sarcophagus take the floor's number as their level here, as they do in the other
// two tables.
constexpr RecipeRow kFloor2[] = {
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<Bat, 1>))},
    {RowTest::DrawIsZero, 5, Put(At(P, Fixed<Wraith, 1>))},
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Zombie, 1>))},
    {RowTest::DrawIsNotZero, 2, Then(kSkeletonOrMonkey), Put(At(P, Fixed<Ghost, 1>))},
    {RowTest::DrawIsZero, 7, Put(At(P, Fixed<Monkey, 1>))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Skeleton, 2>), At(PNoWall, Fixed<Slime, 3>),
         At(P, Fixed<Sarcophagus, 2>, kOnlyWithRunFlag4))},
    {RowTest::Always, 0, Put(At(PNoWall, Fixed<Slime, 2>))},
    {RowTest::DrawIsNotZero, 4, Put(At(PNoWall, Fixed<Slime, 3>))},
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<Slime, 1>)), kRoomDone},
};

// Used only by the FloorFiveOrMore row of the floor 3 table. Unlike the extra enemies, its levels
// are all fixed, so choosing a level takes no draw.
constexpr KindDraw kFloorFiveEnemies{{{
                                         At(Found, Fixed<Wraith, 1>),
                                         At(PNoWall, Fixed<Slime, 3>, kSkip),
                                         At(Found, Fixed<Skeleton, 3>),
                                         At(Found, Fixed<Monkey, 2>),
                                     }},
                                     4};

// Also serves floors deeper than 3, as the FloorFiveOrMore row shows. Rows that repeat an enemy
// are separate chances: the two wraith rows, with bounds 1 and 4, can both succeed in one room, so
// merging them would change the counts as well as the draws.
constexpr RecipeRow kFloor3[] = {
    {RowTest::DrawIsNotZero, 6, Put(At(P, Fixed<Ghost, 1>))},
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<Wraith, 1>))},
    {RowTest::DrawIsZero, 4, Put(At(P, Fixed<Wraith, 1>))},
    {RowTest::DrawIsNotZero, 2, Put(At(P, Fixed<Skeleton, 2>))},
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<Skeleton, 2>))},
    {RowTest::DrawIsZero, 5, Put(At(P, Fixed<Skeleton, 3>))},
    {RowTest::DrawIsZero, 2, Put(At(P, Fixed<Skeleton, 3>))},
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Bat, 2>))},
    {RowTest::DrawIsZero, 2, Put(At(P, Fixed<Bat, 1>))},
    {RowTest::DrawIsZero, 1, Put(At(P, Fixed<Zombie, 1>))},
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Monkey, 1>))},
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<Monkey, 2>))},
    {RowTest::ExitRoom, 0,
     Put(At(P, Fixed<Skeleton, 3>), At(P, Fixed<Monkey, 2>), At(P, Fixed<Slime, 1>),
         At(P, Fixed<Sarcophagus, 3>, kOnlyWithRunFlag4))},
    {RowTest::FloorFiveOrMore, 0, Loop499(kFloorFiveEnemies)},
    {RowTest::DrawIsNotZero, 3, Put(At(PNoWall, Fixed<Slime, 3>)), kRoomDone},
};

constexpr FloorRecipes kFloors{kFloor1, kFloor2, kFloor3};

// The row of any other enemy: results 0 to 9 in both tables, then table B's 10 to 12.
constexpr std::array<Replacement, 13> anyOther(Replacement ten = nullptr, Replacement eleven = nullptr,
                                               Replacement twelve = nullptr) {
    // Beetle stands at results 0 and 4, and golem holds two results with different levels, so each
    // is twice as likely as a mole. A row that stops at 9 never reaches the three null defaults.
    return {DrawnLevel<Beetle, 1, 2>,
            AtLevel<Mole, 1>,
            AtLevel<Golem, 1>,
            AtLevel<Golem, 2>,
            DrawnLevel<Beetle, 1, 2>,
            DrawnLevel<ShoveMonster, 1, 2>,
            AtLevel<Yeti, 1>,
            AtLevel<Hellhound, 1>,
            AtLevel<Harpy, 1>,
            AtLevel<Pixie, 1>,
            ten,
            eleven,
            twelve};
}

// In the rows with several replacements the number is the last result, one less than the count of
// entries: 3 for the skeleton's four. The row with the null test takes every enemy the others do
// not name, so it belongs at the end.
constexpr UpgradeRow kTableA[] = {
    {IsA<Skeleton>,
     3,
     {SameLevel<Lich>, SameLevel<ArmoredSkeleton>, SameLevel<SkeletonKnight>, SameLevel<SkeletonMage>}},
    {IsA<Slime>,
     5,
     {Shifted<Warlock, -1, 1>, Shifted<Blademaster, -1, 1>, AtLevel<Clone, 1>, Shifted<Mushroom, -1, 1>,
      Shifted<Goblin, -1, 1>, Shifted<Slime, 3, INT32_MIN, 5>}},
    {IsA<Monkey>, 3, {Shifted<Monkey, 2>, AtLevel<GoblinBomber, 1>, ElementalByLevel, SameLevel<Armadillo>}},
    {IsA<Wraith>, -1, {nullptr}},
    {IsA<Bat>, -1, {AtLevel<Bat, 4>}},
    {nullptr, 9, anyOther()},
};

// Differs from the first table in more than length: knight and armored skeleton swap places, the
// slime's shift of 3 has no bound of 5, wraiths get real replacements, and bats have no row of
// their own, so they fall to the last one.
constexpr UpgradeRow kTableB[] = {
    {IsA<Skeleton>,
     4,
     {SameLevel<Lich>, SameLevel<SkeletonKnight>, SameLevel<ArmoredSkeleton>, SameLevel<SkeletonMage>,
      SameLevel<Skull>}},
    {IsA<Slime>,
     5,
     {Shifted<Warlock, -1, 1>, Shifted<Blademaster, -1, 1>, AtLevel<Clone, 1>, Shifted<Mushroom, -1, 1>,
      Shifted<Goblin, -1, 1>, Shifted<Slime, 3>}},
    {IsA<Monkey>,
     4,
     {Shifted<Monkey, 2>, AtLevel<GoblinBomber, 1>, ElementalByLevel, SameLevel<Armadillo>,
      AtLevel<WaterBall, 1>}},
    {IsA<Wraith>, 2, {AtLevel<Wight, 1>, AtLevel<Ghast, 1>, AtLevel<Wraith, 2>}},
    {nullptr, 12, anyOther(AtLevel<EvilEye, 1>, AtLevel<Orc, 1>, AtLevel<Devil, 1>)},
};

// The lower end is the smallest int32_t, so only the upper end, 99, limits the range. Both upgrade
// tables use it.
constexpr TypeIdRange kZoneIds{INT32_MIN, 99};

// Fills one room in a fixed order: exit room enemies, minibosses, extra enemies, then the floor's
// recipe. Each step can take draws, so the order is part of the result.
void placeRoomEnemies(const RoomData& room) {
    PlaceExitRoomEnemies(room);
    // When this search fails, the room gets no minibosses, extras or recipe; only the exit room
    // step has run by then.
    if (!SearchCell(room, P)) return;
    PlaceMinibosses(RoomOver(room), room.exitRoom);
    const RunState& run = runState();
    // Run flag 0x4 adds two to the room's extra enemies, so a count of 1 becomes 3.
    PlaceExtraEnemies(room, GetExtraEnemiesPerRoom(run) + ((run.runFlags & 0x4) != 0 ? 2 : 0), kExtraEnemies);
    RunRecipe(room, RecipeForFloor(kFloors));
}
}  // namespace

// The upgrades come after the walk over all rooms because their tables test the type of enemies
// that already exist; run earlier, they would miss those placed later.
void PlaceEnemiesZone1() {
    WalkRooms(false, placeRoomEnemies);
    UpgradeByRunFlags({2, kZoneIds, kTableA}, {2, kZoneIds, kTableB});
}

}  // namespace ossar
