/*
 * Answers what kind of cell a tile is, gives walls their images and takes a tile out of play. Wall
 * and door tests depend on the type and, for metal doors, on doorOpenBeat, where -1 means closed.
 * The image setters also reset the digging state, so they must run after the type is set. Death
 * first clears the shared level lists and raises the tile change count, then deletes the tile.
 */
#include "levellib/tiles/Tile.h"

#include "levellib/map/Level.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

bool Tile::IsDoor() const {
    return type == kTileDoor || type == kTileLockedDoor || type == kTileWiredDoor ||
           (type == kTileMetalDoor && doorOpenBeat == -1);
}

bool Tile::IsStairs() const {
    return type == kTileStairs || type == kTileLockedStairs || type == kTileMinibossStairs ||
           type == kTileDiamond3Stairs || type == kTileDiamond9Stairs;
}

bool Tile::isPassableWhenStrict() const { return torchLevel != 0 || IsDoor() || Trap::GetTrapAt(x, y); }

// Side 2 sets bit 4 and returns 4; side 5 returns 32 and side 33 returns 2, both leaving sideFlags
// as they were.
int32_t Tile::AddSideFlag(int32_t side) {
    const uint32_t bit = 1u << (static_cast<uint32_t>(side) & 31u);
    if (static_cast<uint32_t>(side) <= 3u)
        sideFlags = static_cast<int32_t>(static_cast<uint32_t>(sideFlags) | bit);
    return static_cast<int32_t>(bit);
}

bool IsWallAt(int32_t x, int32_t y, bool strict) {
    const Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->IsWall(false, strict);
}

bool IsOrdinaryWallAt(int32_t x, int32_t y, bool excludeSpecial, bool strict) {
    const Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->IsOrdinaryWall(excludeSpecial, false, strict);
}

namespace {
Ref<Sprite> dirtWallSprite(int32_t tileset) {
    switch (tileset) {
        case kTilesetZone5:
            return Sprite::New(u"level/zone5_wall_dirt.png");
        case kTilesetZone4:
            return Sprite::New(u"level/zone4_wall_dirt.png");
        case kTilesetZone3Hot:
            return Sprite::New(u"level/zone3_wall_dirt_hot.png");
        case kTilesetZone3Cold:
            return Sprite::New(u"level/zone3_wall_dirt_cold.png");
        case kTilesetZone2:
            return Sprite::New(u"level/wall_zone2.png");
        default:
            return Sprite::New(u"level/wall_dirt_crypt.png");
    }
}
}  // namespace

void Tile::SetDirtWallImage() {
    contents = 0;
    image = dirtWallSprite(tileset);
    // The variant does not affect the image here, but the draw must still be made to keep the
    // level's sequence.
    DrawDirtWallVariant(tileset);
    image->alpha = 0.0f;
    digResistance = 1;
    isStone = false;
    indestructible = false;
    if (IsOrdinaryWall(false, false, false)) image->depthOffset = 8.0f;
}

void Tile::SetShopWallSprite(const String& imageName) {
    contents = 0;
    digResistance = 4;
    image = Sprite::New(imageName);
    image->alpha = 0.0f;
    if (IsOrdinaryWall(false, false, false)) image->depthOffset = 8.0f;
}

void Tile::SetShopWallImage() {
    if (type == kTileShopWall) {
        SetShopWallSprite(u"level/wall_shop_crypt_dark.png");
    } else if (type == kTileCrackedShopWall) {
        SetShopWallSprite(u"level/wall_shop_crypt_dark_cracked.png");
    }
}

void Tile::AddLargeTorch() {
    // The product is cut to a whole number: the default radius 3 gives 4.8, stored as 4.
    torchOuterRadius = static_cast<int32_t>(static_cast<double>(torchOuterRadius) * 1.6);
    AddTorch();
}

const Ref<Sprite>& Tile::OverlayImage() {
    if (floorMarkDue) {
        floorMarkDue = false;
        overlayImage = Sprite::New(u"level/floor_x.png");
        overlayImage->SetDepth(-901.0f);
    }
    return overlayImage;
}

void Tile::DiscardImages() {
    // Going through the setter also cancels an owed floor mark, so a later OverlayImage() call
    // does not make one for a dead tile.
    SetOverlayImage(nullptr);
    labelSprite.reset();
    labelText.clear();
}

void Tile::Die() {
    if (DieStayingListed()) Delete();
}

bool Tile::DieStayingListed() {
    LevelState& state = levelState();
    // The lists are cleared even for a tile already deleted; only the steps after the test are
    // skipped then.
    state.risingFloors.RemoveAll(this);
    state.recededFloors.RemoveAll(this);
    if (deleted) return false;
    collides = false;
    state.tileChangeCount = static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) + 1u);
    DiscardImages();
    return true;
}

}  // namespace ossar
