// The game's statics that no run or map reset owns: set once at library start by GameInitGlobals.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class MobileEntity;

struct GameStatics {
    static constexpr int32_t kPlayerSlots = 4;

    // Players: four slots, one in use during generation.
    std::array<Ref<MobileEntity>, kPlayerSlots> players{};
    int32_t numPlayers = 1;
    int32_t firstPlayerIndex = 0;
    int32_t bossNumber = 1;
    // The seed value a run start copies into the run seed.
    int32_t runSeedSource = -1;
    int32_t bossLevelValue = -1;
    std::array<int32_t, 16> specialRoomSlots{};
    // Per-level values of placement, shrines, level start, rooms, map checks, lighting and the
    // player and enemy steps, each -1 until its owner sets it.
    int32_t enemyPlacementValue = -1;
    int32_t shrineValue = -1;
    int32_t perLevelValue = -1;
    std::array<int32_t, 3> levelStartValues{};
    std::array<int32_t, 3> levelValues{};
    std::array<int32_t, 2> moreLevelValues{};
    int32_t roomValue = -1;
    int32_t mapCheckValue = -1;
    int32_t previousMapValue = -1;
    int32_t lightingValue = -1;
    std::array<int32_t, 2> playerUpdateValues{};
    int32_t enemyStepValue = -1;
    bool lowPercentA = true;
    bool lowPercentB = true;
    bool familiarShieldPoolable = true;
    bool previousMapFlag = true;
    bool skeletonCreationFlag = true;
    bool enemyMovementFlag = true;
    int32_t playerUpdateLimit = 999999;
    float replaySpeed = 1.0f;
    int32_t updateRate = 60;
    int32_t freezeFrameA = -1;
    int32_t freezeFrameB = -1;
    int32_t pendingLobbyMoveFrame = -1;
    bool loggingOn = true;
    std::array<String, 2> spellSlots{};
    bool replayPlaying = false;
    // Raised once per game frame; keys the per-frame memos.
    int32_t frameCounter = 0;
    // Positive while enemies flee.
    int32_t fearCounter = 0;
};

GameStatics& gameStatics();
// The player at the first-player index, or null.
Ref<MobileEntity> firstPlayer();

// Gives every static of the game code its start value: random source, run state, level lists,
// floor state, beat clock and the statics above. Draws nothing and reads no setting.
void GameInitGlobals();

}  // namespace ossar
