// A floor cell: one tile per occupied cell of the level's tile map.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "levellib/enemies/Link.h"
#include "levellib/enemies/RenderableObject.h"
#include "levellib/game/Sprite.h"
#include "levellib/game/TextSprite.h"

namespace ossar {

enum TileType : int32_t {
    kTileNone = -1,
    kTileFloor = 0,
    kTileCorridor = 1,
    kTileStairs = 2,
    kTileShopFloor = 3,
    kTileWater = 4,
    kTileDeepWater = 5,
    kTileLockedStairs = 6,
    kTileNPCFloor = 7,
    kTileTar = 8,
    kTileMinibossStairs = 9,
    kTileHotCoal = 10,
    kTileIce = 11,
    kTileCrystal = 12,
    kTileGeyser = 13,
    kTileBossFloor = 14,
    kTileDiamond3Stairs = 15,
    kTileDiamond9Stairs = 16,
    kTileMagnetic = 17,
    kTileLava = 18,
    kTileSealedFloor = 19,
    kTileWireFloor = 20,
    kTileRising = 21,
    kTileReceded = 22,
    kTileWirePhase1 = 23,
    kTileWirePhase2 = 24,
    kTileAnyWallButCorridorDirt = 98,
    kTileDirtWall = 100,
    kTileCorridorDirt = 101,
    kTileBorder = 102,
    kTileDoor = 103,
    kTileShopWall = 104,
    kTileShopWallHard = 105,
    kTileLockedDoor = 106,
    kTileStoneWall = 107,
    kTileCatacombWall = 108,
    kTileBossWall = 109,
    kTileCrackedShopWall = 110,
    kTileMetalDoor = 111,
    kTileStageFirst = 112,
    kTileStageLast = 117,
    kTileWiredDoor = 118,
    kTileSoftDirtWall = 119,
    kTilePipeFirst = 120,
    kTilePipeLast = 123,
};

enum TilesetType : int32_t {
    kTilesetCrypt = 0,
    kTilesetZone2 = 1,
    kTilesetZone3Hot = 2,
    kTilesetZone3Cold = 3,
    kTilesetZone4 = 4,
    kTilesetBoss = 5,
    kTilesetZone5 = 6,
    // Not a tileset: the default tileset of a type depends on the cell.
    kTilesetByCell = -2,
};

class Entity;
class Player;

class Tile final : public RenderableObject {
public:
    // Written out so that a new tile takes only its members' values, without a zero fill first.
    Tile() noexcept {}

    // Sets up a freshly constructed tile at (x, y): kills the tile it replaces, picks its images
    // (with their draws), then registers it and stores it in the tile map. Tileset -1 takes the
    // zone's default. The tile map and the render list hold the tile; the answer only observes it.
    Tile* New(int32_t px, int32_t py, int32_t tileType, int32_t tilesetValue);
    // A pending tile at (x, y): no tile object, only a record in the level's pending tiles, with
    // the counter steps and exactly the draws that a new tile of the type makes on an empty cell.
    // Room placement digs many pending tiles and keeps few; those it keeps become tiles.
    static void NewPending(int32_t px, int32_t py, int32_t tileType, int32_t tilesetValue);
    // A new tile at (x, y) that the next tile made at its cell replaces before anything reads it:
    // no tile object, only the two counter steps (made and replaced) and the draws that a new
    // tile of the type makes on an empty cell (a border tile makes the same over any tile).
    static void NewReplacedAtOnce(int32_t px, int32_t py, int32_t tileType, int32_t tilesetValue);
    static int32_t DefaultTileset(int32_t tileType, int32_t px, int32_t py);
    // The default tileset as the run state alone decides it, or kTilesetByCell where the cell
    // decides (the hot and cold sides of zone 3).
    static int32_t RunDefaultTileset(int32_t tileType);

    void Die() override;
    // The steps of Die() up to leaving the render and light lists (Delete()), for a caller that
    // deletes many tiles together; false when the tile was deleted before.
    bool DieStayingListed();
    // Digging, cracking and opening; true when the tile was changed.
    bool Hit(const String& source, int32_t strength, int32_t direction, Entity* attacker, bool flag,
             int32_t mode) override;
    void Update() override;

    // Lighting and visibility.
    float GetLightValue(bool second);
    float GetBrightness();
    bool IsLit();
    bool IsVisible();
    bool IsShownOnMinimap();
    bool IsInLineOfSight();

    int32_t GetType() const { return type; }
    int32_t GetTileset() const { return tileset; }
    bool IsWall(bool excludeStageFront, bool strict) const {
        if (strict && isPassableWhenStrict()) return false;
        if (excludeStageFront && type >= kTileStageFirst && type <= kTileStageFirst + 2) return false;
        if (type == kTileMetalDoor && doorOpenBeat != -1) return false;
        return static_cast<uint32_t>(type) - static_cast<uint32_t>(kTileDirtWall) <= 23u;
    }
    // Inline: the population and lighting passes ask it of every tile.
    bool IsOrdinaryWall(bool excludeSpecial, bool excludeStageFront, bool strict) const {
        if (excludeSpecial && isSpecialWall(type)) return false;
        return IsWall(excludeStageFront, strict);
    }
    bool IsOrdinaryWallEx(bool excludeType101, bool excludeSpecial, bool excludeStageFront,
                          bool strict) const {
        if (excludeType101 && type == kTileCorridorDirt) return false;
        return IsOrdinaryWall(excludeSpecial, excludeStageFront, strict);
    }
    bool IsWallTile() const { return IsOrdinaryWall(false, false, false); }
    bool HasLink() const { return doorOpenBeat != -1; }
    bool IsDoor() const;
    bool IsStairs() const;
    bool IsFloor() const {
        return static_cast<uint32_t>(type) <= 24u || (type == kTileMetalDoor && doorOpenBeat != -1);
    }
    bool IsStageTile() const { return type >= kTileStageFirst && type <= kTileStageLast; }
    bool HasWireImage() const { return type == kTileWireFloor || type == kTileWiredDoor; }
    bool IsShopWall() const { return type == kTileShopWall || type == kTileCrackedShopWall; }
    bool HasTorch() const { return torchLevel != 0; }
    bool IsTileset(int32_t n) const { return tileset == n; }
    float GetImageAlpha() const { return image ? image->alpha : 0.0f; }
    // The image over the tile: the floor mark that every new tile carries, a resource image, or
    // none once the images are discarded. Nothing on the floor's own path reads the floor mark,
    // so its sprite is made on the first request.
    const Ref<Sprite>& OverlayImage();
    void SetOverlayImage(Ref<Sprite> sprite) {
        overlayImage = std::move(sprite);
        floorMarkDue = false;
    }

    void SetStepTrigger(int32_t n) { stepTrigger = n; }
    void SetHitTrigger(int32_t n) { hitTrigger = n; }
    void SetDestroyTrigger(int32_t n) { destroyTrigger = n; }
    // Sets the wire bit of the side (0..3); returns 1 << side (modulo 32) in every case.
    int32_t AddSideFlag(int32_t side);

    // Images (each draw as the level's sequence requires).
    void SetDirtWallImage();
    void SetShopWallSprite(const String& imageName);
    void SetShopWallImage();
    void SetFloorImage();
    void SetStoneWallImage();
    void SetCatacombWallImage();
    void MakeWireSprites(std::u16string_view imageName, int32_t kind);
    void MakeCracked();
    Ref<Sprite> MakeResourceWallImage();
    void SetResourceSprite();
    void AddTorch();
    void AddLargeTorch();
    void DiscardImages();
    // Starts fetching the memory that the tile's death and release touch: its count and flags, and
    // its members with destructors. A pass over many tiles, which lie far apart, asks some ahead.
    void PrefetchForRelease() const {
        prefetchCount(this);
        const auto* line = reinterpret_cast<const char*>(&image);
        for (const auto* end = reinterpret_cast<const char*>(this + 1); line < end; line += 64)
            __builtin_prefetch(line, 1);
    }
    // Starts fetching the count of the tile's image, which its release decrements.
    void PrefetchImageCount() const {
        if (image) prefetchCount(image.get());
    }

    // Front-end members that do nothing or answer their zero value.
    void AddTextLabel(const String&, int32_t, int32_t, float, bool, bool) {}
    void AddFloorOverlayImage(const String&) {}
    int32_t SelectWireFrame() { return 0; }
    int32_t SelectWireFlip() { return 0; }

    // The fields that walks over the map read, first, next to the base's position fields.
    int32_t type = 0;
    int32_t tileset = -1;
    int32_t doorOpenBeat = -1;
    int32_t torchLevel = 0;
    int32_t digResistance = 1;
    int32_t contents = 0;
    bool revealed = false;
    bool indestructible = false;
    bool isStone = false;
    bool hasFloorImage = false;
    bool cracked = false;

private:
    // The floor mark is owed: OverlayImage() makes it. Among the flags, so that a death that
    // clears it touches no other line for it.
    bool floorMarkDue = false;

public:
    // The tile value that the unused rectangle marker writes.
    int32_t tileValue = 0;
    int32_t stepTrigger = 0;
    int32_t lightMemoFrame = -1;
    float lightValue = -1.0f;
    int32_t animPhaseA = 0;
    int32_t animPhaseB = 0;
    int32_t flashFrames = -1;
    int32_t flashCountdown = -1;
    int32_t torchInnerRadius = 0;
    int32_t torchOuterRadius = 3;
    int32_t torchOffsetX = 0;
    int32_t torchOffsetY = 0;
    bool isWallTorch = false;
    int32_t hitTrigger = 0;
    bool carriedFlag = false;
    int32_t destroyTrigger = 0;
    int32_t sideFlags = 0;
    int32_t pickaxeHits = 0;
    bool wasVisible = false;
    bool visibleMemo = false;
    int32_t visibleMemoFrame = -1;
    bool inLineOfSight = false;
    int32_t lineOfSightFrame = -1;
    float lightLevel = 0.0f;
    int32_t geyserNextBeat = 0;
    int32_t stoodOnBeat = -1;
    bool stoodOn = false;
    int32_t flickerNextFrame = 0;
    float fadeLight = 0.0f;
    float lightValueAlt = -1.0f;
    // Rising floors: a tile of the rising list rises once armed (a player stood on it) and left;
    // one of the receded list rises when its countdown has run out (RisingFloor.cpp).
    bool riseArmed = false;
    int32_t riseCountdown = 0;
    // The members with destructors, together with the overlay image below, so that a tile's
    // destruction touches few cache lines.
    Ref<Sprite> image;
    Ref<Sprite> doorImage;
    Ref<Sprite> wireSilhouette;
    Ref<Sprite> wireImage;
    Ref<Sprite> flashImage;
    Ref<Sprite> torchImage;
    Link<Entity> lastTriggerEntity;
    // The object bound to the tile (a miniboss wall keeps its tile while one is set).
    Link<RenderableObject> attachment;
    // With the overlay image below, the three that a death discards fill one cache line.
    Ref<TextSprite> labelSprite;
    String labelText;

private:
    Ref<Sprite> overlayImage;

public:
    String hintText;

private:
    // An object made by New<T>() has its count just before it in its block.
    static void prefetchCount(const void* object) {
        __builtin_prefetch(static_cast<const char*>(object) - 8, 1);
    }

    // A torch, a door or a trap on the tile: no wall to a strict test.
    bool isPassableWhenStrict() const;
    static constexpr bool isSpecialWall(int32_t type) {
        switch (type) {
            case kTileBorder:
            case kTileDoor:
            case kTileShopWall:
            case kTileLockedDoor:
            case kTileCrackedShopWall:
            case kTileMetalDoor:
            case kTileWiredDoor:
                return true;
            default:
                return false;
        }
    }
    // Steps of a hit.
    bool isDoorForHit() const;
    bool refusesHit(int32_t strength) const;
    void hitZone4Neighbours(int32_t strength, Entity* attacker);
    int32_t floorTypeAfterHit(const Player* player, int32_t strength) const;
    void replaceByFloor(const Player* player, int32_t strength);
    void dropContents(const String& source);
    void encloseHole();
    void hitDoorsAround(int32_t strength, int32_t direction, Player* player, bool wasDoor);
    // Steps of an update.
    void updateByType();
    void updateStoodOn();
    void updateStepTrigger();
    bool updateTorch();
    void updateWireFlash();
    bool atReturnPoint() const;

    void setUpWallImages(int32_t oldType);
    void setUpFloorImages();
    void setDoorOverlay(const char16_t* front, const char16_t* side);
};

// No tile at (x, y) is no wall.
bool IsWallAt(int32_t x, int32_t y, bool strict);
bool IsOrdinaryWallAt(int32_t x, int32_t y, bool excludeSpecial, bool strict);
// The draws of a tileset's image variants; the results pick the image where it varies and are
// unused otherwise. A tileset without variants of the image draws nothing and answers 0.
void DrawDirtWallVariant(int32_t tileset);
int32_t DrawFloorVariant(int32_t tileset);
int32_t DrawStoneWallVariant(int32_t tileset);
int32_t DrawCatacombWallVariant(int32_t tileset);
// The flash image and countdown draws of a wire tile.
struct WireFlashDraws {
    int32_t image;
    int32_t countdown;
};
WireFlashDraws DrawWireFlash();

}  // namespace ossar
