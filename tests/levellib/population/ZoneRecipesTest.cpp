/*
 * Checks which enemies the placement of zones 1 to 5 makes and which random draws it uses for
 * them. The room tests lay out a room, fix the seed, call RunZone under a DrawRecorder, and
 * compare the ranges drawn and the enemy list with a hand-written row. The upgrade test puts old
 * enemies on a floor without rooms and tries seeds until each result of a replacement table has
 * come up. State lives in the global run and level objects, so a case has to rebuild the fixture
 * first, then set up the floor, and only then seed and record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeindex>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/ShopkeeperGhost.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Spider.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RectRoom.h"
#include "levellib/population/EnemyPlacementFixture.h"
#include "levellib/population/ZoneEnemies.h"

namespace ossar {
namespace {

using test::Draw;
using test::DrawRecorder;
using test::RandomStateGuard;
using test::Ranges;

// An expected draw sequence, written from the recipe tables.
class Expect {
public:
    // The size is kept for P alone: in an 8 x 7 room one try is (0, 6) and then (0, 5).
    Expect(int32_t w, int32_t h) : w_(w), h_(h) {}
    // R(lo, hi): a test, kind or level draw, or a draw of an enemy's own New.
    Expect& R(int32_t lo, int32_t hi) {
        ranges_.emplace_back(lo, hi);
        return *this;
    }
    Expect& R(int32_t hi) { return R(0, hi); }
    Expect& Repeat(int32_t hi, int32_t times) {
        for (int32_t i = 0; i < times; ++i) R(hi);
        return *this;
    }
    // Tries of a free-cell search in the room: x, then y.
    Expect& P(int32_t tries = 1) {
        for (int32_t i = 0; i < tries; ++i) R(0, w_ - 2).R(0, h_ - 2);
        return *this;
    }
    const Ranges& ranges() const { return ranges_; }

private:
    int32_t w_;
    int32_t h_;
    Ranges ranges_;
};

// Equality compares the exact class and the level, so a subclass of the expected enemy does not
// match.
struct Made {
    std::type_index kind;
    int32_t level;
    bool operator==(const Made&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages,
// where a Made would otherwise be printed as raw bytes.
void PrintTo(const Made& made, std::ostream* out) { *out << made.kind.name() << "(" << made.level << ")"; }

template <class Kind>
Made made(int32_t level) {
    return Made{std::type_index(typeid(Kind)), level};
}

struct RoomRow {
    const char* name;
    int32_t zone;
    int32_t seed;
    int32_t w, h, kind;
    // Built with its own copy of the size, so Expect(w, h) has to repeat the row's w and h;
    // otherwise the cell searches are compared with the wrong ranges.
    Expect draws;
    // In the order of the enemy list, since the comparison is between whole vectors. A right set
    // of enemies in another order fails.
    std::vector<Made> placed;
    // The last two fields have defaults, so a row for floor 1 without flags can end after its
    // enemies.
    int32_t floor = 1;
    int32_t runFlags = 0;
};

class ZoneRecipesTest : public test::EnemyPlacementTest {
protected:
    // Each row on a fresh floor of one room at (0, 0).
    void CheckRooms(const std::vector<RoomRow>& rows) {
        for (const RoomRow& row : rows) {
            SCOPED_TRACE(row.name);
            // Done by hand because the rows share one test body. It has to come before AddRoom and
            // the run state, or the setup of this row would be torn down with the last one.
            TearDown();
            SetUp();
            AddRoom(0, 0, row.w, row.h, row.kind);
            runState().currentLevel = row.floor;
            runState().runFlags = row.runFlags;
            // Seeded only after the room is built and just before recording, so the sequence
            // starts with the first draw RunZone makes.
            RandomStateGuard seed(row.seed, -1);
            DrawRecorder draws;
            RunZone(row.zone);
            EXPECT_EQ(draws.ranges(), row.draws.ranges());
            EXPECT_EQ(Placed(), row.placed);
        }
    }

    static std::vector<Made> Placed() {
        // typeid on the dereferenced enemy gives its dynamic class, not Enemy, which is what lets
        // the rows tell the classes apart.
        std::vector<Made> out;
        for (const Ref<Enemy>& enemy : Enemies())
            out.push_back(Made{std::type_index(typeid(*enemy)), enemy->level});
        return out;
    }
    static void RunZone(int32_t zone) {
        // The zone is stored as well as used to choose the function, so that code reading the run
        // state sees the same zone as the one being run.
        runState().currentZone = zone;
        switch (zone) {
            case 2:
                return PlaceEnemiesZone2();
            case 3:
                return PlaceEnemiesZone3();
            case 4:
                return PlaceEnemiesZone4();
            case 5:
                return PlaceEnemiesZone5();
            default:
                return PlaceEnemiesZone1();
        }
    }
};

// One room of each zone on floor 1, and of zones 1 to 4 on floors 2 and 3; no run flags, no extra
// enemies but zone 4's for the room's area.
TEST_F(ZoneRecipesTest, OneRoomPerZoneAndFloorFollowsItsTable) {
    // A name tells the story of its draws. In the first row P() is the test cell and
    // R(5).R(4).R(4) are the three misses; P(2) is a cell search that needs two tries, followed by
    // the phase R(3) and flip R(1) of Slime(2). Step 6 hits with R(4), then takes a cell and a
    // phase, step 7 misses with R(1), and step 8 hits with the next R(1), then takes P() and R(3).
    // A change in the order of steps breaks the rows even if the same enemies come out.
    const std::vector<RoomRow> rows = {
        {"zone 1: test cell; steps 1-3 miss; P- twice for Slime(2) (phase, flip); step 6 Slime(1); step 7 "
         "misses; step 8 gives 0: Slime(1)",
         1,
         1001,
         8,
         7,
         0,
         Expect(8, 7).P().R(5).R(4).R(4).P(2).R(3).R(1).R(4).P().R(3).R(1).R(1).P().R(3),
         {made<Slime>(2), made<Slime>(1), made<Slime>(1)}},
        {"zone 2: light mushroom (its three draws), no second; SkeletonMage(1); Mushroom(1) for a 0; step 3 "
         "misses; step 4 Mushroom(1); step 6 Clone(1) for a 0",
         2,
         1002,
         8,
         7,
         0,
         Expect(8, 7).P().R(25).R(1).R(1).R(10).R(1).P().R(1).P().R(3).R(2).P().R(2).P(),
         {made<MushroomLight>(1), made<SkeletonMage>(1), made<Mushroom>(1), made<Mushroom>(1),
          made<Clone>(1)}},
        {"zone 3: two cauldrons; SkeletonKnight(1); slime (phase); step 4 gives 0: P, the spare R(0, 1), the "
         "elemental; the last slime",
         3,
         1,
         8,
         7,
         0,
         Expect(8, 7).P().R(20).R(1).R(10).P().R(20).R(1).R(4).R(2).P().R(1).P().R(3).R(2).P().R(1).P().R(3),
         {made<Cauldron>(1), made<Cauldron>(1), made<SkeletonKnight>(1), made<Slime>(5),
          made<FireElemental>(1), made<Slime>(5)}},
        {"zone 4, 8 x 7 (area 56: one extra enemy, draw 1 places nothing); no gargoyle draw in a room of "
         "type 1; "
         "Warlock, Blademaster, Lich, SleepingGoblin; three spider tries over 30 walls",
         4,
         1004,
         8,
         7,
         1,
         Expect(8, 7).P().R(4).R(4).R(2).P().R(3).P().R(3).R(2).P().R(1).P().Repeat(29, 3),
         {made<Warlock>(1), made<Blademaster>(1), made<Lich>(1), made<SleepingGoblin>(1), made<Spider>(1),
          made<Spider>(1), made<Spider>(1)}},
        {"zone 5: 199 tries for a wire tile; ElectricMage(R(1, 1)); WaterBall after two draws; Devil(R(1, "
         "1)); "
         "the wraith's room R(0, 0), its cell",
         5,
         1005,
         8,
         7,
         0,
         Expect(8, 7).P(199).P().R(1).R(1, 1).P().R(1).R(1).P().R(1).R(1, 1).R(0).P(),
         {made<ElectricMage>(1), made<WaterBall>(1), made<Devil>(1), made<Wraith>(2)}},
        {"zone 1 floor 2: steps 1, 2 miss; step 3 Zombie(1) (its walk draw); step 4 gives 0: Ghost(1); step "
         "5 "
         "misses; step 7 P- after three refused cells, Slime(2); step 8 misses; step 9 Slime(1)",
         1,
         1,
         8,
         7,
         0,
         Expect(8, 7).P().R(1).R(5).R(3).P().R(3).R(2).P().R(7).P(4).R(3).R(1).R(4).R(1).P().R(3),
         {made<Zombie>(1), made<Ghost>(1), made<Slime>(2), made<Slime>(1)},
         2},
        {"zone 1 floor 3: Ghost(1), Wraith(1) twice, Skeleton(2) twice; steps 6-8 miss; Bat(1), Zombie(1); "
         "steps 11, 12 miss; step 15 P- after two refused cells, Slime(3)",
         1,
         1,
         8,
         7,
         0,
         Expect(8, 7)
             .P()
             .R(6)
             .P()
             .R(1)
             .P()
             .R(4)
             .P()
             .R(2)
             .P()
             .R(1)
             .P()
             .R(5)
             .R(2)
             .R(3)
             .R(2)
             .P()
             .R(1)
             .P()
             .R(3)
             .R(3)
             .R(3)
             .R(3)
             .P(3)
             .R(3),
         {made<Ghost>(1), made<Wraith>(1), made<Wraith>(1), made<Skeleton>(2), made<Skeleton>(2),
          made<Bat>(1), made<Zombie>(1), made<Slime>(3)},
         3},
        {"zone 2 floor 2: light mushroom, no second; step 1 misses; step 2 R(0, 5) not 0, then 0: Mole(1); "
         "step 3 "
         "not 0, then 1: nothing; step 5 ArmoredSkeleton(1); step 6 gives 1, then 0: Mushroom(2); step 7 "
         "ends",
         2,
         1,
         8,
         7,
         0,
         Expect(8, 7).P().R(25).R(1).R(1).R(10).R(1).R(5).R(1).P().R(2).R(1).R(2).P().R(1).R(1).P().R(4),
         {made<MushroomLight>(1), made<Mole>(1), made<ArmoredSkeleton>(1), made<Mushroom>(2)},
         2},
        {"zone 2 floor 3: light mushroom; SkeletonMage(R(2, 3)) after its cell; steps 2, 3 draw twice and "
         "miss; ArmoredSkeleton(2), ArmoredSkeleton(3); step 7 gives 0: Armadillo(R(1, 2)); steps 8-10 miss",
         2,
         3,
         8,
         7,
         0,
         Expect(8, 7)
             .P()
             .R(25)
             .R(25)
             .R(1)
             .R(1)
             .R(10)
             .R(1)
             .P()
             .R(2, 3)
             .R(4)
             .R(1)
             .R(2)
             .R(1)
             .R(2)
             .P()
             .R(2)
             .P()
             .R(3)
             .P()
             .R(1, 2)
             .R(3)
             .R(4)
             .R(2),
         {made<MushroomLight>(1), made<SkeletonMage>(2), made<ArmoredSkeleton>(2), made<ArmoredSkeleton>(3),
          made<Armadillo>(1)},
         3},
        {"zone 3 floor 2: two cauldrons; step 1 misses; SkeletonKnight(2); slime; step 4 misses; Goblin(1); "
         "step 7 gives 0: the 211-or-213 enemy",
         3,
         1,
         8,
         7,
         0,
         Expect(8, 7).P().R(20).R(1).R(10).P().R(20).R(1).R(4).R(1).P().R(1).P().R(3).R(5).R(2).P().R(4).P(),
         {made<Cauldron>(1), made<Cauldron>(1), made<SkeletonKnight>(2), made<Slime>(5), made<Goblin>(1),
          made<Hellhound>(1)},
         2},
        {"zone 3 floor 3: one cauldron; Ghast(1) on the second cell (the first is the cauldron's); the "
         "211-or-213 enemy; slime; step 4 misses; Goblin(R(1, 2)); step 7 not 0: slime",
         3,
         2,
         8,
         7,
         0,
         Expect(8, 7).P().R(20).R(1).R(10).R(3).P(2).R(1).P().R(1).P().R(3).R(5).R(2).P().R(1, 2).R(4).P().R(
             3),
         {made<Cauldron>(1), made<Ghast>(1), made<Hellhound>(1), made<Slime>(5), made<Goblin>(2),
          made<Slime>(5)},
         3},
        {"zone 4 floor 2 (area 56: one extra enemy, Golem(3)); no gargoyle; Poltergeist; Warlock(2); "
         "Blademaster(1); step 8 misses; GoblinBomber, Lich(2), SleepingGoblin; three spider tries",
         4,
         1,
         8,
         7,
         0,
         Expect(8, 7).P().R(4).R(4).R(4).P().R(2).P().R(3).P().R(5).R(3).P().R(2).P().R(1).P().Repeat(29, 3),
         {made<Golem>(3), made<Poltergeist>(1), made<Warlock>(2), made<Blademaster>(1), made<GoblinBomber>(1),
          made<Lich>(2), made<SleepingGoblin>(1), made<Spider>(1), made<Spider>(1), made<Spider>(1)},
         2},
        {"zone 4 floor 3: as floor 2 up to Blademaster(2); step 8 draws for the pixie too and misses; steps "
         "9, "
         "10 miss; SleepingGoblin; three spider tries",
         4,
         1,
         8,
         7,
         0,
         Expect(8, 7).P().R(4).R(4).R(4).P().R(2).P().R(3).P().R(5).R(4).R(3).R(2).R(1).P().Repeat(29, 3),
         {made<Golem>(3), made<Poltergeist>(1), made<Warlock>(2), made<Blademaster>(2),
          made<SleepingGoblin>(1), made<Spider>(1), made<Spider>(1), made<Spider>(1)},
         3},
    };
    CheckRooms(rows);
}

// The upgrade tables of run flags 0x4 (A) and 0x2000 (B). Each row puts `divisor` enemies of one
// class on an empty floor, so that exactly one is picked; seeds are tried until every result of
// the row's draw has been seen, and each result must make the replacement its table names.
// Under run flag 0x4 a bat asked for at level 4 is made at level 1 by the bat's own rule.
struct Outcome {
    std::type_index kind;
    int32_t level;
    int32_t levelLo = 0;  // a drawn level when levelHi >= levelLo
    int32_t levelHi = -1;
};
template <class Kind>
Outcome to(int32_t level) {
    return {std::type_index(typeid(Kind)), level};
}
template <class Kind>
Outcome drawn(int32_t lo, int32_t hi) {
    // The level 0 is a filler: the test takes the level from the recorded draw over (lo, hi).
    return {std::type_index(typeid(Kind)), 0, lo, hi};
}
// A marker, not a class to look for: typeid(void) can never equal the type of an enemy. It stands
// for a picked enemy that disappears without a replacement.
const Outcome kNothing{std::type_index(typeid(void)), 0};
// MakeRandomEnemy's pick: R(0, 18) chooses the kind, which its own test covers.
const Outcome kRandomKind{std::type_index(typeid(Enemy)), 0};
// R(0, 18) has 19 results, and the test needs one outcome for each, though all of them are the
// same marker.
const std::vector<Outcome> kRandomKinds(19, kRandomKind);

// Pairs the way to make the old enemy with how it looks in Placed(), so the test can later remove
// the copies that were not picked.
struct OldEnemy {
    Ref<Enemy> (*make)(int32_t x);
    Made made;
};
template <class Kind, int32_t Level>
OldEnemy old() {
    // The class and level are template arguments because a lambda that becomes a plain function
    // pointer cannot capture them. Enemies stand in row 0, one per column x.
    return {[](int32_t x) -> Ref<Enemy> { return New<Kind>()->New(x, 0, Level); }, made<Kind>(Level)};
}

struct UpgradeRow {
    const char* name;
    int32_t zone;
    int32_t runFlags;
    // The number of enemies per pick in this zone and table. Putting exactly this many on the
    // floor gives one pick over (0, divisor - 1).
    int32_t divisor;
    int32_t typeId;  // within the zone's range
    OldEnemy old;
    int32_t drawHi;  // the row's R(0, drawHi); -1: none
    // Indexed by the result of the draw, so a row needs drawHi + 1 entries; with drawHi -1 the
    // single entry 0 is used.
    std::vector<Outcome> outcomes;
};

constexpr int32_t kA = 0x4;
constexpr int32_t kB = 0x2000;

TEST_F(ZoneRecipesTest, UpgradeTablesReplaceEachClassAsTheirRowsSay) {
    // The order is the table: result 0 is a Beetle of a drawn level, result 1 a Mole, up to result
    // 9, the Pixie.
    const std::vector<Outcome> zone1Other = {
        drawn<Beetle>(1, 2),       to<Mole>(1), to<Golem>(1),     to<Golem>(2), drawn<Beetle>(1, 2),
        drawn<ShoveMonster>(1, 2), to<Yeti>(1), to<Hellhound>(1), to<Harpy>(1), to<Pixie>(1)};
    // Table B keeps the ten results of A and adds 10 to 12, hence the draw (0, 12) in its row.
    std::vector<Outcome> zone1OtherB = zone1Other;
    zone1OtherB.insert(zone1OtherB.end(), {to<EvilEye>(1), to<Orc>(1), to<Devil>(1)});
    const std::vector<Outcome> zone2OtherA = {
        drawn<Beetle>(1, 2), to<Hellhound>(1),      drawn<ShoveMonster>(1, 2),
        to<GoblinBomber>(1), to<SleepingGoblin>(1), drawn<Monkey>(3, 4),
        to<Pixie>(1)};
    // Not table A with more at the end: the Pixie moves from result 6 to result 10, and 6 is a
    // Skull here.
    const std::vector<Outcome> zone2OtherB = {
        drawn<Beetle>(1, 2), to<Hellhound>(1),      drawn<ShoveMonster>(1, 2),
        to<GoblinBomber>(1), to<SleepingGoblin>(1), drawn<Monkey>(3, 4),
        drawn<Skull>(1, 3),  drawn<Skeleton>(1, 3), drawn<Devil>(1, 2),
        to<WaterBall>(1),    to<Pixie>(1)};
    // The wanted levels hold only for the level of the old enemy in the same row. On result 5 a
    // Slime of level 3 becomes Slime(5) under A but Slime(6) under B; on result 0 a Monkey of
    // level 1 becomes Monkey(3) under A, and one of level 2 becomes Monkey(4) under B. Rows named
    // "any other" use a class that has no row of its own in that table.
    const std::vector<UpgradeRow> rows = {
        {"zone 1 A skeleton",
         1,
         kA,
         2,
         3,
         old<Skeleton, 2>(),
         3,
         {to<Lich>(2), to<ArmoredSkeleton>(2), to<SkeletonKnight>(2), to<SkeletonMage>(2)}},
        {"zone 1 A slime",
         1,
         kA,
         2,
         3,
         old<Slime, 3>(),
         5,
         {to<Warlock>(2), to<Blademaster>(2), to<Clone>(1), to<Mushroom>(2), to<Goblin>(2), to<Slime>(5)}},
        {"zone 1 A monkey of level 1",
         1,
         kA,
         2,
         3,
         old<Monkey, 1>(),
         3,
         {to<Monkey>(3), to<GoblinBomber>(1), to<IceElemental>(1), to<Armadillo>(1)}},
        {"zone 1 A wraith", 1, kA, 2, 3, old<Wraith, 1>(), -1, {kNothing}},
        {"zone 1 A bat", 1, kA, 2, 3, old<Bat, 1>(), -1, {to<Bat>(1)}},
        {"zone 1 A any other", 1, kA, 2, 3, old<Zombie, 1>(), 9, zone1Other},
        {"zone 1 B skeleton",
         1,
         kB,
         2,
         3,
         old<Skeleton, 1>(),
         4,
         {to<Lich>(1), to<SkeletonKnight>(1), to<ArmoredSkeleton>(1), to<SkeletonMage>(1), to<Skull>(1)}},
        {"zone 1 B slime, no upper limit",
         1,
         kB,
         2,
         3,
         old<Slime, 3>(),
         5,
         {to<Warlock>(2), to<Blademaster>(2), to<Clone>(1), to<Mushroom>(2), to<Goblin>(2), to<Slime>(6)}},
        {"zone 1 B monkey of level 2",
         1,
         kB,
         2,
         3,
         old<Monkey, 2>(),
         4,
         {to<Monkey>(4), to<GoblinBomber>(1), to<FireElemental>(1), to<Armadillo>(2), to<WaterBall>(1)}},
        {"zone 1 B wraith", 1, kB, 2, 3, old<Wraith, 1>(), 2, {to<Wight>(1), to<Ghast>(1), to<Wraith>(2)}},
        {"zone 1 B bats are any other", 1, kB, 2, 3, old<Bat, 1>(), 12, zone1OtherB},
        {"zone 2 A armoured skeleton", 2, kA, 4, 150, old<ArmoredSkeleton, 2>(), -1, {to<Lich>(2)}},
        {"zone 2 A skeleton mage", 2, kA, 4, 150, old<SkeletonMage, 2>(), -1, {to<Warlock>(2)}},
        {"zone 2 A mushroom", 2, kA, 4, 150, old<Mushroom, 2>(), -1, {to<Blademaster>(2)}},
        {"zone 2 A armadillo", 2, kA, 4, 150, old<Armadillo, 1>(), -1, {to<Armadillo>(3)}},
        {"zone 2 A golem", 2, kA, 4, 150, old<Golem, 1>(), 1, {to<Golem>(3), to<Yeti>(1)}},
        {"zone 2 A wight", 2, kA, 4, 150, old<Wight, 1>(), -1, {kNothing}},
        {"zone 2 A bat", 2, kA, 4, 150, old<Bat, 1>(), -1, {to<Bat>(1)}},
        {"zone 2 A any other", 2, kA, 4, 150, old<Skeleton, 1>(), 6, zone2OtherA},
        {"zone 2 B armoured skeleton",
         2,
         kB,
         2,
         150,
         old<ArmoredSkeleton, 2>(),
         3,
         {to<Lich>(2), to<Skeleton>(2), to<Skull>(2), to<SkeletonKnight>(2)}},
        {"zone 2 B skeleton mage",
         2,
         kB,
         2,
         150,
         old<SkeletonMage, 3>(),
         3,
         {to<Warlock>(2), to<Monkey>(3), to<ElectricMage>(3), to<Slime>(5)}},
        {"zone 2 B mushroom of level 1",
         2,
         kB,
         2,
         150,
         old<Mushroom, 1>(),
         2,
         {to<Blademaster>(1), to<Gorgon>(1), to<IceElemental>(1)}},
        {"zone 2 B armadillo",
         2,
         kB,
         2,
         150,
         old<Armadillo, 2>(),
         2,
         {to<Armadillo>(3), to<Zombie>(1), to<Goblin>(2)}},
        {"zone 2 B golem", 2, kB, 2, 150, old<Golem, 2>(), 2, {to<Golem>(3), to<Orc>(2), to<Yeti>(1)}},
        {"zone 2 B wights are any other", 2, kB, 2, 150, old<Wight, 1>(), 10, zone2OtherB},
        {"zone 3 A skeleton knight", 3, kA, 4, 250, old<SkeletonKnight, 2>(), -1, {to<Lich>(2)}},
        {"zone 3 A slime", 3, kA, 4, 250, old<Slime, 5>(), -1, {to<Warlock>(2)}},
        {"zone 3 A fire elemental", 3, kA, 4, 250, old<FireElemental, 1>(), -1, {to<Blademaster>(2)}},
        {"zone 3 A ice elemental", 3, kA, 4, 250, old<IceElemental, 1>(), -1, {to<Blademaster>(1)}},
        {"zone 3 A goblin", 3, kA, 4, 250, old<Goblin, 2>(), -1, {to<GoblinBomber>(1)}},
        {"zone 3 A beetle", 3, kA, 4, 250, old<Beetle, 1>(), -1, {to<Monkey>(3)}},
        {"zone 3 A ghast", 3, kA, 4, 250, old<Ghast, 1>(), -1, {kNothing}},
        {"zone 3 A bat", 3, kA, 4, 250, old<Bat, 1>(), -1, {to<Bat>(1)}},
        {"zone 3 A any other",
         3,
         kA,
         4,
         250,
         old<Skeleton, 1>(),
         4,
         {to<Armadillo>(3), to<Pixie>(1), to<Bat>(1), to<Harpy>(1), to<Golem>(3)}},
        {"zone 3 B skeleton knight",
         3,
         kB,
         2,
         250,
         old<SkeletonKnight, 1>(),
         3,
         {to<Skull>(1), to<Lich>(1), to<ArmoredSkeleton>(1), to<Skeleton>(1)}},
        {"zone 3 B any other", 3, kB, 2, 250, old<Skeleton, 1>(), 18, kRandomKinds},
        {"zone 4 B, whatever the class", 4, kB, 2, 350, old<SkeletonKnight, 1>(), 18, kRandomKinds},
    };
    for (const UpgradeRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<int32_t> seen;
        // Stops as soon as all results have been seen, so a row without a draw needs one seed. The
        // limit of 400 ends the search when a result cannot come up, and the check after the loop
        // then reports it.
        for (int32_t seed = 1; seed <= 400 && seen.size() < row.outcomes.size(); ++seed) {
            TearDown();
            SetUp();
            runState().runFlags = row.runFlags;
            // The id is overwritten after construction because the zone's id range decides who may
            // be picked. That lets the same Skeleton serve as an old enemy in zones 1, 2 and 3,
            // with the ids 3, 150 and 250.
            for (int32_t x = 0; x < row.divisor; ++x) row.old.make(x)->typeId = row.typeId;
            RandomStateGuard guard(seed, -1);
            DrawRecorder recorder;
            RunZone(row.zone);
            const std::vector<Draw>& draws = recorder.draws();
            ASSERT_GE(draws.size(), 1u);
            // With no room on the floor nothing draws before the upgrade, so the first draw has to
            // be the pick.
            EXPECT_EQ(std::make_pair(draws[0].lo, draws[0].hi), std::make_pair(0, row.divisor - 1))
                << "the pick";
            // Position of the next draw to check: 0 was the pick, 1 is the kind draw if the row
            // has one, and a level draw follows. Later draws are not compared, since a new enemy
            // may draw for itself.
            size_t next = 1;
            int32_t result = 0;
            if (row.drawHi >= 0) {
                ASSERT_GT(draws.size(), next);
                ASSERT_EQ(std::make_pair(draws[next].lo, draws[next].hi), std::make_pair(0, row.drawHi));
                result = draws[next++].result;
            }
            // Stops before the lookup below could run past the outcomes.
            ASSERT_LT(static_cast<size_t>(result), row.outcomes.size());
            seen.insert(result);
            const Outcome& want = row.outcomes[static_cast<size_t>(result)];
            int32_t level = want.level;
            // A drawn level comes right after the kind draw. If zone 1's table A gives result 0,
            // the next range must be (1, 2), and its result is the level the Beetle must have.
            if (want.levelHi >= want.levelLo) {
                ASSERT_GT(draws.size(), next);
                ASSERT_EQ(std::make_pair(draws[next].lo, draws[next].hi),
                          std::make_pair(want.levelLo, want.levelHi));
                level = draws[next].result;
            }
            // What is left besides the old enemies that were not picked.
            std::vector<Made> rest = Placed();
            // Takes out divisor - 1 exact copies of the old enemy, so only the outcome of the pick
            // stays. This also holds when the replacement looks like the old enemy: of two Bat(1)
            // one is removed, and the other is compared with the expected Bat(1).
            for (int32_t i = 1; i < row.divisor; ++i) {
                const auto it = std::find(rest.begin(), rest.end(), row.old.made);
                ASSERT_NE(it, rest.end());
                rest.erase(it);
            }
            // The class is left open here, so the check is only that one enemy took the place of
            // the picked one.
            if (want.kind == kRandomKind.kind) {
                EXPECT_EQ(rest.size(), 1u) << "result " << result;
            } else {
                const std::vector<Made> expected = want.kind == kNothing.kind
                                                       ? std::vector<Made>{}
                                                       : std::vector<Made>{Made{want.kind, level}};
                EXPECT_EQ(rest, expected) << "result " << result;
            }
            // The old enemies filled columns 0 to divisor - 1. If the new one stood in a column
            // still in use, the set would be one short. An outcome of nothing leaves a column
            // empty by design and is left out.
            if (want.kind != kNothing.kind) {
                std::set<int32_t> columns;
                for (const Ref<Enemy>& enemy : Enemies()) columns.insert(enemy->x);
                EXPECT_EQ(columns.size(), static_cast<size_t>(row.divisor))
                    << "the replacement takes the cell";
            }
        }
        EXPECT_EQ(seen.size(), row.outcomes.size()) << "results never drawn";
    }
}

TEST_F(ZoneRecipesTest, ZoneFourExtraEnemiesGrowWithTheRoomsArea) {
    // The areas are w x h: 7 x 6 = 42 and 8 x 8 = 64. The second row therefore has one more
    // P().R(4) pair before its other steps. The spider range follows the outline too: a 7 x 6 room
    // covers 8 x 7 cells with 2 x 8 + 2 x 5 = 26 walls, so (0, 25); an 8 x 8 room covers 9 x 9
    // cells with 32 walls, so (0, 31).
    const std::vector<RoomRow> rows = {
        {"7 x 6, area 42: one extra enemy (Golem(3)); the monkey of step 7 for a 0; a Harpy after a taken "
         "cell",
         4,
         77,
         7,
         6,
         1,
         Expect(7, 6).P().R(4).R(4).R(2).P().R(3).P().R(3).R(2).R(1).P(2).Repeat(25, 3),
         {made<Golem>(3), made<Warlock>(1), made<Monkey>(3), made<Harpy>(1), made<Spider>(1), made<Spider>(1),
          made<Spider>(1)}},
        {"8 x 8, area 64: two extra enemies (Golem(3), Monkey(4)); Bat(4), Blademaster, GoblinBomber, "
         "SleepingGoblin",
         4,
         77,
         8,
         8,
         1,
         Expect(8, 8).P().R(4).P().R(4).R(4).R(2).P().R(3).P().R(3).P().R(2).R(1).P().Repeat(31, 3),
         {made<Golem>(3), made<Monkey>(4), made<Bat>(4), made<Blademaster>(1), made<GoblinBomber>(1),
          made<SleepingGoblin>(1), made<Spider>(1), made<Spider>(1), made<Spider>(1)}},
    };
    CheckRooms(rows);
}

TEST_F(ZoneRecipesTest, RoomWithoutATestCellStillGetsItsExitMinibossesAndGhost) {
    UseEnemyIds({u"dragon 1 402", u"minotaur 1 407", u"bat_miniboss 1 400"});
    AddRoom(0, 0, 3, 3, 0, true);  // interior (1..2) x (1..2)
    Level::AddExit(2, 2, -3, -3);
    // The interior has four cells. The exit takes (2, 2) and the skeletons the other three, so the
    // search for a test cell cannot succeed.
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}}) New<Skeleton>()->New(x, y, 1);
    runState().ghostDepth = 1;
    runState().ghostFloor = 1;
    RandomStateGuard seed(5, -1);
    RunZone(1);
    const std::vector<Ref<Enemy>> enemies = Enemies();
    // Three skeletons, the miniboss and the ghost. A fatal check, because entries 3 and 4 are read
    // next; they also show that the miniboss is made before the ghost.
    ASSERT_EQ(enemies.size(), 5u);
    EXPECT_TRUE(enemies[3]->exitMiniboss);
    EXPECT_EQ(std::make_pair(enemies[3]->x, enemies[3]->y), std::make_pair(2, 2));
    EXPECT_TRUE(dynamic_cast<ShopkeeperGhost*>(enemies[4].get()));
}

TEST_F(ZoneRecipesTest, BothUpgradeFlagsRunTableAOnceThenTwoSpiders) {
    // Only the skeleton's id, 3, belongs to zone 1 here. The four possible replacements have ids
    // from 100 up, so an enemy already replaced cannot be replaced again.
    UseEnemyIds({u"skeleton 1 3", u"lich 1 309", u"armoredskeleton 1 100", u"skeletonknight 1 202",
                 u"skeletonmage 1 103"});
    runState().runFlags = 0x4 | 0x2000;
    for (int32_t x = 0; x < 4; ++x) New<Skeleton>()->New(x, 1, 1);
    // The only dirt walls on the floor, which makes each spider try a draw of (0, 1).
    test::PutTile(0, 5, kTileDirtWall);
    test::PutTile(1, 5, kTileDirtWall);
    RandomStateGuard seed(6, -1);
    DrawRecorder draws;
    RunZone(1);
    // Picks over four enemies (a replacement is out of the id range and is drawn again), table A's
    // skeleton draws R(0, 3) (table B's would be R(0, 4)), then two spider tries over two walls.
    Ranges ranges = draws.ranges();
    // The least possible is two picks, two table draws and two spider tries. The check also
    // protects the end() - 2 below.
    ASSERT_GE(ranges.size(), 6u);
    EXPECT_EQ(Ranges(ranges.end() - 2, ranges.end()), (Ranges{{0, 1}, {0, 1}}));
    ranges.resize(ranges.size() - 2);
    // A pick over four enemies and table A's draw have the same range, so one comparison fits
    // however many picks had to be repeated. A single (0, 4) from table B would fail it.
    EXPECT_EQ(ranges, Ranges(ranges.size(), {0, 3}));
    // Zone 1 replaces one enemy in two: 4 / 2 = 2 are gone and two skeletons stay.
    EXPECT_EQ(CountOf<Skeleton>(), 2);
}

TEST_F(ZoneRecipesTest, ZoneFiveRunsItsMainRoomTwice) {
    // The main room is not in the room list; it is reached through the level state. As the only
    // listed room is a shop, the six enemies before the wraith must come from two passes over this
    // one.
    levelState().hallwayRoom = New<RectRoom>(Rect(20, 20, 8, 7));
    AddRoom(20, 20, 8, 7, 3);  // only its tiles count: a shop is not walked
    RandomStateGuard seed(8, -1);
    RunZone(5);
    const std::vector<Ref<Enemy>> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 7u);  // steps 5 to 7 twice, then the wraith
    EXPECT_TRUE(dynamic_cast<Wraith*>(enemies.back().get()));
    // The room's walls begin at 20, so its inner cells begin at 21 in both directions.
    for (const Ref<Enemy>& enemy : enemies) {
        EXPECT_GT(enemy->x, 20);
        EXPECT_GT(enemy->y, 20);
    }
}

TEST_F(ZoneRecipesTest, ZoneFiveMakesNoWraithDrawWithAPoltergeistOnTheFloor) {
    levelState().hallwayRoom = New<RectRoom>(Rect(20, 20, 8, 7));
    AddRoom(20, 20, 8, 7, 3);
    // Made before recording starts and at (0, 0), outside the room, so it neither adds draws nor
    // takes a cell there.
    New<Poltergeist>()->New(0, 0, 1);
    // The constructor call has to register the poltergeist in the shared references; without that
    // the rest of the test would prove nothing about it.
    ASSERT_TRUE(enemyReferences().poltergeist);
    RandomStateGuard seed(8, -1);
    DrawRecorder draws;
    RunZone(5);
    EXPECT_EQ(CountOf<Wraith>(), 0);
    // With one room on the floor the choice of the wraith's room is the range (0, 0), as in the
    // zone 5 row above. Cell searches in an 8 x 7 room are (0, 6) and (0, 5), so they cannot be
    // taken for it.
    for (const auto& range : draws.ranges()) EXPECT_NE(range, std::make_pair(0, 0));
}

}  // namespace
}  // namespace ossar
