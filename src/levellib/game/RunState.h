// The run-state variables that a request writes, the generation reads and the level view reads
// back, and the two resets: before a run and before a level.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Point.h"
#include "levellib/runtime/StackEx.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class RNG;
class LevelObject;

// The custom dungeon of the front end: never loaded by the library.
struct EditorDungeon {
    int32_t levelCount = 0;
    std::map<int32_t, Ref<LevelObject>> levels;
};

// Items handed out in the run, by name; ordered by name and looked up by view without a copy.
using ItemRunCounts = std::map<String, int32_t, std::less<>>;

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
    ItemRunCounts itemRunCounts;
    // A locked shop has appeared in the run (parameter byte 76, handed back in the view).
    bool altShopPlaced = false;
    // The run's one rock secret room has been chosen.
    bool rockSecretRoomPlaced = false;

    int32_t currentDepth = 1;
    int32_t currentZone = 1;
    int32_t currentLevel = 1;
    bool allZonesMode = false;
    bool hardMode = false;
    // Run modes of the level start, read by the item rules (code -57 and codes -59/-62).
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
    // The daily all-zones run (set together with allZonesMode).
    bool dailyMode = false;
    // The dance-pad run (level code -8).
    bool dancePadMode = false;
    // The level's own generator: shrines split theirs from it.
    Ref<RNG> levelRNG;
    // Zone -> the floor of that zone that gets the zone's shrine, drawn once a run.
    std::map<int32_t, int32_t> shrineFloors;
    // The special room's cracked wall (where its runes lead back to) and its entry cell.
    Point specialRoomReturn;
    Point specialRoomEntry;
    // Seeding.
    int32_t runStartMs = -1;
    Ref<RNG> wholeRunRNG;
    bool seededRun = false;
    // Zones in visiting order, filled at each run start.
    std::vector<int32_t> zoneOrder;

    // Mode flags of the level codes.
    bool runMode51 = false;
    bool noReturnMode = false;
    bool randomizerMode = false;
    bool mysteryMode = false;
    bool trainingMode = false;
    bool cutsceneShown = false;
    // Challenge modes, kept over a continued challenge.
    bool storyMode = false;
    bool deathlessMode = false;
    bool allCharactersMode = false;
    bool allCharactersDlcMode = false;
    int32_t deathlessStreak = 0;
    int32_t carriedScore = 0;
    bool continueRunValue = false;

    // Floors.
    bool bossSkipLevel = false;
    bool shopkeeperFloorFlag = false;
    bool bossEntryFlag = false;
    bool forceLevelReset = false;
    bool firstFloorOfRun = true;
    bool secretRoomFlagA = false;
    bool secretRoomFlagB = false;
    // Shrine effects beyond the five parameter bytes above.
    std::array<uint8_t, 3> shrineEffectBytes{};
    std::array<int32_t, 2> shrineEffectValues{};
    bool specialRoomFlag = false;
    // Kind of the arena, drawn with its point (0..2).
    int32_t arenaKind = 0;
    // The run's lord number, drawn on its first ordinary floor; -1 until then.
    int32_t lordFloor = -1;
    int32_t mentorLevel = -1;
    std::array<String, 2> runTexts;
    bool runCompleted = false;
    bool gameControllerFlag = false;
    std::array<int32_t, 6> levelCounters{};
    // The four per-slot player flags that the player update reads; set at every floor's end.
    std::array<bool, 4> playerSlotFlags{};
    std::array<int32_t, 3> runTimers{};
    int32_t practiceNumber = 0;
    // A run-start request held back by the cutscene: code, zone, player, continue.
    std::array<int32_t, 3> pendingRequest{-1, -1, -1};
    bool pendingContinue = false;
    // Characters finished in the all-characters modes.
    std::array<bool, 14> charactersDone{};
    std::array<bool, 14> charactersDoneDlc{};
    bool allCharactersStarted = false;

    // The front end's custom dungeon.
    int32_t dungeonLevelIndex = -1;
    bool dungeonLoaded = false;
    Ref<EditorDungeon> editorDungeon;
};

// The run state of the worker thread. Inline: every new tile's default tileset reads it.
inline RunState& runState() {
    static RunState state;
    return state;
}
// True when the current zone is the run's last (1 with flag 0x4, else 5 with 0x400, else 4).
bool IsLastZoneOfRun(const RunState& run);

// The run reset before a run: seeding, modes, coins, bosses, shrines, special rooms, shop and chest
// memories, the players marked for renewal and the companion removed.
void ResetRunState(bool continueChallenge, bool clearLevelCounters);
// The per-level reset: shrine effects, item pools and the level's seed (only when forced, in a
// custom dungeon or on a mentor level).
void ResetLevelState(bool force, int32_t seed);
// Clears the shrine effect flags (the five parameter bytes included) and the used shrine kinds.
void ClearShrineEffects(RunState& run);
// The dungeon level stored under n, or null.
Ref<LevelObject> GetDungeonLevel(const EditorDungeon& dungeon, int32_t n);

}  // namespace ossar
