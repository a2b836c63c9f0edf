// What a hit does to a tile: digging, cracking, opening doors, drops and the hole's new walls.
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/Audio.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Bomb.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TileStatics.h"

namespace ossar {

namespace {
bool isPlainWallType(int32_t type) { return type == kTileDirtWall || type == kTileStoneWall; }

bool isAnyDoorType(int32_t type) {
    return type == kTileDoor || type == kTileLockedDoor || type == kTileMetalDoor || type == kTileWiredDoor;
}

void raiseTileChangeCount() {
    int32_t& count = levelState().tileChangeCount;
    count = static_cast<int32_t>(static_cast<uint32_t>(count) + 1u);
}

// Hits the tile at the cell, when there is one.
void hitAt(int32_t x, int32_t y, const String& source, int32_t strength, int32_t direction,
           Entity* attacker) {
    if (Tile* tile = Level::GetTileAt(x, y)) {
        Ref<Tile> held = tile->self<Tile>();
        held->Hit(source, strength, direction, attacker, false, 0);
    }
}

const char16_t* diamondFor(int32_t zone) {
    switch (zone) {
        case 1:
            return u"resource_diamond";
        case 2:
            return u"resource_diamond2";
        case 3:
            return u"resource_diamond3";
        default:
            return u"resource_diamond4";
    }
}
}  // namespace

bool Tile::isDoorForHit() const {
    return type == kTileDoor || type == kTileLockedDoor || type == kTileWiredDoor ||
           (type == kTileMetalDoor && doorOpenBeat == -1);
}

// Strength 0 gets through only to a zone 4 wall that is neither door nor stone, or to a tile with
// no resistance left. Other strengths must reach digResistance: against 4, a 3 is refused and a 4
// passes.
bool Tile::refusesHit(int32_t strength) const {
    if (strength == 0) {
        const bool plainZone4Wall = tileset == kTilesetZone4 && !isDoorForHit() && !isStone;
        return !plainZone4Wall && digResistance > 0;
    }
    return strength < digResistance;
}

// Refusals come first, then cracking by pickaxe, then either a metal door opens in place or the
// tile dies and a floor takes its cell. The last three steps run in both of these cases and still
// read this tile's position, contents and tileset.
bool Tile::Hit(const String& source, int32_t strength, int32_t direction, Entity* attacker, bool,
               int32_t mode) {
    if (mode == 3 || deleted || source == u"RAT FAMILIAR") return false;
    // An open metal door is no wall to IsOrdinaryWall, so only the two sources below can still hit
    // it.
    const bool openMetalDoor = type == kTileMetalDoor && doorOpenBeat != -1;
    const bool destroysOpenDoor = source == u"bomb" || source == u"orphanedDoor";
    if (!IsOrdinaryWall(false, false, false) && !(openMetalDoor && destroysOpenDoor)) return false;
    auto* player = dynamic_cast<Player*>(attacker);
    TileStatics& statics = tileStatics();
    // The flag is cleared while hitZone4Neighbours relays a hit, so this refusal does not apply to
    // relayed hits.
    if (indestructible && statics.hitChainFlag) return false;
    // Holds the tile through its own death, since the steps after Die() go on reading its fields.
    Ref<Tile> keep = self<Tile>();

    // For a player the key takes the place of the strength test: without one the hit fails, with
    // one even strength 0 is raised to 1 and opens the door. The tile map must be told of the type
    // change. Other attackers go through refusesHit.
    if (type == kTileLockedDoor && player) {
        if (!player->UseKey()) return false;
        type = kTileDoor;
        levelState().tileMap.TypeChanged(*this);
        digResistance = 1;
        strength = 1;
    } else if (refusesHit(strength)) {
        return false;
    }
    if (statics.hitChainFlag && (type == kTileDoor || type == kTileWiredDoor || type == kTileMetalDoor))
        hitTrigger = 0;

    // The spread goes one cell only, because relayed hits carry the source zone4Reaction, which is
    // not accepted here.
    if (tileset == kTilesetZone4 && isPlainWallType(type) && strength > 0 &&
        (source == u"playerShovel" || source == u"sleepingGoblin"))
        hitZone4Neighbours(strength, attacker);

    const bool shovel = source == u"playerShovel" || (source == u"zone4Reaction" && attacker);
    // With digResistance 4, a pickaxeHits of 0, 1 or 2 cracks the wall and ends the hit; at 3 the
    // hit goes on to dig it out.
    if (shovel && player && player->HasItem(u"pickaxe") && !isDoorForHit() &&
        pickaxeHits < digResistance - 1) {
        MakeCracked();
        ++pickaxeHits;
        return true;
    }
    const bool wasDoor = isAnyDoorType(type);
    // The door keeps its tile and becomes floor to IsFloor() once doorOpenBeat is set. The change
    // count is raised by hand because Die(), which otherwise does it, is not run.
    if (!destroysOpenDoor && type == kTileMetalDoor && doorOpenBeat == -1) {
        raiseTileChangeCount();
        doorOpenBeat = Audio::GetClosestBeatNum();
        collides = false;
    } else {
        digResistance = 0;
        Die();
        destroyTrigger = 0;
        replaceByFloor(player, strength);
    }
    dropContents(source);
    encloseHole();
    hitDoorsAround(strength, direction, player, wasDoor);
    return true;
}

void Tile::hitZone4Neighbours(int32_t strength, Entity* attacker) {
    TileStatics& statics = tileStatics();
    statics.hitChainFlag = false;
    // Each row holds a neighbour's cell and the direction passed on with its hit.
    const int32_t cells[4][3] = {{x - 1, y, 2}, {x + 1, y, 0}, {x, y - 1, 3}, {x, y + 1, 1}};
    for (const auto& cell : cells) {
        const Tile* tile = Level::GetTileAt(cell[0], cell[1]);
        if (tile && isPlainWallType(tile->type))
            hitAt(cell[0], cell[1], u"zone4Reaction", strength, cell[2], attacker);
    }
    statics.hitChainFlag = true;
}

int32_t Tile::floorTypeAfterHit(const Player* player, int32_t strength) const {
    const int32_t base = tileStatics().hotCoalRunMode ? kTileHotCoal : kTileFloor;
    if (type == kTileWiredDoor) return kTileWireFloor;
    if (type == kTileStoneWall) {
        if (tileset == kTilesetZone3Hot) return kTileHotCoal;
        return tileset == kTilesetZone3Cold ? kTileIce : base;
    }
    // A player's hit of strength 1 on an uncracked, empty zone 5 wall that is neither door nor
    // stone leaves a receded floor; strength 2 leaves the base floor.
    const bool receded = player && strength <= 1 && !isDoorForHit() && !isStone && !cracked &&
                         contents == 0 && tileset == kTilesetZone5;
    return receded ? kTileReceded : base;
}

void Tile::replaceByFloor(const Player* player, int32_t strength) {
    Tile* floor = ossar::New<Tile>()->New(x, y, floorTypeAfterHit(player, strength), tileset);
    // The floor takes over the dead wall's alpha, so the cell does not jump in brightness.
    if (floor->image) floor->image->alpha = Clamp(GetImageAlpha(), 0.0f, 1.0f);
    floor->carriedFlag = carriedFlag;
    floor->sideFlags = sideFlags;
    floor->wasVisible = true;
}

void Tile::dropContents(const String& source) {
    const RunState& run = runState();
    if (contents == 1) {
        if (tileStatics().goldRunMode) {
            ossar::New<Item>()->New(x, y, u"resource_coin0", false, 25, false);
        } else {
            ossar::New<Item>()->New(x, y, diamondFor(run.currentZone), false, -1, false);
        }
    }
    // The source is compared in upper case, so the spelling of ogre does not matter: its hits drop
    // no coin from a shop wall.
    if (IsShopWall() && (run.runFlags & 0x10) == 0 && toUpper(source) != u"OGRE")
        ossar::New<Item>()->New(x, y, u"resource_coin10", false, -1, false);
    if (contents == 2) ossar::New<Bomb>()->New(x, y, nullptr, true, false, u"bomb")->flag = false;
}

// Diagonal cells count too, so a hole at the edge of the dug area gets walls at its corners. Cells
// that have a tile are left alone.
void Tile::encloseHole() {
    const int32_t cells[8][2] = {{x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x - 1, y + 1},
                                 {x - 1, y}, {x - 1, y - 1}, {x, y - 1}, {x + 1, y - 1}};
    for (const auto& cell : cells)
        if (!Level::GetTileAt(cell[0], cell[1]))
            ossar::New<Tile>()->New(cell[0], cell[1], kTileDirtWall, tileset);
}

// A neighbouring door that opens runs this step in its own Hit, so one hit can open a whole row of
// doors. Only a player is passed on as attacker; for others it is null.
void Tile::hitDoorsAround(int32_t strength, int32_t direction, Player* player, bool wasDoor) {
    if (wasDoor) {
        const int32_t cells[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& cell : cells)
            if (Level::IsDoorAt(cell[0], cell[1]))
                hitAt(cell[0], cell[1], u"adjacentDoorOpen", strength, direction, player);
    }
    for (int32_t o = 0; o < 4; ++o) {
        const Ref<Point> step = DirectionToPoint(o);
        const int32_t cx = x + step->x;
        const int32_t cy = y + step->y;
        const Tile* tile = Level::GetTileAt(cx, cy);
        if (!tile ||
            (tile->type != kTileDoor && tile->type != kTileMetalDoor && tile->type != kTileWiredDoor))
            continue;
        // A door with floor on all four sides no longer closes anything off. The orphanedDoor
        // source removes even an open metal door, while locked doors were skipped above.
        if (Level::IsFloorAt(cx + 1, cy) && Level::IsFloorAt(cx - 1, cy) && Level::IsFloorAt(cx, cy + 1) &&
            Level::IsFloorAt(cx, cy - 1))
            hitAt(cx, cy, u"orphanedDoor", strength, o, player);
    }
}

}  // namespace ossar
