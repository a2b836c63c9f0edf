/*
 * Holds the game's statics in one function-local object and puts the game's global state to its
 * start values. GameInitGlobals builds fresh run and game statics through the two start functions,
 * assigns them whole, and calls the reset of each other owner. Values written to these objects
 * before that call are therefore lost.
 */
#include "levellib/game/GameStatics.h"

#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/enemies/MovementStatics.h"
#include "levellib/game/Audio.h"
#include "levellib/game/Camera.h"
#include "levellib/game/Controller.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/player/PlayerTurn.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/TileStatics.h"

namespace ossar {

GameStatics& gameStatics() {
    static GameStatics statics;
    return statics;
}

Ref<MobileEntity> firstPlayer() {
    const GameStatics& statics = gameStatics();
    const int32_t index = statics.firstPlayerIndex;
    // With four slots, an index of -1 or 4 gives null instead of reading outside the array; an
    // empty slot gives null as well.
    if (index < 0 || index >= GameStatics::kPlayerSlots) return nullptr;
    return statics.players[static_cast<size_t>(index)];
}

namespace {
GameStatics startStatics() {
    GameStatics statics;
    // The struct's own initialisers leave these arrays at zero and the texts empty, so the -1 and
    // name fills have to be made here.
    statics.specialRoomSlots.fill(-1);
    statics.levelStartValues.fill(-1);
    statics.levelValues.fill(-1);
    statics.moreLevelValues.fill(-1);
    statics.playerUpdateValues.fill(-1);
    statics.spellSlots.fill(u"spell_none");
    return statics;
}

RunState startRunState() {
    RunState run;
    run.forcedBoss = -1;
    // Both ghost fields default to 0 in RunState; -1 matches what ResetRunState writes.
    run.ghostDepth = -1;
    run.ghostFloor = -1;
    run.runSeed = -1;
    return run;
}
}  // namespace

void GameInitGlobals() {
    RandomState& random = randomState();
    random.randomSeed = 1234;
    random.savedRandomSeed = 0;
    runState() = startRunState();
    gameStatics() = startStatics();
    gameDataStatics() = GameDataStatics();
    enemyDataStatics() = EnemyDataStatics();
    ResetLevelLists();
    ResetItemLists();
    ResetEnemyReferences();
    ResetLevelState();
    ResetBeatClock();
    ResetShellState();
    cameraTarget() = CameraTarget();
    ResetTileStatics();
    ResetMovementStatics();
    ResetTurnStatics();
}

}  // namespace ossar
