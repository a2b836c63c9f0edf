// The library's own game behind the worker.
#pragma once

#include <memory>
#include <string_view>

#include "levellib/api/LevelGame.h"
#include "levellib/game/GameInstance.h"

namespace ossar {

class HostLevelGame final : public LevelGame {
public:
    // The start-up gives up when the game controller is not current after this many frames.
    static constexpr int kStartupFrameLimit = 100;
    // Game data is a document with this root element; any other is refused like one that does
    // not parse.
    static constexpr std::u16string_view kGameDataRootName = u"bonewaltzer";

    HostLevelGame();
    // The first successful call starts the game and runs frames until the game controller is
    // current; every call parses the game data.
    bool initGame(const String& gameDataText) override;
    std::unique_ptr<LevelDataRecord> generate(const OssarLevel_GenerationParameters& params) override;
    void collectGarbage() override;

    // Set once the game has reached its game controller; stays set for the process.
    bool gameReady() const { return gameReady_; }

private:
    bool startGame(const String& gameDataText);
    bool parseGameData(const String& text);
    bool gameReady_ = false;
    // Set once a game-data text has parsed; a failed parse keeps the data loaded before.
    bool gameDataLoaded_ = false;
    // The game instance of the last start-up attempt; kept for the process.
    std::unique_ptr<GameInstance> instance_;
};

// The frames of the start-up: a render step, then an update step, until the current controller is
// the game controller. False when that does not happen within `limit` frames.
bool RunStartupFrames(GameInstance& instance, int limit);

}  // namespace ossar
