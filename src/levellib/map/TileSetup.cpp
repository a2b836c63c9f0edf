// Tile::New: registration, the tile it replaces, images by type and tileset, storage; and the
// pending tile that makes the same draws without a tile.
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/ImageDrawPlan.h"
#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"
#include "levellib/map/RNG.h"

namespace ossar {

namespace {
int32_t R(int32_t lo, int32_t hi) { return RandomIntInRangeReplay(lo, hi, -1); }

// A null answer means the tileset's floor image, which costs a variant draw, while a named image
// costs none. setUpFloorImages and drawNewTileImages both decide by this table, so a case added
// here changes the tile and its tile-less draws together.
const char16_t* floorTableImage(int32_t type) {
    switch (type) {
        case kTileStairs:
            return u"level/stairs.png";
        case kTileShopFloor:
            return u"level/TEMP_shop_floor.png";
        case kTileWater:
        case kTileDeepWater:
            return u"level/TEMP_floor_water.png";
        case kTileLockedStairs:
            return u"level/stairs_locked.png";
        case kTileNPCFloor:
            return u"level/TEMP_npc_floor.png";
        case kTileTar:
            return u"level/floor_tar.png";
        case kTileMinibossStairs:
            return u"level/stairs_locked_miniboss.png";
        case kTileHotCoal:
            return u"level/TEMP_floor_hotcoal.png";
        case kTileIce:
            return u"level/TEMP_floor_ice.png";
        case kTileCrystal:
            return u"level/TEMP_floor_crystal.png";
        case kTileGeyser:
            return u"level/TEMP_floor_geyser.png";
        case kTileDiamond3Stairs:
            return u"level/stairs_locked_diamond3.png";
        case kTileDiamond9Stairs:
            return u"level/stairs_locked_diamond9.png";
        case kTileMagnetic:
            return u"level/TEMP_floor_magnetic.png";
        case kTileLava:
            return u"level/floor_lava.png";
        case kTileRising:
            return u"level/floor_rising.png";
        case kTileReceded:
            return u"level/floor_receded.png";
        default:
            return nullptr;  // the floor image of the tileset
    }
}

// A metal door counts as a door only while doorOpenBeat is -1. With any other value Tile::New
// gives it floor images, so it has no door sprite to arrange.
bool isDoorType(const Tile& tile) {
    return tile.type == kTileDoor || tile.type == kTileLockedDoor || tile.type == kTileWiredDoor ||
           (tile.type == kTileMetalDoor && tile.doorOpenBeat == -1);
}

bool isWireFloorOrDoor(int32_t type) { return type == kTileWireFloor || type == kTileWiredDoor; }

struct LiquidPhases {
    int32_t a;
    int32_t b;
};

// The order is fixed: the 0 to 10000 draw comes first, then the 0 to 200 draw. setUpFloorImages
// stores both values; drawNewTileImages drops them but still has to make both draws, or the random
// source would fall out of step with a real tile.
LiquidPhases drawLiquidPhases() {
    const int32_t a = R(0, 10000);
    return {a, R(0, 200)};
}

// The draws of setUpWallImages on a new tile (no old tile), without the images.
void drawWallImages(int32_t type, int32_t tileset) {
    // Each case must match the draws of the same case in setUpWallImages. Shop walls, stage walls
    // and pipes take a fixed image there without a draw, so here they fall to the default.
    switch (type) {
        case kTileDirtWall:
        // One dirt draw is enough on an empty cell: the extra stone or catacomb image of
        // setUpWallImages comes only when such a wall is replaced.
        case kTileCorridorDirt:
        case kTileSoftDirtWall:
            DrawDirtWallVariant(tileset);
            break;
        case kTileBorder:
            R(0, 7);
            break;
        case kTileDoor:
        case kTileWiredDoor:
        case kTileLockedDoor:
        case kTileMetalDoor:
            // A door is drawn over a floor image, and setDoorOverlay gets that through
            // SetFloorImage, so the draw is the floor's and not a wall's.
            DrawFloorVariant(tileset);
            break;
        case kTileStoneWall:
            DrawStoneWallVariant(tileset);
            break;
        case kTileCatacombWall:
            DrawCatacombWallVariant(tileset);
            break;
        case kTileBossWall:
            R(0, 4);
            break;
        default:
            break;
    }
}

// The draws of Tile::New's images for a new tile on an empty cell, in the same order.
[[gnu::noinline]] void drawNewTileImages(int32_t type, int32_t tileset) {
    // The cast sends negative types to the wall branch too: -1 becomes 4294967295, which is above
    // 24, and then meets the default case, which draws nothing. Tile::New splits floors from walls
    // with the same test.
    if (static_cast<uint32_t>(type) > 24u) {
        drawWallImages(type, tileset);
    } else {
        if (!floorTableImage(type)) DrawFloorVariant(tileset);
        if (type == kTileTar || type == kTileLava) drawLiquidPhases();
    }
    // The wire draw comes last because Tile::New makes its wire sprites after the floor or wall
    // images.
    if (isWireFloorOrDoor(type)) DrawWireFlash();
}

int32_t bossFloorTileset() { return gameStatics().bossNumber == 9 ? kTilesetCrypt : kTilesetBoss; }

// The default tileset as the run state alone decides it, or kTilesetByCell.
inline int32_t runDefaultTileset(int32_t tileType) {
    // This test precedes the run state, so a boss floor keeps the boss tileset even where
    // bossFloorTileset would answer crypt for boss number 9.
    if (tileType == kTileBossFloor) return kTilesetBoss;
    const RunState& run = runState();
    const int32_t level = run.currentLevel;
    // These levels ignore the zone. Level -495 in zone 3, for example, gets the boss floor's
    // tileset and not kTilesetByCell; both ends, -500 and -490, are included.
    if (level == 4 || level == 5 || (level >= -500 && level <= -490)) return bossFloorTileset();
    switch (run.currentZone) {
        case 2:
            return kTilesetZone2;
        case 3:
            // Not a tileset to draw with but a sign that the position decides: a caller must
            // settle it through defaultTileset before asking for images.
            return kTilesetByCell;
        case 4:
            return kTilesetZone4;
        case 5:
            return kTilesetZone5;
        default:
            return kTilesetCrypt;
    }
}

// Every new tile asks for its default tileset (room placement makes many pending tiles): kept
// inline in this file.
inline int32_t defaultTileset(int32_t tileType, int32_t px, int32_t py) {
    // The position matters only when the run answers kTilesetByCell; then the side of the map
    // picks the hot or the cold tileset.
    const int32_t tileset = runDefaultTileset(tileType);
    if (tileset != kTilesetByCell) return tileset;
    return Level::IsHotSideAt(px, py) ? kTilesetZone3Hot : kTilesetZone3Cold;
}

// What a new tile of the type on an empty cell does besides being a tile: the change count grows
// by `changes`, tar marks the level, and its image draws are made (or, with no observer to see
// them, the random source steps as they would).
[[gnu::always_inline]] inline void stepAsANewTile(LevelState& state, int32_t px, int32_t py, int32_t tileType,
                                                  int32_t tilesetValue, uint32_t changes) {
    CountNewTile(state, tileType, changes);
    const int32_t tileset = tilesetValue == -1 ? defaultTileset(tileType, px, py) : tilesetValue;
    // A plan steps the random source without separate draws, so it is used only when no observer
    // is set. With an observer, or for a type and tileset that have no plan, the draws are made
    // one by one.
    const ImageDrawPlan* plan = randomState().observer ? nullptr : ImageDrawPlanFor(tileType, tileset);
    if (plan) {
        StepByImageDrawPlan(*plan);
    } else {
        drawNewTileImages(tileType, tileset);
    }
}
}  // namespace

int32_t Tile::DefaultTileset(int32_t tileType, int32_t px, int32_t py) {
    return defaultTileset(tileType, px, py);
}

// The answer may be kTilesetByCell. A caller that gets it needs DefaultTileset with a position, as
// TrialMap::newTileset does.
int32_t Tile::RunDefaultTileset(int32_t tileType) { return runDefaultTileset(tileType); }

Tile* Tile::New(int32_t px, int32_t py, int32_t tileType, int32_t tilesetValue) {
    LevelState& state = levelState();
    // The tile joins the render list once its images are set: the list's index slot is on the way.
    ObjectList<RenderableObject>& render = levelLists().render;
    render.PrefetchAdd(this);
    // Adding as unsigned lets the count wrap round at its largest value, where adding to the
    // signed count would be undefined behaviour.
    state.tileChangeCount = static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) + 1u);
    // Takes the tile object's own earlier position, so it has to run before x and y are
    // overwritten below.
    lastX = x;
    lastY = y;
    if (tileType == kTileTar) state.levelHasTar = true;
    int32_t oldType = kTileNone;
    // The old type is read before Die and the old tile is not touched afterwards. Only the type is
    // needed later, by setUpWallImages; an empty cell leaves it at kTileNone.
    if (Tile* old = Level::GetTileAt(px, py)) {
        oldType = old->type;
        old->Die();
    }
    // Type, position and tileset must all be set before the image setup, which reads them from the
    // tile: SetFloorImage picks by tileset, and setDoorOverlay looks at the cells beside x.
    type = tileType;
    x = px;
    y = py;
    tileset = tilesetValue == -1 ? defaultTileset(tileType, px, py) : tilesetValue;

    // A metal door whose doorOpenBeat is not -1 takes the floor branch although its type is above
    // 24. It then gets the image of its tileset's floor and skips the collides flag that
    // setUpWallImages sets.
    if (static_cast<uint32_t>(type) > 24u && !(type == kTileMetalDoor && doorOpenBeat != -1)) {
        setUpWallImages(oldType);
    } else {
        setUpFloorImages();
    }
    if (overlayImage) overlayImage->alpha = 0.0f;
    if (isWireFloorOrDoor(type)) MakeWireSprites(u"level/wire.png", 0);
    if (type == kTileWirePhase1) MakeWireSprites(u"level/wire_phase1_conductor.png", 1);
    if (type == kTileWirePhase2) MakeWireSprites(u"level/wire_phase2_conductor.png", 2);
    // A door has two sprites: image is the floor under it and goes to the depth used for floors,
    // while doorImage takes the offset of 8 that a wall's only image gets in the other branch.
    if (isDoorType(*this)) {
        if (image) image->SetDepth(-1001.0f);
        if (doorImage) doorImage->depthOffset = 8.0f;
    } else if (IsWall(false, false) && image) {
        image->depthOffset = 8.0f;
    }
    // The floor mark replaces any overlay (a new tile has none: nothing to release).
    if (overlayImage) overlayImage.reset();
    floorMarkDue = true;
    // One reference taken: the render list copies it, the map keeps it.
    Ref<Tile> held(shared_from_this(), this);
    render.Add(held);
    // The move empties held, so this has to come after the render list has made its copy.
    state.tileMap.Set(px, py, std::move(held));
    return this;
}

void Tile::NewPending(int32_t px, int32_t py, int32_t tileType, int32_t tilesetValue) {
    // The run state is fixed while pending tiles are kept: a type's default tileset, and with it
    // the plan of its draws, is looked up once (unless the cell decides the tileset).
    if (tilesetValue == -1 && !randomState().observer) {
        // The function given to Learn works out the plan from the run state alone. It answers null
        // when the cell decides the tileset, since one plan could not then serve every position.
        levelState().pendingTiles.plans.Learn(tileType, [](int32_t type) -> const ImageDrawPlan* {
            const int32_t tileset = runDefaultTileset(type);
            return tileset == kTilesetByCell ? nullptr : ImageDrawPlanFor(type, tileset);
        });
        // True means the known plan has dealt with the tile, so nothing may be counted or drawn
        // again. Otherwise the general path below does the work, as it also does for an explicit
        // tileset or an observed random source.
        if (NewPendingByKnownPlan(px, py, tileType)) return;
    }
    LevelState& state = levelState();
    stepAsANewTile(state, px, py, tileType, tilesetValue, 1);
    state.pendingTiles.Add(px, py, tileType);
}

void Tile::setDoorOverlay(const char16_t* front, const char16_t* side) {
    SetFloorImage();
    // Only the left and right cells are asked, at the moment the door is made. A door at (5, 3)
    // with a wall at (4, 3) shows its front; with walls only above and below it shows its side.
    const bool wallBeside = IsWallAt(x - 1, y, false) || IsWallAt(x + 1, y, false);
    doorImage = Sprite::New(wallBeside ? front : side);
}

void Tile::setUpWallImages(int32_t oldType) {
    // One unsigned comparison tests both ends of the range: dirt wall is type 100, so types 100 to
    // 123 pass, while a smaller type wraps to a huge number and fails. Only types in this range
    // are made to collide below.
    const bool wall = static_cast<uint32_t>(type) - static_cast<uint32_t>(kTileDirtWall) <= 23u;
    switch (type) {
        case kTileDirtWall:
            SetDirtWallImage();
            break;
        case kTileCorridorDirt:
            SetDirtWallImage();
            // The dirt image is set first and then overwritten, so its draws are made as well as
            // those of the stone or catacomb image. The draws therefore depend on the replaced
            // type, which is why TrialMap::Place gives up on a corridor tile that replaces
            // another.
            if (oldType == kTileStoneWall) SetStoneWallImage();
            if (oldType == kTileCatacombWall) SetCatacombWallImage();
            break;
        case kTileBorder:
            image = Sprite::New(u"level/end_of_world.png");
            // The value is not used, but the draw moves the random source on; drawWallImages makes
            // the same one, and removing either would part the two.
            R(0, 7);
            indestructible = true;
            break;
        case kTileDoor:
        case kTileWiredDoor:
            setDoorOverlay(u"level/door_front.png", u"level/door_side.png");
            digResistance = 0;
            break;
        case kTileShopWall:
            image = Sprite::New(u"level/wall_shop_crypt.png");
            digResistance = 4;
            break;
        case kTileShopWallHard:
            image = Sprite::New(u"level/wall_shop_crypt.png");
            indestructible = true;
            break;
        case kTileLockedDoor:
            setDoorOverlay(u"level/door_locked_front.png", u"level/door_locked_side.png");
            digResistance = 100;
            break;
        case kTileStoneWall:
            SetStoneWallImage();
            break;
        case kTileCatacombWall:
            SetCatacombWallImage();
            break;
        case kTileBossWall:
            if (Level::UsesFinalBossWalls()) {
                image = Sprite::New(levelState().conductorMode ? u"level/conductor_wall.png"
                                                               : u"level/bonewaltzer_wall.png");
            } else {
                image = Sprite::New(u"level/boss_wall.png");
            }
            // Made for every boss wall, whichever image was chosen above, so the number of draws
            // does not depend on the boss or the mode.
            R(0, 4);
            indestructible = true;
            break;
        case kTileCrackedShopWall:
            image = Sprite::New(u"level/wall_shop_crypt_cracked.png");
            digResistance = 4;
            break;
        case kTileMetalDoor:
            setDoorOverlay(u"level/door_metal_front.png", u"level/door_metal_side.png");
            digResistance = 0;
            break;
        case kTileSoftDirtWall:
            SetDirtWallImage();
            digResistance = 0;
            break;
        default:
            if (type >= kTileStageFirst && type <= kTileStageLast) {
                image = Sprite::New(u"level/bonewaltzer_stage.png");
                digResistance = 4;
            } else if (type >= kTilePipeFirst && type <= kTilePipeLast) {
                // Pipe images are numbered from 1: kTilePipeFirst uses pipe1, and kTilePipeFirst +
                // 2 uses pipe3.
                image =
                    Sprite::New(u"level/conductor_wall_pipe" + fromInt(type - kTilePipeFirst + 1) + u".png");
                indestructible = true;
            }
            break;
    }
    if (wall) collides = true;
    // The test is needed because a type that matches no case leaves the image unset. The sprite
    // starts fully transparent.
    if (image) image->alpha = 0.0f;
}

void Tile::setUpFloorImages() {
    const char16_t* name = floorTableImage(type);
    if (name) {
        image = Sprite::New(name);
    } else {
        SetFloorImage();
    }
    if (type == kTileTar || type == kTileLava) {
        const LiquidPhases phases = drawLiquidPhases();
        animPhaseA = phases.a;
        animPhaseB = phases.b;
    }
    LevelState& state = levelState();
    if (type == kTileRising) state.risingFloors.Add(self<Tile>());
    if (type == kTileReceded) state.recededFloors.Add(self<Tile>());
    // No null test here, unlike in setUpWallImages: both branches above assign an image, and
    // SetFloorImage has a default for tilesets it does not list.
    image->SetDepth(-1001.0f);
    image->alpha = 0.0f;
}

void Tile::SetFloorImage() {
    hasFloorImage = true;
    // Asked for under every tileset, though only zone 2 and the default case use the answer.
    // drawNewTileImages calls it in the same way, so skipping it for some tilesets here would
    // break the match.
    const int32_t variant = DrawFloorVariant(tileset);
    switch (tileset) {
        case kTilesetZone2:
            image = Sprite::New(variant == 0 ? u"level/zone2_floorA.png" : u"level/zone2_floorB.png");
            break;
        case kTilesetZone3Hot:
            image = Sprite::New(u"level/zone3_floor.png");
            break;
        case kTilesetZone3Cold:
            image = Sprite::New(u"level/zone3_floorB.png");
            break;
        case kTilesetZone4:
            image = Sprite::New(u"level/zone4_floor.png");
            break;
        case kTilesetBoss:
            image = Sprite::New(levelState().conductorMode ? u"level/boss_floor_conductor.png"
                                                           : u"level/boss_floor_A.png");
            break;
        case kTilesetZone5:
            image = Sprite::New(u"level/zone5_floor.png");
            break;
        default:
            image = Sprite::New(variant == 0 ? u"level/floor_dirt1.png" : u"level/floor_dirt2.png");
            break;
    }
}

// Leaves neither a tile nor a pending entry: only the change count, the tar mark and the random
// source move. A tileset of -1 asks for the default, as in Tile::New.
void Tile::NewReplacedAtOnce(int32_t px, int32_t py, int32_t tileType, int32_t tilesetValue) {
    // Made, then replaced by the next tile of the cell: two changes.
    stepAsANewTile(levelState(), px, py, tileType, tilesetValue, 2);
}

}  // namespace ossar
