/*
 * Returns the shared run state to its start values before a run and prepares seed, pools and
 * shrine effects before a level. ResetRunState works through small helpers, some of which also
 * write player statics, game statics, level state and level lists, so the run's state is not
 * confined to RunState. Both resets clear the shrine effects through ClearShrineEffects.
 * ResetRunState also sets mentorLevel to -1, so a mentor level has to be chosen after it for
 * ResetLevelState to see it.
 */
#include "levellib/game/RunState.h"

#include <algorithm>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameStatics.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ShopItemChoice.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelObject.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RNG.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// Drops both generators and the seed, so a new run's seed must be written after the run reset, not
// before.
void resetSeeding(RunState& run) {
    run.runSeed = -1;
    run.runStartMs = -1;
    run.wholeRunRNG.reset();
    run.levelRNG.reset();
    run.seededRun = false;
}

void resetModes(RunState& run) {
    run.allZonesMode = false;
    run.dailyMode = false;
    run.dancePadMode = false;
    run.runMode51 = false;
    run.noReturnMode = false;
    playerStatics().soulCharmMode = false;
    run.levelCode57Mode = false;
    run.phasingRunFlag = false;
    run.randomizerMode = false;
    run.mysteryMode = false;
    run.bossPracticeMode = false;
    run.trainingMode = false;
    gameStatics().replayPlaying = false;
    run.cutsceneShown = false;
}

void resetChallenge(RunState& run, bool continueChallenge) {
    PlayerStatics& coins = playerStatics();
    if (continueChallenge) {
        // Banks the coins of the finished part into the score. The sum is made unsigned because
        // signed overflow would be undefined; a total past the int32_t maximum wraps instead.
        run.carriedScore = static_cast<int32_t>(static_cast<uint32_t>(run.carriedScore) +
                                                static_cast<uint32_t>(coins.numCoins));
        // Leaving here keeps the challenge modes, the deathless streak and continueRunValue for
        // the continued challenge.
        return;
    }
    run.storyMode = false;
    run.deathlessMode = false;
    run.allCharactersMode = false;
    run.allCharactersDlcMode = false;
    run.deathlessStreak = 0;
    run.carriedScore = 0;
    run.continueRunValue = false;
}

void resetSpecialRooms(RunState& run) {
    gameStatics().specialRoomSlots.fill(-1);
    levelState().specialRoomPoints.fill(Point(-1, -1));
    run.specialRoomFlag = false;
}

void resetMemories(RunState& run) {
    run.lordFloor = -1;
    run.mentorLevel = -1;
    ResetShopPicks();
    run.runTexts = {};
    chestColours() = ChestColourMemory();
    levelLists().pendingCrates.Clear();
    levelLists().pendingGargoyles.Clear();
}

// Every player is renewed on the next floor; a companion in slot 1 leaves the run.
void resetPlayers() {
    GameStatics& statics = gameStatics();
    for (int32_t i = 0; i < GameStatics::kPlayerSlots; ++i)
        if (Player* player = PlayerAt(i)) player->needsNewPlayer = true;
    // This reference keeps the companion alive while its slot is emptied below.
    const Ref<Player> second = PlayerRefAt(1);
    if (second && second->companion) {
        statics.numPlayers = 1;
        playerStatics().localPlayerIndex = 0;
        second->Die();
        statics.players[1].reset();
    }
    DieAllFlaggedEntities();
}
}  // namespace

void ClearShrineEffects(RunState& run) {
    run.upgradeEnemies = 0;
    run.twoMinibossesPerExit = false;
    run.zoneBuilderOption = false;
    run.minibossVariantA = false;
    run.minibossVariantB = false;
    run.shrineEffectBytes.fill(0);
    run.shrineEffectValues.fill(0);
    run.shrinesSeen.clear();
}

void ResetRunState(bool continueChallenge, bool clearLevelCounters) {
    RunState& run = runState();
    resetSeeding(run);
    resetModes(run);
    resetChallenge(run, continueChallenge);
    // Must follow resetChallenge, which still needs the old coin count for the carried score.
    SetCoinTotal(0);
    // Raises a negative maximum to 0 and leaves a larger one as it is.
    playerStatics().maxCoins = std::max(playerStatics().maxCoins, 0);
    run.bossesFought.clear();
    run.bossFightLevel = false;
    run.bossSkipLevel = false;
    run.shopkeeperFloorFlag = false;
    ClearShrineEffects(run);
    run.shrineFloors.clear();
    resetSpecialRooms(run);
    resetMemories(run);
    run.runCompleted = false;
    run.gameControllerFlag = false;
    run.ghostDepth = -1;
    run.ghostFloor = -1;
    run.shopkeeperDead = false;
    run.firstFloorOfRun = true;
    run.secretRoomFlagA = false;
    run.secretRoomFlagB = false;
    run.rockSecretRoomPlaced = false;
    run.altShopPlaced = false;
    // The counters survive the reset unless the caller asks for them to be cleared.
    if (clearLevelCounters) run.levelCounters.fill(0);
    ClearFamiliarLists();
    resetPlayers();
}

void ResetLevelState(bool force, int32_t seed) {
    RunState& run = runState();
    // An unforced call with dungeonLevelIndex -1 and mentorLevel -1 returns here, so even the
    // passed seed is ignored. Force, index 1 or a set mentor level lets it go on.
    if (!force && run.dungeonLevelIndex != 1 && run.mentorLevel == -1) return;
    ClearShrineEffects(run);
    GenerateItemPools();
    randomState().savedRandomSeed = -1;
    randomState().randomSeed = seed;
    if (run.mentorLevel == -1) return;
    // With no player in slot 0 the pools and seed are still set; only the change to character 9 is
    // skipped.
    if (Player* player = PlayerAt(0)) {
        player->SetCharacter(9);
        player->ClearInventory(true);
        player->ApplyCharacterEquipment(true);
        player->ResetInventory();
    }
}

bool IsLastZoneOfRun(const RunState& run) {
    int32_t last = 4;
    // Flag 0x4 is tested first and wins when both are set: runFlags 0x404 makes zone 1 the last,
    // not zone 5.
    if ((run.runFlags & 0x4) != 0) {
        last = 1;
    } else if ((run.runFlags & 0x400) != 0) {
        last = 5;
    }
    return run.currentZone == last;
}

Ref<LevelObject> GetDungeonLevel(const EditorDungeon& dungeon, int32_t n) {
    // A lookup with find leaves the map unchanged when n has no entry.
    const auto found = dungeon.levels.find(n);
    return found == dungeon.levels.end() ? nullptr : found->second;
}

}  // namespace ossar
