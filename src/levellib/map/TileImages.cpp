// Wall, wire, cracked, resource and torch images of tiles, with their draws.
#include <algorithm>

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/map/ImageDrawPlan.h"
#include "levellib/map/Level.h"
#include "levellib/map/RNG.h"

namespace ossar {

namespace {
// The single entry for this file's draws. The callers count on both bounds being reachable, as
// where R(0, 1) chooses between two images.
int32_t R(int32_t lo, int32_t hi) { return RandomIntInRangeReplay(lo, hi, -1); }

// A variant of two steps: v = R(0, 100), then a draw whose range depends on v.
void drawTwoStep(int32_t lowLo, int32_t lowHi, int32_t highHi) {
    // The first draw selects the range of the second: 34 still takes the low range, 35 the high
    // one. Both ways use exactly two draws, and since the values are dropped, only the advance of
    // the random sequence remains.
    if (R(0, 100) <= 34) {
        R(lowLo, lowHi);
    } else {
        R(0, highHi);
    }
}

// Shared last step of the stone and catacomb setters. The image must already be set, because its
// alpha is written without a null check.
void finishStoneLike(Tile& tile, int32_t newType, int32_t resistance) {
    tile.image->alpha = 0.0f;
    tile.digResistance = resistance;
    tile.isStone = true;
    tile.type = newType;
    // Must follow the assignment of type, since the map copies tile.type here; without the call
    // TypeAt would go on answering the old type. The map ignores a tile that is not the one stored
    // at its own position.
    levelState().tileMap.TypeChanged(tile);
    if (tile.IsWall(false, false)) tile.image->depthOffset = 8.0f;
}

// Answers null when a type and tileset have no cracked picture, which MakeCracked takes as a sign
// to keep the present image.
const char16_t* crackedImage(int32_t type, int32_t tileset) {
    // Indexed directly by tileset, 0 to 6. Entry 5 is null in both tables, so walls of that
    // tileset get the same answer as those of an unknown one.
    static const char16_t* const kDirt[] = {
        u"level/zone1_wall_dirt_cracked.png",   u"level/zone2_wall_dirt_crack.png",
        u"level/zone3_wall_dirt_hot_crack.png", u"level/zone3_wall_dirt_cold_crack.png",
        u"level/zone4_wall_dirt_crack.png",     nullptr,
        u"level/zone5_wall_dirt_crack.png"};
    static const char16_t* const kStone[] = {
        u"level/zone1_wall_stone_cracked.png",     u"level/zone2_wall_stone_crack.png",
        u"level/zone3_wall_stone_hot_cracked.png", u"level/zone3_wall_stone_cold_cracked.png",
        u"level/zone4_wall_rock_A_crack.png",      nullptr,
        u"level/zone5_wall_stone_crack.png"};
    // Guards both table lookups: a tileset of -1 or 7 answers null instead of reading outside the
    // array.
    const bool knownTileset = tileset >= 0 && tileset <= 6;
    switch (type) {
        case kTileDirtWall:
        case kTileCorridorDirt:
        case kTileSoftDirtWall:
            return knownTileset ? kDirt[tileset] : nullptr;
        case kTileStoneWall:
            return knownTileset ? kStone[tileset] : nullptr;
        case kTileShopWall:
            return u"level/wall_shop_crypt_cracked.png";
        case kTileCatacombWall:
            if (tileset == kTilesetZone4) return u"level/zone4_wall_catacomb_A_crack.png";
            if (tileset == kTilesetZone5) return u"level/zone5_wall_catacomb_crack.png";
            return u"level/zone1_catacomb_cracked.png";
        default:
            return nullptr;
    }
}
}  // namespace

// Makes the draws of a dirt wall without keeping a result, so what matters is how many are made:
// two for zones 2, 4 and 5, one for both zone 3 tilesets, and two or three otherwise.
void DrawDirtWallVariant(int32_t tileset) {
    switch (tileset) {
        case kTilesetZone5:
            drawTwoStep(3, 12, 2);
            break;
        case kTilesetZone4:
        case kTilesetZone2:
            drawTwoStep(0, 7, 1);
            break;
        case kTilesetZone3Hot:
        case kTilesetZone3Cold:
            R(0, 7);
            break;
        default:
            R(0, 15);
            // The number of draws depends on a drawn value here: 7 leads to a third draw, 8 does
            // not.
            if (R(0, 10) <= 7) R(0, 1);
            break;
    }
}

// A tileset without floor variants makes no draw at all, so it leaves the random sequence where it
// was.
int32_t DrawFloorVariant(int32_t tileset) { return HasFloorVariants(tileset) ? R(0, 1) : 0; }

// Only the boss and zone 5 tilesets draw. SetStoneWallImage looks at the value for zone 5 alone;
// for the boss tileset the draw just moves the sequence on.
int32_t DrawStoneWallVariant(int32_t tileset) {
    if (tileset == kTilesetBoss) return R(0, 4);
    if (tileset == kTilesetZone5) return R(0, 1);
    return 0;
}

// Zone 5 has a single catacomb image and so makes no draw; the other tilesets make one.
int32_t DrawCatacombWallVariant(int32_t tileset) { return tileset == kTilesetZone5 ? 0 : R(0, 1); }

WireFlashDraws DrawWireFlash() {
    // The image is drawn before the countdown. Swapping the two would give each range the other's
    // place in the random sequence.
    const int32_t image = R(0, 2);
    return {image, R(0, 1800)};
}

// Makes the variant draw before choosing the image, then leaves alpha, type, map update and depth
// to finishStoneLike, with a dig resistance of 2.
void Tile::SetStoneWallImage() {
    contents = 0;
    const int32_t variant = DrawStoneWallVariant(tileset);
    switch (tileset) {
        case kTilesetZone2:
            image = Sprite::New(u"level/zone2_wall_stone.png");
            break;
        case kTilesetZone3Hot:
            image = Sprite::New(u"level/zone3_wall_stone_hot.png");
            break;
        case kTilesetZone3Cold:
            image = Sprite::New(u"level/zone3_wall_stone_cold.png");
            break;
        case kTilesetZone4:
            image = Sprite::New(u"level/zone4_wall_rock_A.png");
            break;
        case kTilesetBoss:
            image = Sprite::New(Level::UsesFinalBossWalls() ? u"level/bonewaltzer_wall.png"
                                                            : u"level/boss_wall.png");
            // Set for the boss tileset only; the other cases leave the flag as it was.
            indestructible = true;
            break;
        case kTilesetZone5:
            image =
                Sprite::New(variant == 0 ? u"level/zone5_wall_stone_A.png" : u"level/zone5_wall_stone_B.png");
            break;
        default:
            image = Sprite::New(u"level/wall_stone_crypt.png");
            break;
    }
    finishStoneLike(*this, kTileStoneWall, 2);
}

// Works like SetStoneWallImage but ends with a dig resistance of 3. In zones other than 5 the
// drawn variant selects one of two images.
void Tile::SetCatacombWallImage() {
    contents = 0;
    const int32_t variant = DrawCatacombWallVariant(tileset);
    if (tileset == kTilesetZone4) {
        image = Sprite::New(variant == 0 ? u"level/zone4_wall_catacomb_A.png"
                                         : u"level/zone4_wall_catacomb_B.png");
    } else if (tileset == kTilesetZone5) {
        image = Sprite::New(u"level/zone5_wall_catacomb.png");
    } else {
        image =
            Sprite::New(variant == 0 ? u"level/wall_catacomb_crypt1.png" : u"level/wall_catacomb_crypt2.png");
    }
    finishStoneLike(*this, kTileCatacombWall, 3);
}

// Kind 0 builds three layers with the wire's depth, -999, between the silhouette at -1000 and the
// flash at -998. Other kinds get the wire alone and make no random draw.
void Tile::MakeWireSprites(std::u16string_view imageName, int32_t kind) {
    if (kind == 0) {
        wireSilhouette = Sprite::New(u"level/wire_silhouette.png");
        wireSilhouette->SetDepth(-1000.0f);
    }
    wireImage = Sprite::New(imageName);
    if (kind == 0) {
        static const char16_t* const kFlashes[] = {u"level/elec_flash_1.png", u"level/elec_flash_2.png",
                                                   u"level/elec_flash_3.png"};
        const WireFlashDraws flash = DrawWireFlash();
        // The clamp keeps the index inside the three-entry table whatever the draw answers.
        flashImage = Sprite::New(kFlashes[std::clamp(flash.image, 0, 2)]);
        flashImage->SetDepth(-998.0f);
        flashFrames = 3;
        flashCountdown = flash.countdown;
    }
    wireImage->alpha = 0.0f;
    wireImage->SetDepth(-999.0f);
}

// Swaps in the cracked picture while keeping the old opacity, so a tile that was hidden or half
// faded stays so. Without a matching picture the old image remains, but the tile is still marked
// cracked.
void Tile::MakeCracked() {
    const float oldAlpha = image ? image->alpha : 0.0f;
    if (const char16_t* name = crackedImage(type, tileset)) image = Sprite::New(name);
    if (image) {
        // A new sprite does not carry the old alpha, so it is put back here, limited to 0 to 1: an
        // old value of 1.3 becomes 1.0.
        image->alpha = std::clamp(oldAlpha, 0.0f, 1.0f);
        if (IsWall(false, false)) image->depthOffset = 8.0f;
    }
    cracked = true;
}

// Marks the tile's contents and answers the sprite without storing it; SetResourceSprite puts it
// in place. Each tileset makes exactly one draw.
Ref<Sprite> Tile::MakeResourceWallImage() {
    contents = 1;
    const char16_t* base = u"level/wall_dirt_crypt_diamond";
    switch (tileset) {
        case kTilesetZone2:
            base = u"level/wall_dirt_zone2_diamond";
            break;
        case kTilesetZone3Hot:
            base = u"level/wall_dirt_zone3HOT_diamond";
            break;
        case kTilesetZone3Cold:
            base = u"level/wall_dirt_zone3cold_diamond";
            break;
        case kTilesetZone4:
            base = u"level/wall_dirt_zone4_diamond";
            break;
        case kTilesetZone5:
            base = u"level/wall_dirt_zone5_diamond";
            break;
        default:
            break;
    }
    const int32_t n = R(0, 3);
    // File names count from 1 while the draw counts from 0: in zone 4 a draw of 2 gives
    // level/wall_dirt_zone4_diamond3.png.
    return Sprite::New(String(base) + fromInt(static_cast<int64_t>(n) + 1) + u".png");
}

// Builds a wall image with a separate overlay for the resource. The tile's type is not changed, so
// the map needs no TypeChanged call.
void Tile::SetResourceSprite() {
    image = MakeResourceWallImage();
    image->alpha = 0.0f;
    const RunState& run = runState();
    // The default serves zones other than 1 to 3. allZonesMode is tested first and therefore wins
    // over the current zone.
    const char16_t* overlay = u"items/resource_diamond4.png";
    if (run.allZonesMode) {
        overlay = u"items/resource_hoard_gold.png";
    } else if (run.currentZone == 1) {
        overlay = u"items/resource_diamond.png";
    } else if (run.currentZone == 2) {
        overlay = u"items/resource_diamond2.png";
    } else if (run.currentZone == 3) {
        overlay = u"items/resource_diamond3.png";
    }
    SetOverlayImage(Sprite::New(overlay));
    overlayImage->depthOffset = 24.0f;
    digResistance = 1;
    isStone = false;
    if (IsWall(false, false)) image->depthOffset = 8.0f;
}

// Sets the light values before the tile joins the level's lights, then chooses a torch image by
// tileset.
void Tile::AddTorch() {
    torchLevel = 3;
    isLightSource = true;
    brightness = 1.0f;
    lightInner = static_cast<float>(torchInnerRadius);
    lightOuter = static_cast<float>(torchOuterRadius);
    levelLists().lights.Add(shared_from_this());
    // Tested before conductorMode, so zone 2 keeps its mushroom light in that mode too. The
    // vertical offset falls between -9 and -5.
    if (tileset == kTilesetZone2) {
        torchImage = Sprite::New(u"entities/mushroom_light.png");
        torchOffsetX = R(-2, 2);
        torchOffsetY = R(-2, 2) - 7;
        // The value is dropped, but the draw still counts: zone 2 uses four draws with the flip
        // below, the other branches only one.
        R(0, 1);
    } else if (tileset == kTilesetZone5 || levelState().conductorMode) {
        torchImage = Sprite::New(u"level/light_bulb.png");
        torchOffsetX = 4;
        torchOffsetY = -8;
        isWallTorch = false;
    } else {
        torchImage = Sprite::New(u"level/wall_torch.png");
        torchOffsetX = 5;
        torchOffsetY = -12;
        isWallTorch = true;
    }
    if (R(0, 1) == 0) {
        torchImage->flip = true;
        torchImage->autoFlip = true;
    }
    torchImage->alpha = 0.0f;
    torchImage->depthOffset = 24.0f;
}

}  // namespace ossar
