// Boss 1: King Conga on his throne, two lines of zombie snakes and the zone's followers.
#include <array>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/ZombieSnake.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/BossArenas.h"
#include "levellib/population/BossFloorTiles.h"
#include "levellib/tiles/ConfuseTrap.h"
#include "levellib/tiles/SpeedUpTrap.h"
#include "levellib/tiles/SpikeTrap.h"

namespace ossar {

namespace {
constexpr ArenaLayout kArena{u"conga", -8, -18, 16, 12, 6, -7, 7, -17, -7};
// Both snake lines start from this value and fall by one per segment, so the eighth snake of each
// has 99199993.
constexpr int32_t kHeadPriority = 99200000;
constexpr int32_t kThroneWall = 108;
constexpr int32_t kThroneTrigger = 24;
constexpr float kDim = 0.02f;

// Returning the base type lets one conditional expression choose between two kinds, as the zone 4
// followers do.
template <class Kind>
Ref<Enemy> make(int32_t x, int32_t y, int32_t level) {
    return ossar::New<Kind>()->New(x, y, level);
}

// A random side whose y is raised to `low` when below it.
Point sideAtLeast(int32_t low) {
    Point d = RandomSide();
    if (d.y < low) d.y = low;
    return d;
}
// A random side whose y is lowered to `high` when above it.
Point sideAtMost(int32_t high) {
    Point d = RandomSide();
    if (d.y > high) d.y = high;
    return d;
}

// Eight snakes in the given cells, chained head to tail with falling priorities.
void placeSnakeLine(KingConga& king, const std::array<Point, 8>& cells) {
    // Holds the snake placed before the current one. It is null only for the first cell, which
    // makes that snake the head.
    Ref<ZombieSnake> leader;
    for (const Point& cell : cells) {
        Ref<ZombieSnake> snake = ossar::New<ZombieSnake>()->New(cell.x, cell.y, 1);
        Lit(snake);
        if (leader) {
            // Both directions are linked here, so the order of the cells is the order of the
            // chain, and neighbours in the array should be neighbours on the floor.
            leader->nextSegment = snake;
            snake->previousSegment = leader;
            snake->priority = leader->priority - 1;
        } else {
            snake->priority = kHeadPriority;
        }
        king.followers.emplace_back(snake);
        leader = snake;
    }
}

// The offsets run four cells outwards on one row and back on the next, so each segment touches the
// one before it. With sx = 1, sy = -1 and sign = -1 the line starts at (-2, -16), turns from (-5,
// -16) to (-5, -17) and ends at (-2, -17).
std::array<Point, 8> lineCells(int32_t sx, int32_t sy, int32_t sign) {
    std::array<Point, 8> cells{};
    constexpr int32_t kOffsets[8][2] = {{3, 15}, {4, 15}, {5, 15}, {6, 15},
                                        {6, 16}, {5, 16}, {4, 16}, {3, 16}};
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = Point(sx + sign * kOffsets[i][0], sy - kOffsets[i][1]);
    return cells;
}

// The left bat is level 1 in every zone that uses this pair; the right one is level 4 in zone 4
// and level 2 elsewhere. Zone 1 places its own three bats instead.
void placeBats(int32_t rightLevel) {
    Lit(make<Bat>(-6, -8, 1));
    Lit(make<Bat>(6, -8, rightLevel));
}

void zoneOneFollowers() {
    Point d = sideAtLeast(1);
    Lit(make<Ghost>(-7, d.y - 17, 1), kDim);
    d = sideAtLeast(1);
    Lit(make<Ghost>(7, d.y - 17, 1), kDim);
    Lit(make<Bat>(-5, -11, 1));
    Lit(make<Bat>(5, -11, 1));
    Lit(make<Bat>(0, -17, 2));
}

void zoneTwoFollowers() {
    Lit(make<SkeletonMage>(-7, -16, 1));
    Lit(make<SkeletonMage>(7, -15, 3));
    Point d = sideAtLeast(0);
    Lit(make<Armadillo>(d.x - 5, d.y - 10, 1));
    d = sideAtMost(0);
    Lit(make<Armadillo>(d.x + 5, d.y - 12, 1));
    d = RandomSide();
    Lit(make<Armadillo>(d.x, d.y - 13, 2));
    placeBats(2);
}

void zoneThreeFollowers() {
    Lit(make<Hellhound>(-7, -16, 1));
    Lit(make<Yeti>(7, -15, 1));
    Point d = sideAtMost(-1);
    Lit(make<Goblin>(-5, d.y - 8, 2));
    d = sideAtMost(-1);
    Lit(make<Goblin>(5, d.y - 8, 1));
    d = sideAtLeast(1);
    Lit(make<IceElemental>(d.x - 1, d.y - 13, 1));
    d = sideAtLeast(1);
    Lit(make<FireElemental>(d.x + 1, d.y - 13, 1));
    placeBats(2);
}

void zoneFourFollowers() {
    // The flag swaps both blademasters for harpies on the same cells. The number of side draws
    // does not change, but the left follower drops from level 2 to level 1.
    const bool harpies = (runState().runFlags & 0x8) != 0;
    Lit(harpies ? make<Harpy>(-7, -16, 1) : make<Blademaster>(-7, -16, 2));
    Lit(make<Warlock>(7, -15, 2));
    Point d = sideAtMost(-1);
    Lit(make<GoblinBomber>(-5, d.y - 7, 1));
    d = sideAtMost(-1);
    Lit(make<GoblinBomber>(5, d.y - 8, 1));
    d = sideAtLeast(1);
    Lit(harpies ? make<Harpy>(d.x - 1, d.y - 13, 1) : make<Blademaster>(d.x - 1, d.y - 13, 1));
    d = sideAtLeast(1);
    make<Warlock>(d.x + 1, d.y - 13, 1);
    placeBats(4);
}

void zoneFiveFollowers() {
    // The flag leaves out the right mage, the left devil and the right evil eye. Their side draws
    // are still made, so the followers that remain get the same draws either way.
    const bool fewer = (runState().runFlags & 0x4) != 0;
    Lit(make<ElectricMage>(-7, -16, 1));
    if (!fewer) Lit(make<ElectricMage>(7, -15, 3));
    Point d = sideAtMost(-1);
    if (!fewer) Lit(make<Devil>(-5, d.y - 7, 2));
    d = sideAtMost(-1);
    Lit(make<Devil>(5, d.y - 8, 1));
    d = sideAtLeast(1);
    // Keeps this eye left of the centre column: an x of 1 would put it on column 0, but becomes -1
    // and puts it on column -2.
    if (d.x > 0) d.x = -1;
    Lit(make<EvilEye>(d.x - 1, d.y - 13, 1));
    d = sideAtLeast(1);
    if (!fewer) Lit(make<EvilEye>(d.x + 1, d.y - 13, 2));
    placeBats(2);
}

void placeFollowers(int32_t zone) {
    switch (zone) {
        case 1:
            return zoneOneFollowers();
        case 2:
            return zoneTwoFollowers();
        case 3:
            return zoneThreeFollowers();
        case 4:
            return zoneFourFollowers();
        // Any zone outside 1 to 4 gets the zone 5 followers.
        default:
            return zoneFiveFollowers();
    }
}

void placeTraps(int32_t zone) {
    const auto sideTrap = [zone](int32_t x, int32_t y) {
        if (zone == 1) {
            ossar::New<SpikeTrap>()->New(x, y);
        } else {
            ossar::New<ConfuseTrap>()->New(x, y);
        }
    };
    // In zone 1 the corners fall back to spikes, giving six spike traps and one speed-up trap.
    // Other zones get four confuse traps and three speed-up traps. Capturing sideTrap by reference
    // works because neither lambda leaves this function.
    const auto cornerTrap = [zone, &sideTrap](int32_t x, int32_t y) {
        if (zone == 1) {
            sideTrap(x, y);
        } else {
            ossar::New<SpeedUpTrap>()->New(x, y);
        }
    };
    sideTrap(-5, -11);
    sideTrap(5, -11);
    ossar::New<SpeedUpTrap>()->New(0, -14);
    cornerTrap(-5, -14);
    cornerTrap(5, -14);
    sideTrap(-5, -8);
    sideTrap(5, -8);
}
}  // namespace

void CreateBossBattle1() {
    const Point torches[] = {{-2, -6}, {2, -6}};
    BuildArena(kArena, torches);
    // The king is created before the snakes because placeSnakeLine adds every segment to his
    // followers.
    Ref<KingConga> king = ossar::New<KingConga>()->New(0, -17, 1);
    Lit(king, kDim);
    enemyReferences().kingConga = king;
    // The king's own cell becomes the throne tile. SetTileAt can return null, in which case the
    // trigger and torch are skipped.
    if (Tile* throne = Level::SetTileAt(0, -17, kThroneWall, -1)) {
        throne->SetDestroyTrigger(kThroneTrigger);
        throne->AddTorch();
    }
    Point s = RandomSide();
    // Folds the draw so that x is never negative and y never positive, which leaves the snake
    // lines fewer possible positions.
    if (s.x < 0) s.x = 1;
    if (s.y > 0) s.y = -1;
    placeSnakeLine(*king, lineCells(s.x, s.y, -1));
    // Negating x along with the opposite sign makes the second line a mirror image of the first
    // about column 0: a first cell at (-2, -16) is answered by one at (2, -16).
    s.x = -s.x;
    placeSnakeLine(*king, lineCells(s.x, s.y, 1));
    const int32_t zone = runState().currentZone;
    placeFollowers(zone);
    PlaceHarderBossMinibosses(-6, 0, 5, 0);
    placeTraps(zone);
    HoldForBossFight();
}

}  // namespace ossar
