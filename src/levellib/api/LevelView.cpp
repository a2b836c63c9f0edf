#include "levellib/api/LevelView.h"

#include <algorithm>
#include <climits>

#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/TrapChest.h"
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

bool InWindow(const TileWindow& window, int32_t x, int32_t y) {
    return x >= window.x0 && x <= window.x0 + window.width && y >= window.y0 &&
           y <= window.y0 + window.height;
}

TileCellView CellOf(const Tile& tile) {
    TileCellView cell{};
    cell.type = static_cast<int16_t>(tile.GetType());
    cell.tileset = static_cast<uint8_t>(tile.GetTileset());
    const uint32_t restoreBits = static_cast<uint32_t>(tile.sideFlags) << 3;
    cell.flags =
        static_cast<uint8_t>((tile.HasTorch() ? 1u : 0u) | (tile.cracked ? 2u : 0u) | (restoreBits & 0xF8u));
    return cell;
}

// A cell per tile of the window's occupied rectangle, rows of width cells; no tile, no type.
void FillCells(const TileMap& map, const TileWindow& window, TileGridOwner& grid) {
    TileCellView empty{};
    empty.type = kNoTile;
    grid.cells.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height), empty);
    map.ForEachInPlace([&](const Tile& tile) {
        if (!InWindow(window, tile.x, tile.y)) return;
        const auto col = static_cast<size_t>(tile.x - grid.x);
        const auto row = static_cast<size_t>(tile.y - grid.y);
        grid.cells[row * static_cast<size_t>(grid.width) + col] = CellOf(tile);
    });
}

// A listed enemy's direction index, 255 for the kinds that keep none.
uint8_t FacingOf(Enemy& enemy) {
    if (auto* skeleton = dynamic_cast<ArmoredSkeleton*>(&enemy))
        return static_cast<uint8_t>(skeleton->facing);
    if (auto* zombie = dynamic_cast<Zombie*>(&enemy)) return static_cast<uint8_t>(zombie->walkDirection);
    if (auto* snake = dynamic_cast<ZombieSnake*>(&enemy)) return static_cast<uint8_t>(snake->direction);
    if (auto* electric = dynamic_cast<ZombieElectric*>(&enemy))
        return static_cast<uint8_t>(electric->walkDirection);
    if (auto* orc = dynamic_cast<Orc*>(&enemy)) return static_cast<uint8_t>(orc->facing);
    return kNoFacing;
}

// Containers are listed as items; gargoyles of levels 5 and 6 only there, trap chests of
// levels 4 and 5 only as enemies.
bool ListedAsEnemy(Enemy& enemy) {
    if (auto* gargoyle = dynamic_cast<Gargoyle*>(&enemy)) return gargoyle->level != 5 && gargoyle->level != 6;
    if (enemy.crateLike) return false;
    if (auto* trapChest = dynamic_cast<TrapChest*>(&enemy))
        return trapChest->level == 4 || trapChest->level == 5;
    return true;
}

uint8_t TrapDetail(Trap& trap) {
    if (auto* bounce = dynamic_cast<BounceTrap*>(&trap))
        return static_cast<uint8_t>(bounce->ExportedDirection());
    if (auto* fire = dynamic_cast<FireTrap*>(&trap)) return static_cast<uint8_t>(fire->direction);
    if (auto* rune = dynamic_cast<TravelRune*>(&trap)) return static_cast<uint8_t>(rune->runeType);
    return 0;
}
}  // namespace

TileGridOwner BuildTileGrid(const TileWindow& window) {
    const TileMap& map = levelState().tileMap;
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    map.ForEachInPlace([&](const Tile& tile) {
        if (!InWindow(window, tile.x, tile.y)) return;
        minX = std::min(minX, tile.x);
        minY = std::min(minY, tile.y);
        maxX = std::max(maxX, tile.x);
        maxY = std::max(maxY, tile.y);
    });
    TileGridOwner grid;
    if (minX > maxX) return grid;
    grid.x = static_cast<int16_t>(minX);
    grid.y = static_cast<int16_t>(minY);
    grid.width = static_cast<int16_t>(maxX - minX + 1);
    grid.height = static_cast<int16_t>(maxY - minY + 1);
    FillCells(map, window, grid);
    return grid;
}

void AddEnemyViews(LevelDataRecord& record) {
    levelLists().enemies.ForEach([&](const Ref<Enemy>& enemy) {
        if (!ListedAsEnemy(*enemy)) return;
        EnemyView& view = record.enemies.emplace_back();
        view.x = static_cast<int16_t>(enemy->x);
        view.y = static_cast<int16_t>(enemy->y);
        view.typeId = static_cast<int16_t>(enemy->typeId);
        view.beatCountdown = static_cast<uint8_t>(enemy->moveDelay);
        view.lord = enemy->isLord ? 1 : 0;
        view.facing = FacingOf(*enemy);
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
    return runState().currentLevel >= 4 ? static_cast<uint8_t>(gameStatics().bossNumber) : 0;
}

std::unique_ptr<LevelDataRecord> BuildLevelData() {
    auto record = std::make_unique<LevelDataRecord>();
    record->mapGrid = BuildTileGrid(kMapWindow);
    record->specialRoomGrid = BuildTileGrid(kSpecialRoomWindow);
    AddEnemyViews(*record);
    AddItemViews(*record);
    AddTrapViews(*record);
    AddShrineViews(*record);
    record->copyRunState(runState());
    record->view.bossNumber = FloorBossNumber();
    record->publish();
    return record;
}

}  // namespace ossar
