#include "levellib/api/HostLevelGame.h"

#include <exception>

#include "levellib/api/LevelView.h"
#include "levellib/api/RunStart.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/Audio.h"
#include "levellib/game/BoneWaltzerGame.h"
#include "levellib/game/Camera.h"
#include "levellib/game/Controller.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/population/PopulationHooks.h"
#include "levellib/runtime/Logger.h"
#include "levellib/runtime/Print.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {

// The library's start: the log, the globals and the hooks that the game's steps call. The order in
// which the game's statics end is the shared library's own (the worker first, api/UnloadOrder.cpp).
HostLevelGame::HostLevelGame() {
    CreateItemStatics();
    Logger::New();
    Logger::logStartTime();
    GameInitGlobals();
    InstallPopulationHooks();
    InstallPlayerQueries();
}

bool HostLevelGame::initGame(const String& gameDataText) {
    try {
        if (!gameReady_) return startGame(gameDataText);
        // The item data follows the document it was built from.
        const bool parsed = parseGameData(gameDataText);
        if (parsed) Item::InitItemData();
        return parsed;
    } catch (...) {
        PrintMessage("OssarLevel error: An exception was thrown during initialization");
        return false;
    }
}

bool HostLevelGame::startGame(const String& gameDataText) {
    instance_ = std::make_unique<GameInstance>();
    RunGameStartupRoutine();
    if (!instance_->delegate()) {
        PrintMessage("OssarLevel error: Game instance is missing delegate");
        return false;
    }
    instance_->Start();
    const bool parsed = parseGameData(gameDataText);
    if (!RunStartupFrames(*instance_, kStartupFrameLimit)) {
        PrintMessage("OssarLevel error: Start-up did not reach the game controller");
        return false;
    }
    gameReady_ = true;
    return parsed;
}

bool RunStartupFrames(GameInstance& instance, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        instance.RenderStep();
        instance.UpdateStep();
        const Ref<Controller>& current = shellState().current;
        if (current && dynamic_cast<const ControllerGame*>(current.get())) return true;
    }
    return false;
}

// A text that fails to parse, or whose root element is not the game's (names compare
// lower-cased, as everywhere in the document model), keeps the previous game data rather than
// leaving none or taking a document the game would find nothing in.
bool HostLevelGame::parseGameData(const String& text) {
    XMLError error;
    Ref<XMLDoc> doc = ParseXML(text, &error, kXMLTidyText);
    if (!doc) {
        PrintMessage(u"OssarLevel error - Failed to parse XML: " + error.ToString());
        return false;
    }
    if (doc->GetLowerName() != kGameDataRootName) {
        PrintMessage(String(u"OssarLevel error - Failed to parse XML: the root element is not ") +
                     String(kGameDataRootName));
        return false;
    }
    gameDataDocument() = std::move(doc);
    gameDataLoaded_ = true;
    return true;
}

// Until the game has started with game data, a request runs nothing and yields an empty level,
// reported like every other failed request: a start-up whose text did not parse has no data to
// build a floor from.
std::unique_ptr<LevelDataRecord> HostLevelGame::generate(const OssarLevel_GenerationParameters& params) {
    if (!gameReady_ || !gameDataLoaded_) {
        PrintMessage(
            "OssarLevel error: no game has started (init was not called or failed); the level is empty");
        return BuildEmptyLevelData();
    }
    // The previous floor goes first: its deaths draw random numbers, which must not reach the
    // sequence of the floor this request builds.
    DeletePreviousMap();
    StartRunAtFloor(params);
    return BuildLevelData();
}

void HostLevelGame::collectGarbage() { GameCollectGarbage(); }

}  // namespace ossar
