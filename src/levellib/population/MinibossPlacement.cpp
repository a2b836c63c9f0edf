/*
 * Places the strong enemies of a floor, with type ids from tables by zone and cells from the
 * free-point search. MinibossChoice joins a weighted picker to a list of ids. Ordinary rooms pick
 * from all entries, while the exit loop first narrows them to the ids met least often, counting
 * those carried in runState() and those it has just picked. Sarcophagi take their contents from a
 * shuffled list instead. A search that finds no cell ends the loop it serves, so a crowded room
 * gets fewer enemies. SpawnMinibossNear works from a given point and has its own ring search.
 */
#include "levellib/population/MinibossPlacement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/MetroGnome.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/ToughSarcophagus.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/Shops.h"
#include "levellib/population/WeightedPicker.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/StackEx.h"

namespace ossar {

namespace {
constexpr int32_t kDragon = 402;

struct Entry {
    int32_t weight;
    int32_t typeId;
};

// A picker over miniboss type ids, entries enabled, in the order given.
class MinibossChoice {
public:
    explicit MinibossChoice(const std::vector<Entry>& entries) {
        // The picker and ids_ are parallel lists: index k must mean the same entry in both, so
        // they grow together and the lengths are compared afterwards.
        for (const Entry& entry : entries) {
            picker_.Add(entry.weight);
            ids_.push_back(entry.typeId);
        }
        GameAssert(picker_.weights.Length() == static_cast<int32_t>(ids_.size()));
    }
    const std::vector<int32_t>& ids() const { return ids_; }
    void Enable(size_t index, bool on) { picker_.enabled.Set(static_cast<int32_t>(index), on); }
    int32_t Pick() { return ids_[static_cast<size_t>(picker_.Pick(true))]; }

private:
    WeightedPicker picker_;
    std::vector<int32_t> ids_;
};

int32_t hardModeInt(const char16_t* name) { return GetHardModeNode()->GetAttributeInt(name, 0); }

// Floor type 19 is refused for every cell found through this helper.
Ref<Point> freeCell(const RoomBase& room, bool avoidLiquid, bool allowNextToWall) {
    return GetFreePointInRoom(room, avoidLiquid, allowNextToWall, false);
}

// All weights are 1, so only membership differs by zone: zone 2 gives 402, 407, 400, 405 and 409,
// zone 4 gives 402, 405 and 409, and zone 5 gives 402, 407 and 413. The dragon entry is there for
// any zone, so the list is never empty.
std::vector<Entry> roomMinibosses(int32_t zone) {
    std::vector<Entry> entries{{1, kDragon}};
    const bool z123 = zone >= 1 && zone <= 3;
    if (z123 || zone == 5) entries.push_back({1, 407});
    if (z123) entries.push_back({1, 400});
    if (zone >= 2 && zone <= 4) {
        entries.push_back({1, 405});
        entries.push_back({1, 409});
    }
    if (zone == 5) entries.push_back({1, 413});
    return entries;
}

// In zone 1 the id 400 drops out from floor 3 on. The weights matter only among the entries that
// enableCheapest leaves on. The default row serves zones 2 and 3 and any zone not listed.
std::vector<Entry> exitMinibosses(int32_t zone, int32_t floor) {
    switch (zone) {
        case 1:
            if (floor <= 2) return {{1, kDragon}, {1, 407}, {1, 400}};
            return {{1, kDragon}, {1, 407}};
        case 4:
            return {{20, kDragon}, {15, 405}, {15, 409}, {25, 412}, {25, 411}};
        case 5:
            return {{2, kDragon}, {1, 407}, {1, 413}};
        default:
            return {{25, kDragon}, {15, 400}, {20, 405}, {15, 409}, {25, 407}};
    }
}

// The enemies a tough sarcophagus may hold, by zone and floor.
std::vector<int32_t> sarcophagusContents(int32_t zone, int32_t floor, int32_t runFlags) {
    const bool first = floor == 1;
    const bool early = floor <= 2;
    // Chooses by floor 1, floor 2, or anything later. In zone 1 on floor 2 the list becomes 4, 9,
    // 11.
    const auto byFloor = [&](int32_t one, int32_t two, int32_t later) {
        return first ? one : early ? two : later;
    };
    switch (zone) {
        case 1:
            return {byFloor(3, 4, 5), early ? 9 : 10, 11};
        case 2: {
            const int32_t h = byFloor(103, 104, 105);
            // The first id follows the second at a distance of 3, so floor 1 gives 100 and 103,
            // and floor 3 gives 102 and 105.
            return {h - 3, h, early ? 108 : 109, early ? 110 : 111, 114};
        }
        case 3:
            return {byFloor(202, 203, 204), early ? 207 : 208, first ? 212 : 219, 205, 211, 209};
        case 4: {
            std::vector<int32_t> ids{byFloor(309, 310, 311)};
            // Run flag 0x8 removes this entry, so the zone-4 list is one shorter under it.
            if ((runFlags & 0x8) == 0) ids.push_back(early ? 304 : 305);
            for (int32_t id : {first ? 319 : 320, 300, 303, 307, 308, 312, 313}) ids.push_back(id);
            return ids;
        }
        default: {
            const int32_t h = byFloor(701, 712, 713);
            const int32_t l = byFloor(720, 721, 722);
            // l - 16 moves with the floor as l does: 720, 721 and 722 give 704, 705 and 706.
            return {h, l - 16, l, first ? 717 : 719, early ? 723 : 724, 702};
        }
    }
}

// Ids 205, 211 and 209 have a cold variant for cells on the cold side of the zone-3 line.
int32_t sarcophagusIdForSide(int32_t id, const Point& cell) {
    if (Level::IsHotSideAt(cell.x, cell.y)) return id;
    switch (id) {
        case 205:
            return 206;
        case 211:
            return 213;
        case 209:
            return 210;
        default:
            return id;
    }
}

void placeToughSarcophagi(const RoomBase& room) {
    const int32_t n = GetHardModeSarcsPerRoom();
    // Leaving before the shuffle means that a count of zero makes no draws.
    if (n <= 0) return;
    const RunState& run = runState();
    StackEx<int32_t> contents;
    for (int32_t id : sarcophagusContents(run.currentZone, run.currentLevel, run.runFlags)) contents.Push(id);
    GameAssert(contents.Length() > 0);
    contents.Shuffle(true);
    // In zones 1 and 4 a sarcophagus must not stand next to a wall.
    const bool allowNextToWall = run.currentZone != 1 && run.currentZone != 4;
    for (int32_t i = 0; i < n; ++i) {
        const Ref<Point> cell = freeCell(room, true, allowNextToWall);
        if (!cell) return;
        // Walking the shuffled list with a remainder uses every content once before one repeats:
        // with three contents, the fourth sarcophagus holds the same as the first. The hot or cold
        // variant depends on the cell, so it can be settled only now.
        const int32_t id = sarcophagusIdForSide(contents.Get(i % contents.Length()), *cell);
        ossar::New<ToughSarcophagus>()->New(cell->x, cell->y, id);
    }
}

// Entries carried in from earlier floors cost 1 each, entries placed on this exit 2 each; only
// the cheapest entries stay enabled. A carried id the game data lacks counts for no entry.
void enableCheapest(MinibossChoice& choice, const std::vector<int32_t>& carriedFirsts,
                    const std::vector<int32_t>& placed) {
    const std::vector<int32_t>& ids = choice.ids();
    std::vector<int32_t> costs;
    for (int32_t id : ids) {
        const auto carried = std::count(carriedFirsts.begin(), carriedFirsts.end(), id);
        const auto here = std::count(placed.begin(), placed.end(), id);
        costs.push_back(static_cast<int32_t>(carried + 2 * here));
    }
    int32_t least = 999999;
    for (int32_t cost : costs) least = std::min(least, cost);
    // Every entry that ties for the least cost stays on. With ids 402, 407 and 400, a carried 400
    // and a placed 402, the costs are 2, 0 and 1, so only 407 can be picked. Once 407 is placed
    // too, they are 2, 2 and 1, and 400 is next.
    for (size_t k = 0; k < ids.size(); ++k) choice.Enable(k, costs[k] == least);
}

// Carried ids are turned into their first variants because enableCheapest compares for equality
// with the ids in the tables; a higher variant would otherwise go uncounted.
std::vector<int32_t> carriedFirstVariants() {
    std::vector<int32_t> firsts;
    const StackEx<int32_t>& carried = runState().carriedEnemies;
    for (int32_t i = 0; i < carried.Length(); ++i) firsts.push_back(FindFirstVariantEnemyId(carried.Get(i)));
    return firsts;
}

void prepareExitMiniboss(Enemy& enemy, const Point& cell) {
    enemy.exitMiniboss = true;
    if (auto* dragon = dynamic_cast<Dragon*>(&enemy)) {
        // Only a level-2 dragon gets a wake distance of 10; other levels get 0.
        dragon->wakeDistance = dragon->level == 2 ? 10 : 0;
        dragon->dormant = true;
    } else if (auto* gnome = dynamic_cast<MetroGnome*>(&enemy)) {
        // The gnome keeps the cell that was asked for, which is the exit cell for the first
        // miniboss.
        gnome->valueA = cell.x;
        gnome->valueB = cell.y;
    }
}

int32_t exitMinibossCount() {
    const RunState& run = runState();
    int32_t n = run.twoMinibossesPerExit ? 2 : 1;
    // Hard mode or run flag 0x2000 adds the configured extra to the base of 1 or 2; with two per
    // exit and an extra of 1 the result is 3.
    if (run.hardMode || (run.runFlags & 0x2000) != 0) n += hardModeInt(u"extraMinibossesPerExit");
    return n;
}
}  // namespace

void PlaceMinibosses(const RoomBase& room, bool isExit) {
    const RunState& run = runState();
    if (run.allZonesMode) {
        // The range 0..5000 has 5001 values, so the chance is 1 in 5001; the draw below has 1001.
        // When either hit finds no cell, the whole function ends, and the hard-mode part is not
        // reached.
        if (RandomIntInRange(0, 5000) == 0) {
            const Ref<Point> cell = freeCell(room, false, true);
            if (!cell) return;
            ossar::New<Bat>()->New(cell->x, cell->y, 3);
        }
        if (RandomIntInRange(0, 1000) == 0) {
            const Ref<Point> cell = freeCell(room, false, true);
            if (!cell) return;
            ossar::New<Slime>()->New(cell->x, cell->y, 6);
        }
    }
    if (!run.hardMode || isExit) return;
    const int32_t count = hardModeInt(u"minibossesPerNonExit");
    // One choice serves the whole room and no entry is turned off, so the same id may come up more
    // than once.
    MinibossChoice choice(roomMinibosses(run.currentZone));
    for (int32_t i = 0; i < count; ++i) {
        const Ref<Point> cell = freeCell(room, true, true);
        // This leaves only the loop, so the sarcophagi below still get their own search.
        if (!cell) break;
        MakeEnemyByType(cell->x, cell->y, choice.Pick());
    }
    placeToughSarcophagi(room);
}

void PlaceExtraMinibosses(const RoomBase& room) {
    const RunState& run = runState();
    MinibossChoice choice(exitMinibosses(run.currentZone, run.currentLevel));
    const int32_t n = exitMinibossCount();
    if (n <= 0) return;
    Ref<Point> cell = Level::GetNextLevelExit();
    if (!cell) return;
    const std::vector<int32_t> carriedFirsts = carriedFirstVariants();
    std::vector<int32_t> placed;
    while (true) {
        enableCheapest(choice, carriedFirsts, placed);
        const int32_t id = choice.Pick();
        // The id is recorded before the placement is known to have worked. A null enemy therefore
        // still counts towards n and towards the costs of the next pick, and the loop cannot run
        // on forever.
        placed.push_back(id);
        if (Ref<Enemy> enemy = PlaceMinibossOfShapeAt(id, cell->x, cell->y))
            prepareExitMiniboss(*enemy, *cell);
        // The count is checked before the next cell is searched, so no draws are spent after the
        // last miniboss.
        if (static_cast<int32_t>(placed.size()) >= n) return;
        cell = freeCell(room, true, true);
        if (!cell) return;
    }
}

void PlaceExitRoomMinibossesAndGhost(const RoomBase& room) {
    PlaceExtraMinibosses(room);
    if (const Ref<Point> exit = Level::GetNextLevelExit()) PlaceShopkeeperGhostAt(exit->x, exit->y);
}

namespace {
// A floor cell where nothing stands: no colliding object, no enemy, no living player.
bool isFreeFloor(int32_t x, int32_t y) {
    return Level::IsFloorAt(x, y) && !Level::IsSolidEntityAt(x, y, false) && !Enemy::GetEnemyAt(x, y) &&
           !LivingPlayerAt(x, y);
}

// The first free floor cell around (x, y), ring by ring (the cells at distance d in both
// directions' larger one), nearest first within a ring, then top to bottom and left to right.
std::optional<Point> nearestFreeFloor(int32_t x, int32_t y) {
    // Rings start at 1 because the caller has already refused (x, y) itself. Ring d has 8 * d
    // cells, and the last one closes a square of 25 by 25.
    for (int32_t d = 1; d <= kMinibossRingLimit; ++d) {
        std::vector<Point> ring;
        for (int32_t dy = -d; dy <= d; ++dy)
            for (int32_t dx = -d; dx <= d; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == d) ring.emplace_back(dx, dy);
        // Sorting by squared distance puts the straight neighbours (1) before the diagonal ones
        // (2) in ring 1. The sort must be stable so that equal distances keep the row-by-row order
        // in which the ring was built. A nearer ring wins even over a shorter distance: (3, 3) at
        // 18 is tried before (4, 0) at 16.
        std::stable_sort(ring.begin(), ring.end(), [](const Point& a, const Point& b) {
            return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
        });
        for (const Point& offset : ring)
            if (isFreeFloor(x + offset.x, y + offset.y)) return Point(x + offset.x, y + offset.y);
    }
    return std::nullopt;
}
}  // namespace

Ref<Enemy> SpawnMinibossNear(int32_t x, int32_t y, int32_t typeId) {
    const std::array<Point, 4> block{Point{x, y}, Point{x, y + 1}, Point{x + 1, y}, Point{x + 1, y + 1}};
    std::vector<Point> taken;
    for (const Point& cell : block)
        if (isFreeFloor(cell.x, cell.y)) taken.push_back(cell);
    if (!taken.empty()) {
        // The list is not empty here, so the range is valid; a single free cell gives 0..0.
        const int32_t r = RandomIntInRange(0, static_cast<int32_t>(taken.size()) - 1);
        const Point& cell = taken[static_cast<size_t>(r)];
        return MakeEnemyByType(cell.x, cell.y, typeId);
    }
    const std::optional<Point> nearest = nearestFreeFloor(x, y);
    // With no free cell in reach nothing is made, so callers have to expect null.
    return nearest ? MakeEnemyByType(nearest->x, nearest->y, typeId) : nullptr;
}

int32_t GetHardModeSarcsPerRoom() { return hardModeInt(u"sarcsPerRoom"); }

}  // namespace ossar
