// The floor being built: the tile map and everything kept beside it, and the queries over it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/enemies/ObjectList.h"
#include "levellib/map/ExitMap.h"
#include "levellib/map/PendingTiles.h"
#include "levellib/map/Rect.h"
#include "levellib/map/TileMap.h"
#include "levellib/map/WallExits.h"
#include "levellib/runtime/FirstUse.h"
#include "levellib/runtime/Point.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

class RoomData;
class Entity;
class RoomBase;
class LevelObject;
class Trap;
class Minimap;

// A tile that a miniboss wall replaced: its cell, type and wire bits.
struct MinibossTileData {
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
    int32_t sideFlags = 0;
};

struct MapBounds {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    // Minima over the coordinates of at least -99 only; maxima as above.
    int32_t minX2 = 0;
    int32_t minY2 = 0;
    int32_t maxX2 = 0;
    int32_t maxY2 = 0;
};

struct LevelState {
    TileMap tileMap;
    PendingTiles pendingTiles;
    ExitMap exitMap;
    WallExits wallExits;
    std::vector<MinibossTileData> minibossTiles;
    Rect roomArea{-15, -15, 30, 30};
    int32_t roomAreaMisses = 0;
    Point corridorCursor{-10000, -10000};
    MapBounds mapBounds;
    bool levelHasTar = false;
    bool conductorMode = false;
    bool minibossWallsSet = false;
    int32_t tileChangeCount = 0;
    ObjectList<Tile> risingFloors;
    ObjectList<Tile> recededFloors;
    // The zone 3 split direction (hot side where y * p - x * q <= 0).
    float hotSideP = 0.0f;
    float hotSideQ = 0.0f;
    // The rooms in the order they were added; the first room is kept apart.
    std::vector<Ref<RoomData>> rooms;
    Ref<RoomData> firstRoom;
    // The zone-5 main room (the hallway), set by the zone-5 builder; it is not in the room list.
    Ref<RoomBase> hallwayRoom;
    // The kind recorded by the last successful carving.
    int32_t lastRoomKind = 0;
    // Chests the population steps still have to place on this floor.
    int32_t chestsRemaining = 0;
    // This floor's shop is locked: the secret-room step must place the bomb that opens it.
    bool lockedShopBombPending = false;
    // A crate already stands in a secret room of this floor.
    bool secretCratePlaced = false;
    // The shop door cell, for a shop furnished without a door rectangle.
    int32_t shopDoorX = 0;
    int32_t shopDoorY = 0;
    // The (floor, depth) of each special NPC room of the run, (-1, -1) until drawn.
    std::array<Point, 8> specialRoomPoints{Point(-1, -1), Point(-1, -1), Point(-1, -1), Point(-1, -1),
                                           Point(-1, -1), Point(-1, -1), Point(-1, -1), Point(-1, -1)};
    std::array<int32_t, 4> specialRoomState{};
    // The padding walk's cells (emptied by every PadWalls) and the collected wall cells.
    std::vector<Point> paddingPoints;
    std::vector<Point> wallPoints;
    std::vector<float> lightGridA;
    std::vector<float> lightGridB;
    bool lightingFlag = false;
    int32_t lightingIndex = -1;
    Ref<Minimap> minimap;
    bool newMap = false;
    bool bossFloor = false;
    // Set by a boss arena: until the next floor only enemies that act during the hold move.
    bool bossFightHold = false;
    int32_t bossFloorCounter = 0;
    bool secretRoomsFilled = false;
    bool shopFilled = false;
    bool previousMapFlag = true;
    std::vector<int32_t> floorPlayerState;
    std::vector<int32_t> clearedWithMap;
    // View state reset with each new map.
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    float viewOffsetX = 0.0f;
    float viewOffsetY = 0.0f;
    bool viewFlag = false;
};

namespace detail {
// Holds the floor as its function-local static.
LevelState& makeLevelState();
}  // namespace detail

// The floor of the worker thread. Inline: nearly every map query starts here.
inline LevelState& levelState() { return FirstUse<LevelState, detail::makeLevelState>::Get(); }
// Empty maps and lists, as at library start.
void ResetLevelState();

class Level {
public:
    static Tile* GetTileAt(int32_t x, int32_t y) { return levelState().tileMap.Get(x, y); }
    static int32_t GetTileTypeAt(int32_t x, int32_t y) {
        const Tile* tile = GetTileAt(x, y);
        return tile ? tile->type : kTileNone;
    }
    static bool IsEmptyAt(int32_t x, int32_t y);
    static bool IsFloorAt(int32_t x, int32_t y) {
        const Tile* tile = GetTileAt(x, y);
        return tile && tile->IsFloor();
    }
    static bool IsNextToFloor(int32_t x, int32_t y);
    static bool IsDoorAt(int32_t x, int32_t y);
    static bool IsStairsAt(int32_t x, int32_t y);
    static bool IsLiquidAt(int32_t x, int32_t y);
    static bool IsWireAt(int32_t x, int32_t y);
    static bool IsWireOrStairsAt(int32_t x, int32_t y);
    static bool HasNeighbourOfType(int32_t x, int32_t y, int32_t type);
    // Corridor floor, a door or a metal door (open or closed) beside the cell.
    static bool IsNextToDoor(int32_t x, int32_t y);
    static bool IsCrackedAt(int32_t x, int32_t y);
    static bool IsNextToCrackedWall(int32_t x, int32_t y);
    static String GetTileLabelAt(int32_t x, int32_t y);
    static bool IsRoomAreaFree(const Rect& rect);
    static bool IsHotSideAt(int32_t x, int32_t y);
    static int32_t GetHotColdVariantA(int32_t x, int32_t y);
    static int32_t GetHotColdVariantB(int32_t x, int32_t y);
    static float GetLightValueAt(int32_t x, int32_t y, int32_t which);

    static void MarkBossStageTiles() { SetBossStageMark(true); }
    static void SetBossStageMark(bool value);
    static void SetTileMarkAt(int32_t x, int32_t y, bool value);
    static void SetTileValueInRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value);

    // The one occupancy rule of the level: an object with collides set covers the cell, entities
    // by their footprints and tiles (the walls) by their own cell; dead players never count. With
    // skipBorder a border tile (102) does not count; entities on its cell still do.
    static bool IsSolidEntityAt(int32_t x, int32_t y, bool skipBorder);
    // As IsSolidEntityAt, skipping entities marked to die (skipFlaggedA) or out of play
    // (skipFlaggedB); a missing tile blocks when asked, shop and boss walls (104, 105, 109) when asked.
    static bool IsBlockedAt(int32_t x, int32_t y, bool skipFlaggedA, bool skipBorder, bool missingBlocks,
                            bool shopWallsBlock, bool skipFlaggedB);
    // The two halves of that rule, for searches that mark many cells at once: the entity counts
    // wherever its footprint lies; the tile of the cell counts.
    static bool Occupies(const Entity& entity);
    static bool IsCollidingTileAt(int32_t x, int32_t y, bool skipBorder);
    static bool IsSpecialRoomPointFree(int32_t x, int32_t y);
    // A random cell of the room holding a tile of the type (no tile counts as -1), in at most
    // 199 tries; with requireFree nothing solid and no enemy may cover it. Null when none is found.
    static Ref<Point> GetRandomRoomPointOfTileType(const RoomBase& room, int32_t type, bool requireFree);

    static void AddExit(int32_t x, int32_t y, int32_t destX, int32_t destY);
    static Ref<Point> GetExitAt(int32_t x, int32_t y);
    static void RemoveExitAt(int32_t x, int32_t y);
    static Ref<Point> GetNextLevelExit();

    static int32_t GetMaxZone() { return 5; }
    static bool AnyZoneRunFlagSet();
    static int32_t GetFinalZone();
    static bool IsInFinalZone();
    static bool UsesFinalBossWalls();
    static bool IsSealedRoomKind(int32_t kind) { return kind == 5 || kind == 7; }
    static int32_t GetDepthValue();

    // Builds the floor of a level code (a floor of the zone, or a special code) into the level
    // statics; chains to another code for some codes.
    static void NewLevel(int32_t level, int32_t zone, int32_t playerIndex, bool forceLevelReset,
                         const LevelObject* levelObject, bool continueRun);
    // The lobby again, or the focus to the editor's dungeon when one exists.
    static void RestartAtLobby();
    // The start room is sealed with start enemies on this floor.
    static bool WantsStartEnemies();

    // Map helpers shared by the builders.
    static void FloorAllType101Walls();
    // Smallest distance from the tile to a lit tile; 10000000 when there is none.
    static float DistanceToNearestLightSource(const Tile& tile);
    static void ComputeWireMasks();
    // A random uncracked type-100 wall, column first; raises SearchBoundError when there is none.
    static Ref<Point> GetRandomUncrackedDirtWall();

    static void OpenRoomArea();
    static void ComputeMapBounds();
    // Resets the per-map values of the game shell and the beat clock.
    static void ResetMapState();

    // Replacing tiles (each kills the old tile and makes a new one with its draws).
    static Tile* SetTileAt(int32_t x, int32_t y, int32_t type, int32_t tileset);
    static Tile* PlaceTileAt(int32_t x, int32_t y, int32_t type);
    static Tile* SetTileAtKeep(int32_t x, int32_t y, int32_t type, int32_t tileset, bool keepValued);
    static void SetTilesInRect(const Rect& rect, int32_t type, int32_t edgeType);
    static void RetypeAllWater(int32_t type);
    static void PlaceLockedExitStairs(int32_t x, int32_t y);
    static void SetMinibossWallAt(int32_t x, int32_t y, int32_t type);
    // SetMinibossWallAt for the seal of a start room, which leaves an open cell on which an
    // object already stands as it is: the object keeps the floor it was placed on.
    static void SetSealWallAt(int32_t x, int32_t y, int32_t type);
    static void RestoreMinibossWalls();
    static void SplashLiquidAt(int32_t x, int32_t y, bool replaceWater);
    static void LeaveLiquidAt(int32_t x, int32_t y, bool replaceWater);
    static void BreakIceAt(int32_t x, int32_t y);
    // Turns the first enclosed border tile into dirt wall and answers false; true when none is left.
    static bool FixBorderCorner();
    // A border tile with all eight neighbours occupied.
    static bool IsEnclosedBorderTile(const Tile& tile);

    // Front-end members that do nothing or answer their zero value.
    static void ResetCosts() {}
    static bool AllCharsAnyComplete() { return false; }
    static bool AllCharsDLCAnyComplete() { return false; }
    static bool AllCharsAllComplete() { return false; }
    static bool AllCharsDLCAllComplete() { return false; }
    static void CreateTutorialMap() {}
    static void CreateCharSelect() {}
    static void CreateBeastmasterZone1() {}
    static void CreateBeastmasterZone2() {}
    static void CreateBeastmasterZone3() {}
    static void CreateBeastmasterZone4() {}
    static void CreateBeastmasterZone5() {}
    static void CreateBossmasterMinibosses() {}
    static void CreateBossmasterBosses() {}
    static void CreateExtraModesSelect() {}
    static void CreateTestMap() {}
    static void CreateLobby() {}
    static void CreateAllCharsSelect() {}
    static void CreateAllCharsDLCSelect() {}
    static void CreateFinalBossBattle2() {}
    static void CreateFinalBossBattle3() {}
    static void CreateFinalBossBattleConductor() {}
    static void CreateBossBattleFrankensteinway() {}
    static void CreateTrainingMap() {}
    static void EnsureBossTraining(const String&) {}
    static int32_t ActivateTrigger(int32_t, Entity*, RenderableObject*) { return 0; }
    static int32_t GetInitialZone() { return 0; }
    static int32_t GetRandPointInRoomOfTileType(int32_t, int32_t, int32_t, int32_t, int32_t, bool) {
        return 0;
    }
    static int32_t PlaceAdditionalChestAt(int32_t, int32_t) { return 0; }
    static void PlaceZoneAppropriateNumberOfDiamondsAt(int32_t, int32_t) {}
    static void PlaceVudivireArea() {}
    static void UnlockChar(int32_t) {}
    static void DoQuickRestart(bool, bool, bool) {}
    static void TakeActionAfterAllCharsScoreSubmit() {}
    static void Update() {}
    // The game controller's rising-floor step: armed rising floors and run-out receded floors
    // that nothing stands on become walls (RisingFloor.cpp).
    static void UpdateRisingFloor();
};

// Point of a random tile of the type (98: any wall but 101), uncracked; column first, then row.
// Raises SearchBoundError on an empty map or when the bound is used up.
Ref<Point> GetRandomTileOfType(int32_t type);
Ref<Point> GetRandomTileOfTypeEx(int32_t type, bool refuseCracked);
// The tries GetRandomTileOfType makes before it gives up (tests lower it).
int64_t& randomTileSearchLimit();
constexpr int64_t kRandomTileSearchLimit = 10'000'000;

// A trap of the floor's trap list: null (no draw) when there is none, else one draw over the list.
Ref<Trap> GetRandomTrap();

void InitNewMap();
void InitNewMapForZone(bool save);
void DeletePreviousMap();

}  // namespace ossar
