// The run-state variables that a request writes, the generation reads and the level view reads back.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "levellib/runtime/StackEx.h"
#include "levellib/runtime/Text.h"

namespace ossar {

struct RunState {
    String runSeedText;
    int32_t runSeed = -1;
    int32_t forcedBoss = -1;
    // The parameter byte as given: most kinds test non-zero, the skeleton exactly 1.
    uint8_t upgradeEnemies = 0;
    bool twoMinibossesPerExit = false;
    bool zoneBuilderOption = false;
    bool minibossVariantA = false;
    bool minibossVariantB = false;
    int32_t runFlags = 0;
    bool shopkeeperDead = false;
    int32_t ghostDepth = 0;
    int32_t ghostFloor = 0;
    StackEx<int32_t> presetStartEnemies;
    StackEx<int32_t> carriedEnemies;
    std::set<int32_t> bossesFought;
    std::set<int32_t> shrinesSeen;
    std::map<String, int32_t> itemRunCounts;
    // A locked shop has appeared in the run (parameter byte 76, handed back in the view).
    bool altShopPlaced = false;
    // The run's one rock secret room has been chosen.
    bool rockSecretRoomPlaced = false;

    int32_t currentDepth = 1;
    int32_t currentZone = 1;
    int32_t currentLevel = 1;
    bool allZonesMode = false;
    bool hardMode = false;
    // Run modes of the level start, read by the item rules.
    bool levelCode57Mode = false;
    bool phasingRunFlag = false;
    // Set while a floor is generated; crate rolls replay on channel -1 then.
    bool generatingLevel = false;
    // Set on the special boss-fight floors; trap chests drop nothing there.
    bool bossFightLevel = false;
    // The first Bool of the level start: a floor built for a level mode (no mole mounds).
    bool levelModeFlag = false;
    // Level codes -500 and following: a boss practised on its own.
    bool bossPracticeMode = false;
    // The dance-pad run (level code -8).
    bool dancePadMode = false;
    // The run's lord number, drawn on its first ordinary floor; -1 until then.
    int32_t lordFloor = -1;
};

// The run state of the worker thread.
RunState& runState();
// True when the current zone is the run's last (1 with flag 0x4, else 5 with 0x400, else 4).
bool IsLastZoneOfRun(const RunState& run);

}  // namespace ossar
