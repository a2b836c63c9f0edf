/*
 * Turns the game's current global state into one LevelDataRecord. BuildLevelData creates the
 * record, lets each part append its views from the tile map or the level lists, then copies the
 * run state, sets the boss and publishes. The parts share nothing but the record and that global
 * state, so the floor must be complete before the call and must not change during it. Enemies that
 * hold items are split between the enemy and item parts by holder kind and level.
 */
#include "levellib/api/LevelView.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "levellib/api/EnemyViewKind.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/enemies/ZombieSnake.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/FireTrap.h"
#include "levellib/tiles/Trap.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {

namespace {
constexpr int16_t kNoTile = INT16_MIN;
constexpr uint8_t kNoFacing = 255;

// Both ends count, so a window of width 200 starting at -100 takes x from -100 to 100, which is
// 201 columns.
bool InWindow(const TileWindow& window, int32_t x, int32_t y) {
    return x >= window.x0 && x <= window.x0 + window.width && y >= window.y0 &&
           y <= window.y0 + window.height;
}

TileCellView CellOf(const Tile& tile) {
    TileCellView cell{};
    cell.type = static_cast<int16_t>(tile.GetType());
    cell.tileset = static_cast<uint8_t>(tile.GetTileset());
    // The shift moves the side flags above the torch and crack bits, and the mask below keeps
    // their lowest five. Side flags 5 become 40, or 41 with a torch.
    const uint32_t restoreBits = static_cast<uint32_t>(tile.sideFlags) << 3;
    cell.flags =
        static_cast<uint8_t>((tile.HasTorch() ? 1u : 0u) | (tile.cracked ? 2u : 0u) | (restoreBits & 0xF8u));
    return cell;
}

// A tile's cell and where it lies.
struct PlacedCell {
    int32_t x;
    int32_t y;
    TileCellView cell;
};

// A cell per placed tile over the rectangle they occupy, rows of width cells; no tile, no type.
TileGridOwner GridOf(const std::vector<PlacedCell>& placed) {
    TileGridOwner grid;
    // Without this return the untouched extremes would reach the size calculation, where INT32_MIN
    // - INT32_MAX overflows.
    if (placed.empty()) return grid;
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const PlacedCell& at : placed) {
        minX = std::min(minX, at.x);
        minY = std::min(minY, at.y);
        maxX = std::max(maxX, at.x);
        maxY = std::max(maxY, at.y);
    }
    grid.x = static_cast<int16_t>(minX);
    grid.y = static_cast<int16_t>(minY);
    // Plus one because both edge columns belong to the grid: x from -3 to 4 is 8 wide. The windows
    // limit a side to 201, which fits int16.
    grid.width = static_cast<int16_t>(maxX - minX + 1);
    grid.height = static_cast<int16_t>(maxY - minY + 1);
    TileCellView empty{};
    empty.type = kNoTile;
    const auto width = static_cast<size_t>(grid.width);
    grid.cells.assign(width * static_cast<size_t>(grid.height), empty);
    for (const PlacedCell& at : placed) {
        const auto col = static_cast<size_t>(at.x - minX);
        const auto row = static_cast<size_t>(at.y - minY);
        // Rows follow one another: with minX -3, minY 2 and width 8, the tile at (0, 3) has column
        // 3 and row 1, so it goes to cell 11. If two tiles share a position, the later one stays.
        grid.cells[row * width + col] = at.cell;
    }
    return grid;
}

// A listed enemy's direction index, 255 for the kinds that keep none.
uint8_t FacingOf(const Enemy& enemy, EnemyViewKind::Facing kind) {
    using Facing = EnemyViewKind::Facing;
    // Each cast trusts that ViewKindOf chose this facing for an enemy of exactly that family; a
    // new case needs a matching entry there.
    switch (kind) {
        case Facing::kArmoredSkeleton:
            return static_cast<uint8_t>(static_cast<const ArmoredSkeleton&>(enemy).facing);
        case Facing::kZombie:
            return static_cast<uint8_t>(static_cast<const Zombie&>(enemy).walkDirection);
        case Facing::kZombieSnake:
            return static_cast<uint8_t>(static_cast<const ZombieSnake&>(enemy).direction);
        case Facing::kZombieElectric:
            return static_cast<uint8_t>(static_cast<const ZombieElectric&>(enemy).walkDirection);
        case Facing::kOrc:
            return static_cast<uint8_t>(static_cast<const Orc&>(enemy).facing);
        case Facing::kNone:
            break;
    }
    return kNoFacing;
}

// Containers are listed as items; gargoyles of levels 5 and 6 only there, trap chests of
// levels 4 and 5 only as enemies.
bool ListedAsEnemy(const Enemy& enemy, EnemyViewKind::Holder kind) {
    // Tested before crateLike, so for a gargoyle the level alone decides.
    if (kind == EnemyViewKind::Holder::kGargoyle) return enemy.level != 5 && enemy.level != 6;
    // This comes before the trap chest test, so a crate-like enemy is left out whatever its level.
    if (enemy.crateLike) return false;
    if (kind == EnemyViewKind::Holder::kTrapChest) return enemy.level == 4 || enemy.level == 5;
    return true;
}

// The trap's class decides what the detail means: a direction for bounce and fire traps, the rune
// type for travel runes, and 0 for the rest.
uint8_t TrapDetail(Trap& trap) {
    if (auto* bounce = dynamic_cast<BounceTrap*>(&trap))
        return static_cast<uint8_t>(bounce->ExportedDirection());
    if (auto* fire = dynamic_cast<FireTrap*>(&trap)) return static_cast<uint8_t>(fire->direction);
    if (auto* rune = dynamic_cast<TravelRune*>(&trap)) return static_cast<uint8_t>(rune->runeType);
    return 0;
}
}  // namespace

// A tile is taken by one window at most.
static_assert(kSpecialRoomWindow.x0 + kSpecialRoomWindow.width < kMapWindow.x0);

void AddTileGrids(LevelDataRecord& record) {
    const TileMap& map = levelState().tileMap;
    std::vector<PlacedCell> inMap;
    std::vector<PlacedCell> inSpecialRooms;
    // Room for every tile of the map, so inMap never reallocates during the walk.
    inMap.reserve(static_cast<size_t>(map.TileCount()));
    // A tile in neither window is left out: x = -150 lies past the special rooms' last column,
    // -175, and before the map's first, -100.
    map.ForEachInPlace([&](const Tile& tile) {
        if (InWindow(kMapWindow, tile.x, tile.y))
            inMap.push_back({tile.x, tile.y, CellOf(tile)});
        else if (InWindow(kSpecialRoomWindow, tile.x, tile.y))
            inSpecialRooms.push_back({tile.x, tile.y, CellOf(tile)});
    });
    record.mapGrid = GridOf(inMap);
    record.specialRoomGrid = GridOf(inSpecialRooms);
}

void AddEnemyViews(LevelDataRecord& record) {
    levelLists().enemies.ForEach([&](const Ref<Enemy>& enemy) {
        // Looked up once for two uses: the holder decides whether the enemy is listed at all, the
        // facing which direction field is read.
        const EnemyViewKind kind = ViewKindOf(*enemy);
        if (!ListedAsEnemy(*enemy, kind.holder)) return;
        EnemyView& view = record.enemies.emplace_back();
        view.x = static_cast<int16_t>(enemy->x);
        view.y = static_cast<int16_t>(enemy->y);
        view.typeId = static_cast<int16_t>(enemy->typeId);
        view.beatCountdown = static_cast<uint8_t>(enemy->moveDelay);
        view.lord = enemy->isLord ? 1 : 0;
        view.facing = FacingOf(*enemy, kind.facing);
    });
}

void AddTrapViews(LevelDataRecord& record) {
    levelLists().traps.ForEach([&](const Ref<Trap>& trap) {
        TrapView& view = record.traps.emplace_back();
        view.x = static_cast<int16_t>(trap->x);
        view.y = static_cast<int16_t>(trap->y);
        view.kind = static_cast<uint8_t>(trap->kind);
        view.detail = TrapDetail(*trap);
    });
}

uint8_t FloorBossNumber() {
    // The static boss number is consulted only from level 4 on; on level 3 the result is 0
    // whatever it holds.
    return runState().currentLevel >= 4 ? static_cast<uint8_t>(gameStatics().bossNumber) : 0;
}

std::unique_ptr<LevelDataRecord> BuildLevelData() {
    auto record = std::make_unique<LevelDataRecord>();
    AddTileGrids(*record);
    AddEnemyViews(*record);
    AddItemViews(*record);
    AddTrapViews(*record);
    AddShrineViews(*record);
    record->copyRunState(runState());
    record->view.bossNumber = FloorBossNumber();
    // Nothing is appended after this, so the arrays behind the published view stay as they are; a
    // new part belongs above this line.
    record->publish();
    return record;
}

}  // namespace ossar
