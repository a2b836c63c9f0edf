// The library's own game behind the worker.
#pragma once

#include "levellib/api/LevelGame.h"

namespace ossar {

class HostLevelGame final : public LevelGame {
public:
    // Creates the game's statics first, so that they outlive the generator built after it.
    HostLevelGame();
    bool initGame(const String& gameDataText) override;
    std::unique_ptr<LevelDataRecord> generate(const OssarLevel_GenerationParameters& params) override;
    void collectGarbage() override;

    // Set once the game has reached its game controller; stays set for the process.
    bool gameReady() const { return gameReady_; }

private:
    bool parseGameData(const String& text);
    bool gameReady_ = false;
};

}  // namespace ossar
