// The reset before a floor is built: InitNewMap, DeletePreviousMap and the per-map state.
#include <vector>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {

namespace {
// visit(Player&) for each player of the run, in slot order.
template <class Visit>
void forEachPlayer(Visit&& visit) {
    for (int32_t i = 0; i < GameStatics::kPlayerSlots; ++i)
        if (Player* player = PlayerAt(i)) visit(*player);
}

// The golden lute goes back for a dagger; a companion gets a dagger too.
void returnBorrowedWeapons(Player& player) {
    if (player.character != 1 && player.HasItem(u"weapon_golden_lute"))
        player.GiveItem(u"weapon_dagger", true);
    if (player.companion) player.GiveItem(u"weapon_dagger", true);
}

bool isLobbyLevel(int32_t level) { return level == -2 || (level >= -22 && level <= -12); }

void resetView(LevelState& state) {
    state.cameraX = 0;
    state.cameraY = 0;
    state.viewOffsetX = 0.0f;
    state.viewOffsetY = 0.0f;
    state.viewFlag = false;
}

void initNewMap(bool save) {
    if (save) GameData::Save();
    resetView(levelState());
    forEachPlayer([](Player& player) { player.ResetForNewLevel(); });
    Level::ResetMapState();
    constexpr std::u16string_view diagnostic = u"INITNEWMAP: Deleting previous map";
    (void)diagnostic;
    DeletePreviousMap();
    LevelState& state = levelState();
    state.levelHasTar = false;
    state.conductorMode = false;
    state.newMap = true;
    state.lockedShopBombPending = false;
    state.secretCratePlaced = false;
}
}  // namespace

void Level::ResetMapState() {
    BeatClock& clock = beatClock();
    clock.levelBeatCounter = 0;
    clock.pendingEnemyMoves = 0;
    clock.secondPending = 0;
    clock.fixedBeat = Audio::kNoFixedBeat;
    const RunState& run = runState();
    if (!gameStatics().replayPlaying && (run.runFlags & 0x200) != 0) {
        clock.fixedBeat = 1;
    } else if (GameData::GetLobbyMove() && isLobbyLevel(run.currentLevel)) {
        clock.fixedBeat = 1;
    }
    clock.playerBeats.fill(-1);
    forEachPlayer([](Player& player) { player.pushUntilBeat = -1; });
    clock.perMapIndex = -1;
}

void InitNewMap() { initNewMap(true); }
void InitNewMapForZone(bool save) { initNewMap(save); }

void DeletePreviousMap() {
    LevelState& state = levelState();
    // The tiles die in map order and leave the object lists together. The list of them keeps its
    // storage from floor to floor.
    auto& died = ThreadStorage::Kept<std::vector<RenderableObject*>, struct DiedTiles>();
    died.clear();
    state.tileMap.ForEachInPlace([&died](Tile& tile) {
        if (tile.DieStayingListed()) died.push_back(&tile);
    });
    RenderableObject::DeleteAll(died);
    died.clear();
    state.tileMap.Clear();
    state.minibossTiles.clear();
    state.rooms.clear();
    levelLists().traps.Clear();
    state.secretRoomsFilled = false;
    state.shopFilled = false;
    state.bossFightHold = false;
    forEachPlayer(returnBorrowedWeapons);
    // The pending tiles of an unfinished floor end with its other objects.
    CleanUpPendingTiles();
    DieAllNonPersistentEntities();
    state.floorPlayerState.clear();
    state.clearedWithMap.clear();
    state.exitMap.Clear();
    state.bossFloor = false;
    state.bossFloorCounter = 0;
    state.lightingFlag = false;
    state.lightingIndex = -1;
    state.corridorCursor = Point(-10000, -10000);
    state.previousMapFlag = true;
    state.minibossWallsSet = false;
    state.specialRoomState.fill(0);
    state.firstRoom.reset();
    state.roomArea = Rect(-15, -15, 30, 30);
    state.roomAreaMisses = 0;
}

}  // namespace ossar
