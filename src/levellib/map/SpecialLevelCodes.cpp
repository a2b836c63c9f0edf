// The level codes besides the floors of a zone: run starts with their modes, the lobby and its
// variants, character choice, practice floors, the editor; and the code -57 map rewrite.
#include <algorithm>
#include <array>

#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Chest.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemPools.h"
#include "levellib/map/FrontEndHooks.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelRequest.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RNG.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// Leaves the other mode flags, such as hardMode and randomizerMode, as they are.
void clearRunModes() {
    RunState& run = runState();
    run.seededRun = run.allZonesMode = run.dailyMode = run.dancePadMode = false;
}

void clearChallengeCharacters() {
    RunState& run = runState();
    run.deathlessMode = run.allCharactersMode = run.allCharactersDlcMode = false;
}

void setCharacter(int32_t slot, int32_t character) {
    if (Player* player = PlayerAt(slot)) player->SetCharacter(character);
}

// An index of -1 means that no dungeon level is set.
bool editorOrDungeon() { return runState().dungeonLevelIndex != -1; }

void buildGivenLevel(const LevelRequest& r) {
    ResetLevelState(r.forceLevelReset, r.levelSeed);
    CreateMap(r.levelObject);
}

// Characters outside this list are switched to character 0 when a run starts with code -57.
bool keepsCharacterFor57(int32_t character) {
    switch (character) {
        case 0:
        case 1:
        case 5:
        case 8:
        case 9:
        case 10:
            return true;
        default:
            return false;
    }
}

// The new player takes the slot numbered by the current count, so players fill slots from 0
// without gaps. With every slot taken nothing changes.
void addPlayer() {
    GameStatics& statics = gameStatics();
    const int32_t slot = statics.numPlayers;
    if (slot < 0 || slot >= GameStatics::kPlayerSlots) return;
    const Ref<Player> player = New<Player>()->New(slot, -1);
    player->x = 1;
    statics.players[static_cast<size_t>(slot)] = player;
    ++statics.numPlayers;
}

// Redraws until it meets an unlocked character other than 7. The cap of 1000 draws ends the loop
// even if none qualifies, and character 0 is then used.
void chooseRandomCharacter(const LevelRequest& r) {
    int32_t chosen = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        const int32_t c = RandomIntInRangeReplay(0, 13, -1);
        if (c != 7 && GameData::GetCharUnlocked(c)) {
            chosen = c;
            break;
        }
    }
    setCharacter(r.playerIndex, chosen);
}

// Codes -22 and -1700 select the DLC variant, -19 and -1900 the plain one. Only -1900 and -1700
// begin afresh by clearing the record of finished characters. Both end as -19 or -22 in
// currentLevel, so handling that stored code again continues the challenge without wiping its
// progress.
void startAllCharacters(int32_t level) {
    RunState& run = runState();
    const bool dlc = level == -22 || level == -1700;
    (dlc ? run.allCharactersDlcMode : run.allCharactersMode) = true;
    if (level == -1900 || level == -1700) {
        (dlc ? run.charactersDoneDlc : run.charactersDone).fill(false);
        // Takes away one player at most, so a two-player game goes on with one.
        if (gameStatics().numPlayers > 1) RemoveLastPlayer();
        run.allCharactersStarted = true;
    }
    run.currentLevel = dlc ? -22 : -19;
}

struct BossPractice {
    int32_t code;
    int32_t forcedBoss;  // -1: the boss number is set instead
    int32_t bossNumber;
    int32_t zone;  // -1: the current zone, with depth = zone
    int32_t depth;
    bool finalBattle;
};

constexpr std::array<BossPractice, 11> kBossPractice{{
    {-490, -1, 11, 5, 5, false},
    {-491, 10, 0, 5, 5, false},
    {-492, -1, 8, 1, 4, false},
    {-493, -1, 7, 4, 4, false},
    {-494, -1, 6, 4, 4, true},
    {-495, 9, 0, 4, 4, false},
    {-496, 5, 0, -1, -1, false},
    {-497, 4, 0, -1, -1, false},
    {-498, 3, 0, -1, -1, false},
    {-499, 2, 0, -1, -1, false},
    {-500, 1, 0, -1, -1, false},
}};

// Each table row leads to one of three actions: the final battle, a forced boss, or just a boss
// number with no battle created here. Code -490 takes the last: zone 5, depth 5, boss number 11.
// The zone, depth and boss values are stored before the battle is created, so that step finds them
// set.
void serveBossPractice(const BossPractice& p) {
    RunState& run = runState();
    if (p.zone != -1) run.currentZone = p.zone;
    // Rows without a zone reuse the current one as the depth: code -497 in zone 3 gives depth 3
    // and forced boss 4.
    run.currentDepth = p.zone == -1 ? run.currentZone : p.depth;
    if (p.finalBattle) {
        gameStatics().bossNumber = p.bossNumber;
        populationSteps().createFinalBossBattle();
    } else if (p.forcedBoss != -1) {
        run.forcedBoss = p.forcedBoss;
        populationSteps().createBossBattle();
    } else {
        gameStatics().bossNumber = p.bossNumber;
    }
}

// Doors, and metal doors without a link, turn to coal unconditionally. Floor types and linked
// metal doors are spared under an active player or directly below a shrine.
bool shouldTurnToCoal(const Tile& tile) {
    const int32_t t = tile.type;
    if (t == kTileDoor || t == kTileLockedDoor || t == kTileWiredDoor) return true;
    if (t == kTileMetalDoor && !tile.HasLink()) return true;
    const bool floor = t == kTileFloor || t == kTileCorridor || t == kTileShopFloor || t == kTileBossFloor ||
                       t == kTileSealedFloor || (t == kTileMetalDoor && tile.HasLink());
    if (!floor) return false;
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        const Player* player = PlayerAt(i);
        // A player flagged needsNewPlayer does not protect the tile at its position.
        if (player && !player->needsNewPlayer && player->x == tile.x && player->y == tile.y) return false;
    }
    // A shrine at (4, 6) keeps the tile at (4, 7).
    return !levelLists().shrines.FindFirst(
        [&](const Entity& shrine) { return shrine.x == tile.x && shrine.y == tile.y - 1; });
}

// Characters 1, 2 and 7 receive items without a health reset; the other branches all reset health
// to 10, skipping players that have no health object. Character 11 gets the reset alone.
void kitFor(Player& player) {
    auto reset = [&] {
        if (player.health) player.health->Reset(10);
    };
    switch (player.character) {
        case 1:
        case 2:
        case 7:
            for (const char16_t* item : {u"armor_glass", u"spell_fireball", u"spell_heal"})
                player.GiveItem(item, false);
            break;
        case 4:
        case 10:
            reset();
            player.GiveItem(u"spell_fireball", false);
            player.GiveItem(u"spell_heal", false);
            break;
        case 6:
            reset();
            player.GiveItem(u"spell_heal", false);
            break;
        case 11:
            reset();
            break;
        default:
            // The slot is emptied before the broadsword is given, so GiveItem does not find the
            // former weapon there.
            player.slotMap[u"weapon"] = u"no_item";
            player.GiveItem(u"weapon_broadsword", false);
            reset();
            player.GiveItem(u"spell_fireball", false);
            player.GiveItem(u"spell_heal", false);
            break;
    }
}
}  // namespace

// Covers -7, -9, -10, -50 to -57 and -59 to -64; -58 is left out of the range on purpose of the
// two bounds, so it is no run start.
bool IsRunStartCode(int32_t level) {
    return level == -7 || level == -9 || level == -10 || (level >= -57 && level <= -50) ||
           (level >= -64 && level <= -59);
}

// A subset of the run start codes. Apart from -10, each one has a partner in ApplyRunStartMode
// that sets the same mode, such as -52 for -53 and -55 for -56.
bool IsSpecialRunStartCode(int32_t level) {
    return level == -10 || level == -53 || level == -56 || level == -62 || level == -63 || level == -64;
}

// Handles codes that only prepare something and then start an ordinary run with code -7. The two
// character ranges encode the character as an offset: -1797 and -1597 both choose character 3.
// Returns true once the follow-up level has been requested, false with nothing changed for any
// other code.
bool HandleChainingCode(const LevelRequest& r) {
    const int32_t level = r.level;
    if (level >= -1800 && level <= -1785) setCharacter(0, level + 1800);
    if (level >= -1600 && level <= -1585) setCharacter(0, level + 1600);
    if (level == -1902) {
        runState().deathlessMode = true;
        runState().deathlessStreak = 0;
    }
    const bool chains =
        (level >= -1800 && level <= -1785) || (level >= -1600 && level <= -1585) || level == -1902;
    // Character and deathless mode are set before this call, so the new run starts with them in
    // place.
    if (chains) Level::NewLevel(-7, 1, 0, false, nullptr, false);
    return chains;
}

// Only switches modes on, apart from the challenge character flags that -9 and -50 clear. Flags
// left from an earlier run have to be cleared elsewhere, and codes without a case change nothing.
void ApplyRunStartMode(const LevelRequest& r) {
    RunState& run = runState();
    switch (r.level) {
        case -9:
            run.dailyMode = true;
            clearChallengeCharacters();
            setCharacter(0, 0);
            break;
        case -50:
            run.storyMode = true;
            clearChallengeCharacters();
            // A continued run keeps the character it already has.
            if (!r.continueRun) setCharacter(0, 10);
            break;
        case -51:
            run.runMode51 = true;
            break;
        case -52:
        case -53:
            run.noReturnMode = true;
            break;
        case -54:
            playerStatics().soulCharmMode = true;
            break;
        case -55:
        case -56:
            run.hardMode = true;
            break;
        case -57:
            run.levelCode57Mode = true;
            for (int32_t i = 0; i < gameStatics().numPlayers; ++i)
                if (Player* player = PlayerAt(i); player && !keepsCharacterFor57(player->character))
                    player->SetCharacter(0);
            break;
        case -59:
        case -62:
            run.phasingRunFlag = true;
            break;
        case -60:
        case -63:
            // The flag goes up before the enemy data is loaded, so the load runs with the mode
            // already on.
            run.randomizerMode = true;
            LoadEnemyData();
            break;
        case -61:
        case -64:
            run.mysteryMode = true;
            break;
        default:
            break;
    }
}

// The player dies while still in its slot and still counted; only then is the slot emptied and the
// count lowered. Without players nothing happens.
void RemoveLastPlayer() {
    GameStatics& statics = gameStatics();
    const int32_t last = statics.numPlayers - 1;
    if (last < 0 || last >= GameStatics::kPlayerSlots) return;
    if (const Ref<Player> player = PlayerRefAt(last)) player->Die();
    statics.players[static_cast<size_t>(last)].reset();
    statics.numPlayers = last;
}

// With a dungeon level index set, the request's own level is built instead and the run modes stay
// untouched. Otherwise no map is made here, only the state for code -2.
void ServeLobby(LevelRequest& r) {
    if (editorOrDungeon()) {
        buildGivenLevel(r);
        return;
    }
    clearRunModes();
    runState().currentLevel = -2;
}

void ServePracticeCode(LevelRequest& r) {
    RunState& run = runState();
    run.bossPracticeMode = true;
    // Code -490 becomes practice number 510, and -500 becomes 500.
    run.practiceNumber = 1000 + r.level;
    const auto found = std::find_if(kBossPractice.begin(), kBossPractice.end(),
                                    [&](const BossPractice& p) { return p.code == r.level; });
    // Codes missing from the boss table are treated as training.
    if (found != kBossPractice.end())
        serveBossPractice(*found);
    else
        run.trainingMode = true;
}

// Practice is tested first, so it wins over the return to the lobby when all players are flagged.
// An active dungeon level also prevents that return.
void ServeOrdinaryFloor(LevelRequest& r) {
    if (r.IsPractice()) {
        ServePracticeCode(r);
    } else if (r.allPlayersFlagged && !editorOrDungeon()) {
        ServeLobby(r);
    } else {
        buildGivenLevel(r);
    }
}

// Dispatches on the run's currentLevel, not on the level in the request. False means the code is
// not handled here, but outcome has been set to Tail even then. The branches with only a comment
// still return true, so those codes count as handled.
bool HandleSpecialCode(LevelRequest& r, LevelOutcome& outcome) {
    RunState& run = runState();
    const int32_t level = run.currentLevel;
    outcome = LevelOutcome::Tail;
    if (level == -2) {
        ServeLobby(r);
    } else if (level == -1) {
        clearRunModes();
    } else if (level == -8) {
        run.currentZone = 0;
        run.currentDepth = 1;
        run.currentLevel = 1;
        run.dancePadMode = true;
        ClearShrineEffects(run);
        GenerateItemPools();
        randomState().savedRandomSeed = -1;
        // The seed has to be stored before CreateMap, so that it is in place while the map is
        // built.
        randomState().randomSeed = r.levelSeed;
        CreateMap(nullptr);
    } else if (level == -11) {
        // Returns before the player count is touched, so the toggle below works only outside a
        // dungeon level.
        if (editorOrDungeon()) {
            buildGivenLevel(r);
            return true;
        }
        // The same code adds a second player and, sent again, removes the last one.
        if (gameStatics().numPlayers < 2)
            addPlayer();
        else
            RemoveLastPlayer();
        run.allCharactersMode = run.allCharactersDlcMode = false;
        ServeLobby(r);
    } else if (level == -12 || (level >= -18 && level <= -13) || level == -20 || level == -21) {
        // Character select, beastmaster, bossmaster and extra-mode rooms: not built here.
    } else if (level == -19 || level == -1900 || level == -22 || level == -1700) {
        startAllCharacters(level);
    } else if (level == -1901) {
        chooseRandomCharacter(r);
        run.allCharactersMode = run.allCharactersDlcMode = false;
        run.currentLevel = -2;
        run.runStartMs = -1;
    } else if (level >= -2000 && level <= -1985) {
        // The code carries the character: -1997 gives 3, and the whole range gives 0 to 15.
        setCharacter(r.playerIndex, level + 2000);
        run.allCharactersMode = run.allCharactersDlcMode = false;
        ServeLobby(r);
    } else if (level == -3000) {
        // A custom dungeon's level, or the test map without one: not built here.
    } else if (level == -3001) {
        frontEndHooks().openLevelEditor();
        outcome = LevelOutcome::Ended;
    } else {
        return false;
    }
    return true;
}

// Works in two passes: the matching cells are collected first and replaced afterwards, so the tile
// map is not changed while ForEach walks it. Tiles with a nonzero tileValue are kept. Chests are
// then taken off their list one by one and destroyed until none is left.
void RewriteMapForCode57() {
    std::vector<Point> cells;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->tileValue == 0 && shouldTurnToCoal(*tile)) cells.emplace_back(tile->x, tile->y);
    });
    for (const Point& p : cells) Level::SetTileAt(p.x, p.y, kTileHotCoal, -1);
    while (const Ref<Chest> chest = itemLists().chests.TakeFirst()) chest->Die();
}

void GiveDancePadKit() {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i)
        if (Player* player = PlayerAt(i)) kitFor(*player);
}

}  // namespace ossar
