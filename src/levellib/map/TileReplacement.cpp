// Replacing tiles: SetTileAt and the operations built on it.
#include <algorithm>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/ParticleSystem.h"
#include "levellib/items/Chest.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
// What a replaced tile hands on to the tile that takes its cell.
struct Carried {
    // These defaults apply when the cell had no tile: the new tile starts unrevealed and its image
    // fully transparent.
    bool revealed = false;
    int32_t lightMemoFrame = -1;
    float lightValue = -1.0f;
    float alpha = 0.0f;
};

Carried carriedFrom(const Tile* old) {
    if (!old) return Carried{};
    return Carried{old->revealed, old->lightMemoFrame, old->lightValue, old->GetImageAlpha()};
}

// Copies the old tile's values before Die and before the new tile is made, so nothing is read from
// the old one afterwards.
Tile* replace(int32_t x, int32_t y, int32_t type, int32_t tileset, Tile* old) {
    const Carried carried = carriedFrom(old);
    if (old) old->Die();
    Tile* made = New<Tile>()->New(x, y, type, tileset);
    made->revealed = carried.revealed;
    made->lightMemoFrame = carried.lightMemoFrame;
    made->lightValue = carried.lightValue;
    if (made->image) made->image->alpha = carried.alpha;
    return made;
}

// The old tile may be released once SetTileAt replaces it, so its alpha is read first and old is
// not touched after the call.
void replaceByFloor(int32_t x, int32_t y, const Tile& old) {
    const float alpha = std::clamp(old.GetImageAlpha(), 0.0f, 1.0f);
    Tile* floor = Level::SetTileAt(x, y, kTileFloor, old.tileset);
    if (floor->image) floor->image->alpha = alpha;
}

void liquidPlaceholders(int32_t x, int32_t y, const char16_t* sound) {
    const std::u16string_view soundName = sound;
    (void)soundName;
    New<ParticleSystem>()->New(x, y, nullptr, 0, String());
}
}  // namespace

// A tileset of -1 means the old tile's own, and then a tile already of the wanted type is returned
// untouched. With an explicit tileset the tile is rebuilt even when its type stays the same.
Tile* Level::SetTileAt(int32_t x, int32_t y, int32_t type, int32_t tileset) {
    Tile* old = GetTileAt(x, y);
    if (old && tileset == -1) {
        if (old->type == type) return old;
        tileset = old->tileset;
    }
    return replace(x, y, type, tileset, old);
}

Tile* Level::PlaceTileAt(int32_t x, int32_t y, int32_t type) { return SetTileAtKeep(x, y, type, -1, false); }

Tile* Level::SetTileAtKeep(int32_t x, int32_t y, int32_t type, int32_t tileset, bool keepValued) {
    Tile* old = GetTileAt(x, y);
    // Comes before the type check, so the returned tile may have another type than the one asked
    // for. A tileValue of 2 protects the tile, 1 does not.
    if (old && keepValued && old->tileValue > 1) return old;
    if (old && tileset == -1) {
        if (old->type == type) return old;
        tileset = old->tileset;
    }
    return replace(x, y, type, tileset, old);
}

// The far edges are included: x = 4 with w = 2 fills columns 4 to 6, and a width of 0 still fills
// one column, all of it edge. An edgeType of -1 uses type throughout.
void Level::SetTilesInRect(const Rect& rect, int32_t type, int32_t edgeType) {
    if (rect.w < 0 || rect.h < 0) return;
    if (edgeType == -1) edgeType = type;
    // Worked out in 64 bits, because x + w can pass the 32-bit range and the loop counter must be
    // able to go beyond right to stop.
    const int64_t right = static_cast<int64_t>(rect.x) + rect.w;
    const int64_t bottom = static_cast<int64_t>(rect.y) + rect.h;
    for (int64_t i = rect.x; i <= right; ++i)
        for (int64_t j = rect.y; j <= bottom; ++j) {
            const bool edge = i == rect.x || i == right || j == rect.y || j == bottom;
            SetTileAt(static_cast<int32_t>(i), static_cast<int32_t>(j), edge ? edgeType : type, -1);
        }
}

void Level::RetypeAllWater(int32_t type) {
    // ForEach holds each visited tile, which is needed because SetTileAt replaces it during the
    // visit. ForEachInPlace would not keep it alive.
    levelState().tileMap.ForEach([type](const Ref<Tile>& tile) {
        if (tile->type == kTileWater || tile->type == kTileDeepWater) SetTileAt(tile->x, tile->y, type, -1);
    });
}

// A missing tile is no longer dereferenced: the die step is skipped.
void Level::PlaceLockedExitStairs(int32_t x, int32_t y) {
    // The stairs are made directly, not through replace, so Die is called here, and the old tile's
    // revealed state, light values and alpha are not passed on.
    if (Tile* old = GetTileAt(x, y)) old->Die();
    Tile* stairs = New<Tile>()->New(x, y, kTileMinibossStairs, -1);
    stairs->labelText = u"|198|DEFEAT THE MINIBOSS!|";
    AddExit(x, y, -6, -6);
}

// Records the type and side flags before the wall goes up, since RestoreMinibossWalls works from
// these records. A tile with an attachment is left alone and unrecorded; an empty cell gets its
// wall but no record.
void Level::SetMinibossWallAt(int32_t x, int32_t y, int32_t type) {
    LevelState& state = levelState();
    if (Tile* tile = GetTileAt(x, y)) {
        if (tile->attachment) return;
        state.minibossTiles.push_back(MinibossTileData{x, y, tile->type, tile->sideFlags});
    }
    SetTileAt(x, y, type, -1);
    state.minibossWallsSet = true;
}

namespace {
// A template because the lists hold different object types; the search stops at the first object
// covering the cell.
template <class List>
bool anyCovers(const List& list, int32_t x, int32_t y) {
    return list.FindFirst([x, y](const auto& object) { return object.Covers(x, y); }) != nullptr;
}

// An enemy, item, chest, crate, trap or shrine stands on the cell.
bool objectStandsAt(int32_t x, int32_t y) {
    const LevelLists& lists = levelLists();
    return anyCovers(lists.enemies, x, y) || anyCovers(itemLists().levelItems, x, y) ||
           anyCovers(itemLists().chests, x, y) || anyCovers(lists.crates, x, y) ||
           anyCovers(lists.traps, x, y) || anyCovers(lists.shrines, x, y);
}
}  // namespace

void Level::SetSealWallAt(int32_t x, int32_t y, int32_t type) {
    const Tile* tile = GetTileAt(x, y);
    // Objects matter only on a cell that is not a wall, so nothing standing there gets walled in.
    // An existing wall or an empty cell goes straight on.
    if (tile && !tile->IsWall(false, false) && objectStandsAt(x, y)) return;
    SetMinibossWallAt(x, y, type);
}

void Level::RestoreMinibossWalls() {
    // Works on a copy, so the loop stays valid even if replacing tiles should change the level's
    // list.
    const std::vector<MinibossTileData> records = levelState().minibossTiles;
    for (const MinibossTileData& record : records) {
        const Tile* tile = GetTileAt(record.x, record.y);
        if (!tile) continue;
        // A metal door counts as closed while doorOpenBeat is -1. For other types the unsigned
        // cast folds two tests into one: 0 to 24 are open, while 25 and negative values such as -1
        // are closed.
        const bool closed =
            tile->type == kTileMetalDoor ? tile->doorOpenBeat == -1 : static_cast<uint32_t>(tile->type) > 24u;
        if (!closed) continue;
        // The flags are written to the tile SetTileAt returns, whether new or unchanged. The
        // tileset of -1 takes over that of the wall being removed.
        SetTileAt(record.x, record.y, record.type, -1)->sideFlags = record.sideFlags;
    }
}

void Level::SplashLiquidAt(int32_t x, int32_t y, bool replaceWater) {
    const Tile* tile = GetTileAt(x, y);
    // Copied out because replaceByFloor may release the tile. Only plain water is turned into
    // floor; deep water stays even when replaceWater is set.
    const int32_t type = tile ? tile->type : kTileNone;
    if (type == kTileWater) {
        if (replaceWater) replaceByFloor(x, y, *tile);
        liquidPlaceholders(x, y, u"waterOut");
    } else {
        liquidPlaceholders(x, y, type == kTileDeepWater ? u"waterOut" : u"tarOut");
    }
}

// Adds the liquid check that SplashLiquidAt itself does not make.
void Level::LeaveLiquidAt(int32_t x, int32_t y, bool replaceWater) {
    if (IsLiquidAt(x, y)) SplashLiquidAt(x, y, replaceWater);
}

void Level::BreakIceAt(int32_t x, int32_t y) {
    const Tile* tile = GetTileAt(x, y);
    if (!tile || tile->type != kTileIce) return;
    replaceByFloor(x, y, *tile);
    liquidPlaceholders(x, y, u"iceBreak");
}

// Needs a tile in all eight surrounding cells; one gap is enough for false. The centre is skipped,
// being the tile itself.
bool Level::IsEnclosedBorderTile(const Tile& tile) {
    if (tile.type != kTileBorder) return false;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && !GetTileAt(tile.x + dx, tile.y + dy)) return false;
    return true;
}

// Changes at most one tile per call, the first in map order, and answers true only once none is
// left. A caller that wants them all fixed repeats it until then.
bool Level::FixBorderCorner() {
    const Tile* corner = levelState().tileMap.FindFirst(IsEnclosedBorderTile);
    if (!corner) return true;
    SetTileAt(corner->x, corner->y, kTileDirtWall, -1);
    return false;
}

}  // namespace ossar
