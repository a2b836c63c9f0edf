// The game operations that the worker's commands run. The library plugs in its game; tests
// plug in a fake to drive the worker.
#pragma once

#include <memory>

#include "levellib/api/LevelDataRecord.h"
#include "levellib/api/OssarLevel.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class LevelGame {
public:
    virtual ~LevelGame() = default;
    // Starts the game, or re-parses the game data once started. False on failure (reported).
    virtual bool initGame(const String& gameDataText) = 0;
    // Runs one request and builds its level. May throw; the worker reports the error.
    virtual std::unique_ptr<LevelDataRecord> generate(const OssarLevel_GenerationParameters& params) = 0;
    // The runtime's full collection of the game's objects.
    virtual void collectGarbage() = 0;
};

}  // namespace ossar
