#include "levellib/map/RoomCarving.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "levellib/enemies/SwarmSarcophagus.h"
#include "levellib/game/RunState.h"
#include "levellib/map/BorderCells.h"
#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"
#include "levellib/map/PlanCells.h"
#include "levellib/map/RoomTilePlan.h"
#include "levellib/map/TrialMap.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {

namespace {
constexpr int32_t kMaxLiquidPasses = 999;

struct PlanChoice {
    int32_t plan;
    int32_t recorded;
    int32_t wallType;
};

bool fitsRoomArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    const Rect& area = levelState().roomArea;
    return x >= area.x && y >= area.y && x + w <= area.x + area.w && y + h <= area.y + area.h;
}

void missRoomArea() {
    LevelState& state = levelState();
    if (++state.roomAreaMisses <= 100) return;
    Rect& area = state.roomArea;
    area = Rect(area.x - 1, area.y - 1, area.w + 2, area.h + 2);
    state.roomAreaMisses = 0;
}

PlanChoice randomPlan(bool catacomb, int32_t wallType) {
    const RunState& run = runState();
    if (run.currentZone == 1) {
        if (catacomb) wallType = kTileCatacombWall;
        if (run.currentLevel == 1) {
            const int32_t plan = RandomIntInRange(0, 1) == 0 ? 2 : 0;
            return {plan, plan, wallType};
        }
        constexpr int32_t kPlans[3] = {0, 2, 1};
        const int32_t plan = kPlans[RandomIntInRange(0, 2)];
        return {plan, plan, wallType};
    }
    if (run.currentZone == 4) return {0, RandomIntInRange(0, 1) == 0 ? -1 : 0, wallType};
    constexpr int32_t kPlans[4] = {0, 2, 1, 8};
    const int32_t plan = kPlans[RandomIntInRange(0, 3)];
    return {plan, plan == 8 ? 0 : plan, wallType};
}

PlanChoice choosePlan(int32_t kind, bool catacomb, int32_t wallType) {
    if (kind == -1) return randomPlan(catacomb, wallType);
    const bool ownPlan =
        kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 10;
    return {ownPlan ? kind : 0, kind, wallType};
}

int32_t liquidThreshold(int32_t level) {
    if (level <= 0) return -1;
    constexpr int32_t kThresholds[4] = {5, 25, 45, 65};
    return kThresholds[std::min(level, 4) - 1];
}

// The plain entries next to the cell, in plan order: where the liquid can grow from it.
void growthCandidates(const TilePlan& plan, const PlanCells& cells, const TileData& cell,
                      std::vector<size_t>& out) {
    cells.Near(cell.x, cell.y, out);
    std::erase_if(out, [&plan](size_t i) { return plan[i].type != kTileFloor; });
}

// One growth pass: a draw per candidate in order until one comes up 0; that candidate, or none.
const size_t* growthPass(const std::vector<size_t>& candidates) {
    for (const size_t& i : candidates)
        if (RandomIntInRange(0, 3) == 0) return &i;
    return nullptr;
}

// Seeds the liquid at the start-th plain entry and grows it; false when it cannot reach amount.
// Each pass draws for the candidates in plan order until one is taken; a pass without candidates
// draws nothing and changes nothing, so neither can any later pass.
bool spreadLiquid(TilePlan& plan, int32_t amount, int32_t liquid) {
    // Floors are made on one thread: the grid and the list serve every liquid room.
    static PlanCells cells;
    static std::vector<size_t> candidates;
    // Liquid grows over plain entries only, and no entry becomes plain: the others need no cell.
    // Indexing draws nothing; it lists the plain entries the seed is drawn among.
    cells.Index(plan, kTileFloor);
    const int32_t plain = static_cast<int32_t>(cells.Listed().size());
    amount = std::min(amount, plain);
    const int32_t start = RandomIntInRange(0, plain - 1);
    TileData last;
    if (start >= 0 && start < plain) {
        TileData& entry = plan[cells.Listed()[static_cast<size_t>(start)]];
        entry.type = liquid;
        last = entry;
        --amount;
    }
    growthCandidates(plan, cells, last, candidates);
    for (int32_t pass = 1; amount >= 1 && pass < kMaxLiquidPasses && !candidates.empty(); ++pass) {
        const size_t* taken = growthPass(candidates);
        if (!taken) continue;
        TileData& entry = plan[*taken];
        entry.type = liquid;
        last = entry;
        --amount;
        growthCandidates(plan, cells, last, candidates);
    }
    return amount < 1;
}

struct LiquidDraws {
    bool spreads = false;
    int32_t amount = 0;
    int32_t liquid = kTileWater;
};

// The liquid draws, always made when liquid is allowed: whether the liquid spreads, how far, and
// which liquid.
LiquidDraws drawLiquid(int32_t recordedKind) {
    const RunState& run = runState();
    const int32_t roll = RandomIntInRange(0, 100);
    const int32_t extraMax = std::min(run.currentLevel - 1, 5);
    int32_t amount = RandomIntInRange(2, 7);
    amount += RandomIntInRange(0, extraMax);
    int32_t liquid = run.currentZone == 4 ? kTileMagnetic : kTileWater;
    if (run.currentZone == 2) {
        amount = RandomIntInRange(2, 7);
        amount += RandomIntInRange(0, extraMax);
        liquid = kTileTar;
    }
    const bool zoneHasLiquid = run.currentZone == 1 || run.currentZone == 2 || run.currentZone == 4;
    const bool kindHasLiquid = recordedKind == 0 || recordedKind == 1 || recordedKind == 2;
    const bool spreads = zoneHasLiquid && roll <= liquidThreshold(run.currentLevel) && kindHasLiquid;
    return {spreads, amount, liquid};
}

// False when placing the liquid failed.
bool addLiquid(TilePlan& plan, const LiquidDraws& draws) {
    if (spreadLiquid(plan, draws.amount, draws.liquid)) return true;
    constexpr std::u16string_view diagnostic = u"CREATEROOM abort: failed to place liquid";
    (void)diagnostic;
    return false;
}

enum class Writing { Direct, Pending, PendingOverWalls };

// PlaceTileAt of a pending tile on a cleared tile (type -1): the cleared tile ends and hands on
// its tileset, unless it already has the type.
void replaceCleared(const TileData& e, Tile& cleared) {
    if (cleared.type == e.type) return;
    const int32_t tileset = cleared.tileset;
    cleared.Die();
    Tile::NewPending(e.x, e.y, e.type, tileset);
}

// Writes entries one by one in one way: each as a tile, or as a pending tile on a free cell (or a
// wall, with PendingOverWalls).
class EntryWriter {
public:
    explicit EntryWriter(Writing writing) : writing_(writing), map_(levelState().tileMap) {}

    // False when the entry cannot be written. Inlined in each loop over entries: a call per entry
    // costs as much as a pending tile.
    [[gnu::always_inline]] bool Write(const TileData& e) {
        if (writing_ == Writing::Direct) {
            Level::PlaceTileAt(e.x, e.y, e.type);
            return true;
        }
        Tile* there = map_.Get(e.x, e.y);
        if (!there) {
            run_.Make(e.x, e.y, e.type);
            return true;
        }
        if (there->type == kTileNone) {
            replaceCleared(e, *there);
            return true;
        }
        if (writing_ == Writing::PendingOverWalls && IsWallAt(e.x, e.y, false)) {
            run_.Make(e.x, e.y, e.type);
            return true;
        }
        return false;
    }

private:
    Writing writing_;
    const TileMap& map_;
    PendingTileRun run_;
};

// Writes the entries in order; false at the first that cannot be written.
bool writeEntries(const TilePlan& plan, Writing writing) {
    EntryWriter writer(writing);
    for (const TileData& entry : plan)
        if (!writer.Write(entry)) return false;
    return true;
}

// writeEntries of the room's outline entries, without listing them.
bool writeOutline(const RoomInterior& room, Writing writing) {
    EntryWriter writer(writing);
    return VisitRoomOutline(room, [&writer](const TileData& entry) { return writer.Write(entry); });
}

struct RoomRequest {
    int32_t x, y, w, h, kind;
    RoomDoors doors;
    int32_t wallType;
    bool allowLiquid;
    Writing writing;
};

bool carveRoom(const RoomRequest& r) {
    const RunState& run = runState();
    float chance = CatacombChance(run.currentLevel);
    if (run.currentZone <= 3 && !fitsRoomArea(r.x, r.y, r.w, r.h)) {
        if (run.currentLevel != 0) {
            missRoomArea();
            return false;
        }
        chance = 0.0f;
    }
    const bool catacomb = fractionOfDraw(consumingStep()) < chance;
    const PlanChoice choice = choosePlan(r.kind, catacomb, r.wallType);
    const RoomInterior room = PlanRoomShape(r.x, r.y, r.w, r.h, choice.plan, r.doors.x, r.doors.y, r.doors.x2,
                                            r.doors.y2, r.doors.wide, choice.wallType);
    const LiquidDraws liquid = r.allowLiquid ? drawLiquid(choice.recorded) : LiquidDraws{};
    // Room attempts are many and floors are made on one thread: one plan's storage serves them all.
    static TilePlan plan;
    if (liquid.spreads) {
        ListRoomEntries(plan, room);
        if (!addLiquid(plan, liquid)) return false;
    } else {
        // Most room attempts stop at an occupied outline cell: the outline is written as it is
        // walked, and the interior planned once it is all written.
        if (!writeOutline(room, r.writing)) return false;
        plan.clear();
        AppendRoomInterior(plan, room);
    }
    if (!writeEntries(plan, r.writing)) return false;
    // The game's "Placed room" log line is not kept: nothing reads it.
    levelState().lastRoomKind = choice.recorded;
    return true;
}

// The border tiles with all eight neighbours taken, in map order, looked up on the map.
std::vector<Point> enclosedBorderTiles() {
    std::vector<Point> enclosed;
    levelState().tileMap.ForEachInPlace([&enclosed](const Tile& tile) {
        if (Level::IsEnclosedBorderTile(tile)) enclosed.emplace_back(tile.x, tile.y);
    });
    return enclosed;
}
}  // namespace

float CatacombChance(int32_t currentLevel) {
    switch (currentLevel) {
        case 2:
            return 0.1f;
        case 3:
            return 0.13f;
        case 4:
            return 0.16f;
        default:
            break;
    }
    if (currentLevel < 5) return 0.0f;
    const float scaled = 0.04f * static_cast<float>(currentLevel);
    return std::max(scaled, 0.4f);
}

bool CreateRoom(int32_t x, int32_t y, int32_t w, int32_t h, bool checkOccupied, int32_t kind,
                const RoomDoors& doors, int32_t wallType, bool overwriteWalls, bool allowLiquid) {
    Writing writing = Writing::Direct;
    if (checkOccupied) writing = overwriteWalls ? Writing::PendingOverWalls : Writing::Pending;
    return carveRoom({x, y, w, h, kind, doors, wallType, allowLiquid, writing});
}

bool CreateRoom(int32_t x, int32_t y, int32_t w, int32_t h, bool checkOccupied, int32_t kind,
                bool allowLiquid) {
    return CreateRoom(x, y, w, h, checkOccupied, kind, RoomDoors{}, kTileDirtWall, false, allowLiquid);
}

bool CreateRoomAt(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t wallType,
                  int32_t /*ignored*/, bool allowLiquid) {
    return carveRoom({x, y, w, h, kind, RoomDoors{}, wallType, allowLiquid, Writing::Direct});
}

bool CreateRoomPlain(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind) {
    return CreateRoom(x, y, w, h, false, kind, RoomDoors{}, kTileDirtWall, false, true);
}

bool TryRoomAt(TrialMap& map, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t wallType,
               bool allowLiquid) {
    const bool catacomb = fractionOfDraw(consumingStep()) < CatacombChance(runState().currentLevel);
    const PlanChoice choice = choosePlan(kind, catacomb, wallType);
    static TilePlan plan;
    const RoomInterior interior =
        PlanRoomShape(x, y, w, h, choice.plan, -1, -1, -1, -1, false, choice.wallType);
    const LiquidDraws liquid = allowLiquid ? drawLiquid(choice.recorded) : LiquidDraws{};
    ListRoomEntries(plan, interior);
    if (liquid.spreads && !addLiquid(plan, liquid)) return false;
    for (const TileData& entry : plan) map.Place(entry.x, entry.y, entry.type);
    levelState().lastRoomKind = choice.recorded;
    return true;
}

Ref<RoomData> AddRoomData(int32_t x, int32_t y, int32_t w, int32_t h) {
    LevelState& state = levelState();
    Ref<RoomData> room = New<RoomData>(x, y, w, h, state.lastRoomKind, false);
    state.rooms.push_back(room);
    return room;
}

Ref<RoomData> CreateFirstRoom() {
    constexpr std::u16string_view diagnostic = u"Creating first room";
    (void)diagnostic;
    CreateRoomAt(-3, -3, 6, 6, 4, kTileDirtWall, 0, true);
    levelState().firstRoom = New<RoomData>(-3, -3, 6, 6, 4, false);
    return levelState().firstRoom;
}

void CreateSarcophagusMap() {
    InitNewMap();
    Level::OpenRoomArea();
    CreateRoomAt(-9, -5, 18, 10, 4, kTileDirtWall, 0, true);
    for (int32_t i = 0; i < 8; ++i) {
        New<SwarmSarcophagus>()->New();
        constexpr std::u16string_view traceName = u"SwarmSarcophagus.New(Int, Int)";
        (void)traceName;
    }
    CreateIndestructibleBorder();
}

void CreateIndestructibleBorder() {
    constexpr std::u16string_view creating =
        u"CREATEINDESTRUCTIBLEBORDER: Creating indestructible outer wall";
    (void)creating;
    // A cell beside several tiles is listed once for each, and each listing makes a border tile
    // that replaces the one before: only the last tile of a cell is made as a tile. A listed cell
    // known to be enclosed is turned into dirt wall below: its border tile is not made either,
    // and the dirt wall then takes the empty cell (the same tileset, images and change count).
    // Kept between floors for its storage; refilled by each listing. Reached once through the
    // thread's storage, not at every step of the loops below.
    BorderCells& border = ThreadStorage::Kept<BorderCells, struct KeptBorder>();
    ListBorderCells(levelState().tileMap, border);
    for (size_t i = 0; i < border.listed.size(); ++i) {
        const TileData& entry = border.listed[i];
        if (border.replacedLater[i]) {
            Tile::NewReplacedAtOnce(entry.x, entry.y, kTileBorder, -1);
        } else {
            New<Tile>()->New(entry.x, entry.y, kTileBorder, -1);
        }
    }
    constexpr std::u16string_view replacing = u"CREATEINDESTRUCTIBLEBORDER: Replacing indestructible orphans";
    (void)replacing;
    // Turning a border tile into dirt wall changes no cell's occupancy, so no other border tile's
    // test changes: one pass in map order converts the tiles the repeated search would.
    if (!border.enclosed) border.enclosed = enclosedBorderTiles();
    for (const Point& p : *border.enclosed) Level::SetTileAt(p.x, p.y, kTileDirtWall, -1);
}

}  // namespace ossar
