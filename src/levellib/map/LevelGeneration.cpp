/*
 * Turns a level request code into the floor the player stands on, or into the end of the run. A
 * request is passed by reference through the steps, which rewrite its level, zone and seed, while
 * the lasting results go into the shared run state. Codes that chain, open a cutscene or return to
 * the lobby leave before that state is prepared; the rest adjust the level, ready the players,
 * seed the random sources, dispatch on the current level and finish with items, bounds and intros.
 * The order matters: the early steps still read the level and depth of the floor being left, which
 * seeding and dispatch then overwrite.
 */
#include "levellib/map/LevelGeneration.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/map/FrontEndHooks.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelObject.h"
#include "levellib/map/LevelRequest.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RNG.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {

namespace {
// Discards its text, but callers still build the string first, so expressions in the arguments are
// evaluated.
void note(const String& text) { (void)text; }

// These two carry sums through unsigned arithmetic, which wraps on overflow where signed addition
// would be undefined.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

// An all-zones run ends at depth 5 whatever zone lies there; other runs leave the answer to the
// run's own rule.
bool isLastZone() {
    const RunState& run = runState();
    return run.allZonesMode ? run.currentDepth == 5 : IsLastZoneOfRun(run);
}

// Step 2: the lobby's coins, custom dungeons, mentor levels and boss descriptions. False when
// the request ended (a chained dungeon level or the lobby restart).
bool interpretCode(LevelRequest& r) {
    RunState& run = runState();
    if (r.level == -2) SetCoinTotal(0);
    if (r.level == -3 && run.dungeonLevelIndex != -1) {
        const EditorDungeon* dungeon = run.editorDungeon.get();
        // The index is raised before the lookup, so levels are fetched up to and including
        // levelCount: with 3 levels, index 2 loads level 3, and index 3 goes to the lobby.
        if (run.dungeonLoaded && dungeon && run.dungeonLevelIndex < dungeon->levelCount) {
            ++run.dungeonLevelIndex;
            // This reference keeps the level object alive during the nested call, which receives
            // only a raw pointer.
            const Ref<LevelObject> next = GetDungeonLevel(*dungeon, run.dungeonLevelIndex);
            Level::NewLevel(-3000, r.zone, r.playerIndex, false, next.get(), false);
        } else {
            Level::RestartAtLobby();
        }
        // The nested request has already done the whole job, so the outer one must stop here.
        return false;
    }
    // Inside a mentor level "next floor" means back to the lobby code. This runs after the dungeon
    // check, which takes precedence.
    if (r.level == -3 && run.mentorLevel != -1) r.level = -2;
    if (r.level >= -1100 && r.level <= -1050) {
        run.mentorLevel = r.level + 1050;
        const String file = u"mentor/mentor_" + fromInt(r.level + 1051) + u".xml";
        (void)file;
        XMLError error;
        (void)ParseXML(u"", &error, 0);
    }
    // One battle number holds both boss and zone, in bands of five: 23 falls in the band up to 26,
    // so the boss is 3 and the zone is 23 - 21 = 2.
    if (r.levelObject && r.levelObject->bossBattle != -1) {
        const int32_t n = r.levelObject->bossBattle;
        r.level = 4;
        const int32_t boss = n <= 16 ? 1 : n <= 21 ? 2 : n <= 26 ? 3 : n <= 31 ? 4 : 5;
        static constexpr int32_t kZoneBase[] = {0, 11, 16, 21, 26, 31};
        run.forcedBoss = boss;
        r.zone = n - kZoneBase[boss];
    }
    return true;
}

// Judges the floor being left, since currentLevel is not replaced until seedLevel. A boss floor at
// depth 5 is final only when none of the flag bits 0x1, 0x2, 0x4 and 0x400 is set; in story mode
// 0x1, 0x2 or 0x400 rules out every floor.
bool isFinalFloor() {
    const RunState& run = runState();
    if (run.storyMode && (run.runFlags & 0x403) != 0) return false;
    return run.currentLevel == 5 ||
           (run.currentLevel == 4 && run.currentDepth == 5 && (run.runFlags & 0x407) == 0);
}

bool anyCutsceneBlockingMode() {
    const RunState& run = runState();
    return run.deathlessMode || gameStatics().replayPlaying || run.allCharactersMode ||
           run.allCharactersDlcMode || run.phasingRunFlag || run.randomizerMode || run.mysteryMode ||
           run.noReturnMode;
}

// Step 4: true when the cutscene took the request.
bool openCutscene(const LevelRequest& r) {
    RunState& run = runState();
    if (!GameData::GetEnableCutscenes() || run.cutsceneShown || r.level != -3 || !isFinalFloor() ||
        anyCutsceneBlockingMode())
        return false;
    // The request is stored before the cutscene opens because NewLevel returns at once.
    // cutsceneShown then lets a later request with the same code pass this step.
    run.pendingRequest = {-3, r.zone, r.playerIndex};
    run.pendingContinue = r.continueRun;
    frontEndHooks().openCutscene();
    run.cutsceneShown = true;
    return true;
}

// Clears bossSkipLevel, so it has to run before adjustLevel, which may set it again for this
// floor.
void commonStart(const LevelRequest& r) {
    RunState& run = runState();
    run.forceLevelReset = r.forceLevelReset;
    if (r.level == -2) ResetRunState(false, false);
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        GameData::SetNumCoins(playerStatics().numCoins);
        GameData::SetNumDiamonds(playerStatics().numDiamonds);
    }
    run.bossSkipLevel = false;
}

void adjustLevel(LevelRequest& r) {
    RunState& run = runState();
    // Decided on the code as requested, before -3 is turned into a number. The mark is set on
    // every floor that qualifies, not just where a boss floor is actually skipped.
    const bool skipBosses =
        (run.runFlags & 0x40) != 0 && r.level != -9 && r.level != -50 && !r.forceLevelReset && !r.levelObject;
    if (skipBosses) run.bossSkipLevel = true;
    // "Next floor" becomes a real number here. Leaving floor 3 gives 4, and with boss skipping 5,
    // so levelNumber ends as 1005.
    if (r.level == -3) r.level = s(u(run.currentLevel) + 1u);
    if (skipBosses && r.level == 4) r.level = 5;
    r.levelNumber = s(1000u + u(r.level));
    if (r.level == 5) r.levelNumber = 1005;
    // Until the tutorial is complete, the first two floors of zone 1 are replaced by level 0,
    // which dispatch serves as the tutorial.
    if (r.level < 6 && r.zone == 1 && (r.level == 1 || r.level == 2) && !GameData::GetTutorialComplete()) {
        r.level = 0;
        r.levelNumber = 1000;
    }
}

// Empty slots do not count against the answer, so it is also true when there are no players at
// all.
bool allPlayersFlagged() {
    const GameStatics& statics = gameStatics();
    for (int32_t i = 0; i < statics.numPlayers; ++i) {
        const Player* player = PlayerAt(i);
        if (player && !player->needsNewPlayer) return false;
    }
    return true;
}

// A slot outside the table is not stored, and then the returned reference is the one this function
// leaves with the caller.
Ref<Player> newPlayerInSlot(int32_t slot, int32_t character) {
    Ref<Player> player = New<Player>()->New(slot, character);
    if (slot >= 0 && slot < GameStatics::kPlayerSlots)
        gameStatics().players[static_cast<size_t>(slot)] = player;
    return player;
}

// With only some players flagged, the player is kept and merely loses the flag. With all flagged,
// it dies and a new one takes the slot; the character is read first so that it carries over. Both
// paths end by restoring minimum health.
Ref<Player> renewFlaggedPlayer(Ref<Player> player, int32_t slot, bool allFlagged) {
    if (!allFlagged) {
        player->needsNewPlayer = false;
    } else {
        const int32_t character = player->character;
        player->Die();
        player = newPlayerInSlot(slot, -1);
        player->SetCharacter(character);
    }
    if (player->health) player->health->RestoreMinimum();
    return player;
}

// Slots 0 to 3 form a two by two block: (0,0), (1,0), (0,1), (1,1). On a boss floor slot 3 stands
// at (-1,0) instead. The last position is kept equal to the new one, so no step from the old floor
// remains.
void placePlayer(Player& player, int32_t slot, int32_t level) {
    player.x = slot & 1;
    player.y = slot >> 1;
    player.RecallFamiliars();
    player.lastX = player.x;
    player.lastY = player.y;
    if (level == 4 && slot == 3) {
        player.x = player.lastX = -1;
        player.y = player.lastY = 0;
    }
}

void clearFloorEntities() {
    Enemy::ClearAllCoinsToDrop();
    DieAllNonPersistentEntities();
    runState().specialRoomFlag = false;
}

// Sets health to the maximum but never above 20, so a player who had more than 20 comes out with
// less.
void refillHealth(Player& player) {
    if (player.health) player.health->currentHealth = std::min(player.health->GetMaxWithBonus(), 20);
}

// Skips empty slots and reads the player count again on each turn, so the visitor always gets a
// real player.
template <class Visit>
void forEachPlayer(Visit&& visit) {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i)
        if (Player* player = PlayerAt(i)) visit(*player);
}

// Step 8.
void preparePlayers(LevelRequest& r) {
    GameStatics& statics = gameStatics();
    // Taken once before the loop, because the loop clears flags and replaces players, which could
    // change the answer halfway.
    r.allPlayersFlagged = allPlayersFlagged();
    for (int32_t i = 0; i < statics.numPlayers && i < GameStatics::kPlayerSlots; ++i) {
        Ref<Player> player = PlayerRefAt(i);
        if (!player) player = newPlayerInSlot(i, -1);
        player->lastHitA = player->lastHitB = -1;
        if (player->needsNewPlayer) player = renewFlaggedPlayer(player, i, r.allPlayersFlagged);
        placePlayer(*player, i, r.level);
    }
    // The companion needs a single player, level 5, flag 0x1 and the last zone. The depth tested
    // is still that of the previous floor, as dispatch has not run yet.
    const bool companion = statics.numPlayers == 1 && r.level == 5 && (runState().runFlags & 0x1) != 0;
    if (statics.numPlayers > 0 && companion && isLastZone()) Player::CreateCompanionPlayer();
    clearFloorEntities();
    if (!r.allPlayersFlagged) return;
    playerStatics().localPlayerIndex = 0;
    forEachPlayer(refillHealth);
}

bool isFreshCode(int32_t level) {
    switch (level) {
        case -2:
        case -3000:
        case -7:
        case -50:
        case -51:
        case -52:
        case -54:
        case -55:
        case -57:
        case -59:
        case -60:
        case -61:
        case -1901:
            return true;
        default:
            return false;
    }
}

// These fresh codes copy the start time into runSeed, so seedLevel treats them as seeded. The
// three excluded codes stay unseeded.
bool takesTimeAsSeed(int32_t level) {
    return level != -2 && level != -3000 && level != -1901 && isFreshCode(level);
}

// Step 9 for the codes that neither read the seed text nor are the daily run.
void chooseTimeSeed(const LevelRequest& r) {
    RunState& run = runState();
    const bool allZones = run.allZonesMode;
    const bool firstFloor = r.level == 1 || r.level == -8;
    const int32_t now = frontEndHooks().milliseconds();
    // A new run clears the seed: floor 1 or -8 when not in all-zones mode, or a forced reset in
    // all-zones mode or on those floors. An existing start time is kept unless this is practice.
    if ((!r.forceLevelReset && !allZones && firstFloor) || (r.forceLevelReset && (allZones || firstFloor))) {
        run.runSeed = -1;
        if (run.runStartMs == -1 || r.IsPractice()) run.runStartMs = now;
    } else if (r.IsPractice()) {
        run.runSeed = -1;
        run.runStartMs = now;
    } else if (r.forceLevelReset || isFreshCode(r.level)) {
        run.runSeed = -1;
        if (run.runStartMs == -1) run.runStartMs = now;
    } else {
        // An ordinary later floor keeps the run's seed and start time, so a seeded run continues
        // its own sequence.
        return;
    }
    note(u"NON-DETERMINISTIC MS START INIT: " + fromInt(run.runStartMs));
    if (takesTimeAsSeed(r.level)) run.runSeed = run.runStartMs;
}

void seedLevel(LevelRequest& r) {
    RunState& run = runState();
    // From here on the run state describes the new floor; dispatch and finishLevel read the level
    // from it.
    run.currentLevel = r.level;
    run.currentZone = r.zone;
    if (r.level == -9) {
        if (run.runSeed != -1) note(u"Setting random seed to " + fromInt(run.runSeed));
    } else if (IsSpecialRunStartCode(r.level)) {
        run.seededRun = true;
        run.runSeed = ParseSeedText(run.runSeedText);
        // -1 means "no seed", so a text that parses to it, such as 4294967295, must become 0 or
        // the run would count as unseeded.
        if (run.runSeed == -1) run.runSeed = 0;
    } else {
        chooseTimeSeed(r);
    }
    const int32_t z = run.currentZone > 0 ? run.currentZone : 1;
    const int32_t l = run.currentLevel > 0 ? run.currentLevel : 1;
    if (run.runSeed != -1) {
        // The run generator is made once and split for each later seeded floor, so a floor's seed
        // depends on how many splits came before it. An extra split or a skipped one changes all
        // later floors.
        if (!run.wholeRunRNG) run.wholeRunRNG = RNG::New(run.runSeed);
        run.levelRNG = run.wholeRunRNG->Split();
        run.levelRNG->Next();
        r.levelSeed = run.levelRNG->m_seed;
        note(u"DETERMINISTIC START: " + fromInt(run.runSeed) + u" z: " + fromInt(z) + u" l: " + fromInt(l));
    } else {
        note(u"NON-DETERMINISTIC MS START: " + fromInt(run.runStartMs) + u" z: " + fromInt(z) + u" l: " +
             fromInt(l));
        // Unseeded floors mix level, zone and start time with wrapping: level 3, zone 2 and 1000
        // ms give 3 + 10 + 23987000 = 23987013. levelSeed stays 0 here, and that is what the
        // shared random source receives.
        run.levelRNG = RNG::New(s(u(l) + 5u * u(z) + 23987u * u(run.runStartMs)));
        r.levelSeed = 0;
    }
}

void seedRandomSource(int32_t seed) {
    randomState().savedRandomSeed = -1;
    randomState().randomSeed = seed;
}

void renewPlayersForRun() {
    for (int32_t i = 0; i < gameStatics().numPlayers && i < GameStatics::kPlayerSlots; ++i) {
        // The old player is held by reference so that it outlives its slot being overwritten. Only
        // the character passes to the new player; an empty slot starts with character 0.
        const Ref<Player> old = PlayerRefAt(i);
        const int32_t character = old ? old->character : 0;
        if (old) old->Die();
        const Ref<Player> player = newPlayerInSlot(i, character);
        player->x = player->lastX = i & 1;
        player->y = player->lastY = i >> 1;
    }
}

void startRun(const LevelRequest& r) {
    RunState& run = runState();
    run.forcedBoss = -1;
    ClearShrineEffects(run);
    if (!r.continueRun) run.runTimers[0] = run.runTimers[1] = 0;
    run.runTimers[2] = 0;
    ApplyRunStartMode(r);
    run.zoneOrder = BuildZoneOrder();
    // The start code is replaced by real floor values before the map is made, so finishLevel sees
    // floor 1 at depth 1.
    run.currentLevel = 1;
    run.currentDepth = 1;
    run.allZonesMode = true;
    run.currentZone = run.zoneOrder.front();
    GenerateItemPools();
    // Seeded again after the item pools, so random draws made while building them cannot shift the
    // map.
    seedRandomSource(r.levelSeed);
    renewPlayersForRun();
    CreateMap(nullptr);
}

void startZone(const LevelRequest& r) {
    RunState& run = runState();
    // With flag 0x4, zones 1 to 4 are played backwards: zone 4 is depth 1 and zone 1 is depth 4.
    // Zone 5 keeps depth 5.
    const bool reversed = (run.runFlags & 0x4) != 0 && run.currentZone >= 1 && run.currentZone <= 4;
    run.currentDepth = reversed ? 5 - run.currentZone : run.currentZone;
    ClearShrineEffects(run);
    GenerateItemPools();
    seedRandomSource(r.levelSeed);
    ResetLevelState(r.forceLevelReset, r.levelSeed);
    CreateMap(r.levelObject);
}

// In the last zone flag 0x4 is tested before 0x2, so with both set the boss number is 8. Both
// cases also raise the level to 5, which finishLevel still counts as a boss floor.
void serveBossFloor() {
    RunState& run = runState();
    if (isLastZone() && (run.runFlags & 0x4) != 0) {
        run.currentLevel = 5;
        gameStatics().bossNumber = 8;
    } else if (isLastZone() && (run.runFlags & 0x2) != 0) {
        run.currentLevel = 5;
        gameStatics().bossNumber = 7;
    } else {
        populationSteps().createBossBattle();
    }
}

void markCharacterDone(std::array<bool, 14>& done) {
    const Player* player = PlayerAt(0);
    if (!player) return;
    // Numbers above 6 move down by one to fit the 14 entries, so character 14 marks entry 13.
    // Anything outside the table is ignored.
    const int32_t n = player->character > 6 ? player->character - 1 : player->character;
    if (n >= 0 && n < static_cast<int32_t>(done.size())) done[static_cast<size_t>(n)] = true;
}

void completeRun() {
    RunState& run = runState();
    note(u"NEWLEVEL: Completed run");
    if (run.allCharactersMode) markCharacterDone(run.charactersDone);
    if (run.allCharactersDlcMode) markCharacterDone(run.charactersDoneDlc);
    run.gameControllerFlag = false;
    // The first matching mode wins. The all-characters modes therefore hide the rest, and a
    // deathless run only lengthens its streak and opens no screen.
    if (run.allCharactersMode || run.allCharactersDlcMode) {
        frontEndHooks().openScorePopUp();
    } else if (run.deathlessMode) {
        run.deathlessStreak = s(u(run.deathlessStreak) + 1u);
    } else if (run.storyMode && (run.runFlags & 0x4) == 0) {
        frontEndHooks().openScorePopUp();
    } else if (run.allZonesMode && !gameStatics().replayPlaying) {
        frontEndHooks().clearPendingGameValues();
        run.runCompleted = true;
    } else {
        frontEndHooks().openPostGame();
    }
}

LevelOutcome servePastZoneEnd() {
    RunState& run = runState();
    // Depth counts from 1 and zoneOrder from 0, so the current depth is already the index of the
    // next zone: at depth 1 entry 1 is taken and depth becomes 2. Past depth 4, or outside
    // all-zones mode, the run is complete.
    if (!run.allZonesMode || run.currentDepth > 4) {
        completeRun();
        return LevelOutcome::Ended;
    }
    if (run.currentDepth < 0 || run.currentDepth >= static_cast<int32_t>(run.zoneOrder.size()))
        throw GameError(u"Zone order has no entry for depth " + fromInt(run.currentDepth));
    run.currentLevel = 1;
    run.currentZone = run.zoneOrder[static_cast<size_t>(run.currentDepth)];
    ++run.currentDepth;
    CreateMap(nullptr);
    return LevelOutcome::Tail;
}

// Outside the last zone this just moves on. In it the flags pick the boss: 0x400 beats everything,
// then 0x4, then 0x2, then 0x1, so 0x3 gives 7 and 0x5 gives 8. With none of them set the run goes
// past the zone end.
LevelOutcome serveZoneEnd() {
    RunState& run = runState();
    if (!isLastZone()) return servePastZoneEnd();
    const int32_t f = run.runFlags;
    if ((f & 0x4) != 0 && (f & 0x400) == 0) {
        gameStatics().bossNumber = 8;
    } else if ((f & 0x400) != 0) {
        gameStatics().bossNumber = 11;
    } else if ((f & 0x1) != 0 && (f & 0x2) == 0) {
        gameStatics().bossNumber = 6;
        populationSteps().createFinalBossBattle();
    } else if ((f & 0x2) != 0) {
        gameStatics().bossNumber = 7;
    } else {
        return servePastZoneEnd();
    }
    return LevelOutcome::Tail;
}

void serveTutorial() {
    RunState& run = runState();
    // Run modes left over from an earlier game are switched off so that they do not apply to the
    // tutorial.
    run.seededRun = run.allZonesMode = run.dailyMode = run.dancePadMode = false;
    if (Player* player = PlayerAt(0)) {
        player->SetCharacter(0);
        player->ResetInventory();
    }
}

// Step 11.
LevelOutcome dispatch(LevelRequest& r) {
    // Copied before serving, since the handlers rewrite currentLevel. Levels 2 and 3, and negative
    // codes no handler claims, end up as ordinary floors. An Ended outcome makes NewLevel skip
    // finishLevel.
    const int32_t level = runState().currentLevel;
    LevelOutcome outcome = LevelOutcome::Tail;
    if (level == 0) {
        serveTutorial();
    } else if (IsRunStartCode(level)) {
        startRun(r);
    } else if (level == 1) {
        startZone(r);
    } else if (level == 4) {
        serveBossFloor();
    } else if (level == 5) {
        outcome = serveZoneEnd();
    } else if (level >= 6) {
        outcome = servePastZoneEnd();
    } else if (!HandleSpecialCode(r, outcome)) {
        ServeOrdinaryFloor(r);
    }
    return outcome;
}

void spawnHelperItem() {
    if (!runState().hardMode || !GetHardModeNode()->GetAttributeBool(u"spawnHelperItems")) return;
    // Prefers the cell two to the left of the start and falls back to the nearer one when that is
    // not floor.
    const int32_t x = Level::IsFloorAt(-2, 0) ? -2 : -1;
    New<Item>()->New(x, 0, u"0", false, -1, false);
}

void givePracticeInventory(const LevelRequest& r) {
    RunState& run = runState();
    forEachPlayer([&](Player& player) {
        player.ClearInventory(true);
        player.ApplyCharacterEquipment(true);
        player.GiveItem(u"bomb", true);
        if (run.levelCode57Mode) player.GiveItem(u"weapon_cat", true);
    });
    forEachPlayer([](Player& player) { player.floorFlag = false; });
    if (run.dancePadMode) GiveDancePadKit();
    ResetPlayerCaches();
    // Replays, forced resets and supplied level objects keep the health and continue value they
    // came with.
    if (gameStatics().replayPlaying || r.forceLevelReset || r.levelObject) return;
    forEachPlayer(refillHealth);
    if (!r.continueRun) run.continueRunValue = false;
}

void giveOrdinaryInventory() {
    const bool practice = runState().bossPracticeMode;
    forEachPlayer([&](Player& player) {
        if (practice && player.bombCount == 0) player.GiveItem(u"bomb", true);
        player.floorFlag = false;
    });
}

// Step 12.
void finishLevel(const LevelRequest& r, int32_t startMs) {
    RunState& run = runState();
    // The map is rewritten before ComputeMapBounds below, so the bounds fit the final tiles.
    if (run.levelCode57Mode) RewriteMapForCode57();
    note(u"Level generation completed in " + fromInt(frontEndHooks().milliseconds() - startMs) + u" ms");
    run.bossEntryFlag = false;
    run.generatingLevel = false;
    spawnHelperItem();
    if (run.currentLevel > 0) {
        populationSteps().openPendingCrates();
    } else {
        // Lobby and special codes drop the pending crates and gargoyles, which would otherwise
        // still be listed when a later floor opens its crates.
        levelLists().pendingCrates.Clear();
        levelLists().pendingGargoyles.Clear();
    }
    if (r.IsPractice())
        givePracticeInventory(r);
    else
        giveOrdinaryInventory();
    Level::ComputeMapBounds();
    run.playerSlotFlags.fill(true);
    forEachPlayer([](Player& player) { player.moving = false; });
    run.levelCounters.fill(0);
    populationSteps().applyMonkeyPaw();
    if (run.currentLevel == 1 && run.currentDepth == 1) run.firstFloorOfRun = true;
    const bool bossFloor = run.currentLevel == 4 || run.currentLevel == 5;
    if (bossFloor && GameData::GetEnableBossIntros() && !gameStatics().replayPlaying)
        frontEndHooks().openBossIntro(gameStatics().bossNumber);
    Player* first = PlayerAt(0);
    // Comes after the inventory steps, so the mentor character's own inventory replaces what they
    // gave.
    if (run.mentorLevel != -1 && first) {
        first->SetCharacter(9);
        first->ResetInventory();
    }
}
}  // namespace

int32_t ParseSeedText(std::u16string_view text) {
    if (text.empty()) return 0;
    bool digits = true;
    // Any character up to '9' passes, signs and spaces included, and each adds its code minus 48:
    // "-5" gives -3, then -30 + 5 = -25. Long numbers wrap at 32 bits.
    for (char16_t c : text) digits = digits && c <= u'9';
    uint32_t v = 0;
    if (digits) {
        for (char16_t c : text) v = v * 10u + (static_cast<uint32_t>(c) - 48u);
    } else {
        // Other texts sum each code times its position, up to but excluding the last character:
        // "AB1" gives 1 * 65 + 2 * 66 = 197.
        for (size_t k = 0; k + 1 < text.size(); ++k)
            v += static_cast<uint32_t>(k + 1) * static_cast<uint32_t>(text[k]);
    }
    return static_cast<int32_t>(v);
}

void Level::NewLevel(int32_t level, int32_t zone, int32_t playerIndex, bool forceLevelReset,
                     const LevelObject* levelObject, bool continueRun) {
    RunState& run = runState();
    note(u"NEWLEVEL level: " + fromInt(level) + u" zone: " + fromInt(zone) + u" currentLevel: " +
         fromInt(run.currentLevel) + u" currentZone: " + fromInt(run.currentZone) + u" currentDepth: " +
         fromInt(run.currentDepth));
    LevelRequest r{level, zone, playerIndex, forceLevelReset, levelObject, continueRun};
    // Each of these may already have served the request, so nothing after this line may run for
    // it. They are tried in this order because interpretCode can rewrite the code the others test.
    if (!interpretCode(r) || openCutscene(r) || HandleChainingCode(r)) return;
    commonStart(r);
    adjustLevel(r);
    preparePlayers(r);
    seedLevel(r);
    note(u"NEWLEVEL: Using seed " + fromInt(r.levelSeed));
    // Also seeds floors whose handlers do not seed again themselves.
    seedRandomSource(r.levelSeed);
    run.generatingLevel = true;
    ResetPlayerCaches();
    const int32_t startMs = frontEndHooks().milliseconds();
    if (dispatch(r) == LevelOutcome::Ended) return;
    finishLevel(r, startMs);
}

void Level::RestartAtLobby() {
    if (runState().editorDungeon) {
        frontEndHooks().focusEditorDungeon();
        return;
    }
    ResetRunState(false, true);
    // This can be reached from inside another NewLevel call. The lobby code is not chained again
    // by interpretCode, so the two functions do not call each other endlessly.
    NewLevel(-2, 1, 0, false, nullptr, false);
}

// bossSkipLevel is settled anew by each NewLevel, so the answer fits the current floor only once
// adjustLevel has run.
bool Level::WantsStartEnemies() {
    const RunState& run = runState();
    return run.presetStartEnemies.Length() > 0 && !run.bossSkipLevel && !run.levelModeFlag &&
           run.dungeonLevelIndex == -1;
}

}  // namespace ossar
