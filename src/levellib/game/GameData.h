// The settings document, the game-data document and the questions the game code asks of them.
//
// The library reads and writes no file, so the settings document always starts from its
// built-in text and changes last only as long as the process.
#pragma once

#include <cstdint>

#include "levellib/game/RunState.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

// The game-data document handed to OssarLevel_init (null until a text parsed).
Ref<XMLDoc>& gameDataDocument();
// The settings document (null until LoadPlayerDataXML).
Ref<XMLDoc>& settingsDocument();

struct GameDataStatics {
    bool settingsLoaded = false;
    bool freshSave = false;
    int32_t coinsCache = -1;
    int32_t diamondsCache = -1;
    int32_t audioLatency = 0;
    bool audioLatencyRead = false;
    int32_t calibration = 0;
    bool calibrationRead = false;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t lastWidth = -1;
    int32_t lastHeight = -1;
    int32_t lastViewMultiplier = -1;
    float scaleFactor = 1.0f;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
};

GameDataStatics& gameDataStatics();
// The start values of the static initialisation: no documents, every cache reset.
void ResetGameDataStatics();

extern const char16_t* const kDefaultSettingsText;

class GameData {
public:
    // A new text holding the built-in settings document.
    static String GetDefaultSaveText() { return kDefaultSettingsText; }
    static String GetDefaultMod();
    static bool GetEnableBossIntros();
    static int32_t GetPlayerMaxHealth();
    static int32_t GetKeybinding(int32_t a, int32_t b);
    static bool GetCharUnlocked(int32_t n);
    static bool GetZone2Unlocked(int32_t n);
    static bool GetZone3Unlocked(int32_t n);
    static bool GetDLCPlayed();
    static bool GetShownVudivireIntro();
    static bool GetShownSeizureWarning();
    static bool GetFullscreen();
    static bool GetEnableVsync();
    static bool GetUseChoral();
    static bool GetKirwenVocals();
    static bool GetLobbyMove();
    static bool GetTutorialComplete();
    static bool GetEnableCutscenes();
    static bool GetNpcFlag(std::u16string_view name);
    static int32_t GetAudioLatency();
    static int32_t GetAutocalibration();
    static int32_t GetViewMultiplier();
    static int32_t GetResolutionW();
    static int32_t GetNumPendingSpawnItems();
    static int32_t GetSkinNum(int32_t n);
    static int32_t GetNumDiamonds();
    static int32_t GetDefaultCharacter();

    static void SetEnableBossIntros(bool value);
    static void SetCharUnlocked(int32_t n, bool value);
    static void SetCleaned(std::u16string_view name, bool value);
    static void SetTutorialComplete();
    static void SetDLCPlayed();
    static void SetItemUnlocked(std::u16string_view name);
    static void SetVisited(std::u16string_view name, bool value);
    static void SetNumCoins(int32_t n);
    static void SetNumDiamonds(int32_t n);
    static void AddPendingSpawnItem(std::u16string_view name);

    // Members that answer their zero value and change nothing.
    static bool GetItemUnlocked(std::u16string_view) { return false; }
    static int32_t GetPendingSpawnItem() { return 0; }
    static void RemovePendingSpawnItem(std::u16string_view) {}
    static bool HasFoughtDeadRinger() { return false; }
    static bool HasFoughtBonewaltzer() { return false; }
    static int32_t GetZone1UnlockedCurrentCharacters() { return 0; }
    static String GetDiamondDealerItems() { return String(); }
    static int32_t GetVideoLatency() { return 0; }
    static void SetDefaultCharacter(int32_t) {}
    static void Save() {}
};

// Creates the settings document from the built-in text (nothing is ever loaded); false.
bool LoadPlayerDataXML(bool loadCloudSave);
void UpdateScreenSize(bool force);
// Whether a tile lies within the view of the last screen-size update.
bool IsTileWithinView(int32_t tileX, int32_t tileY, float cameraX, float cameraY);
// The file-based way of loading the game data; the library loads no file, so it always fails.
void LoadGameDataFile();
// Raises the runtime error with the message when fatal; otherwise only runs the placeholders.
void Shutdown(const String& message, bool fatal);
void ShutdownWithError(const String& message);

// modes/hard of the game data (the null node when missing).
XMLNode* GetHardModeNode();
bool GetHarderBosses(const RunState& run);
int32_t GetHardModeExtraEnemies(const RunState& run);
int32_t GetExtraEnemiesPerRoom(const RunState& run);
bool AddChestUnlockedForLevel(const RunState& run);
// The id of variant 1 of the enemy whose any variant has this id.
int32_t GetFirstVariantEnemyId(int32_t id);
// The same, or -1 when the game data lacks the id or its variant 1.
int32_t FindFirstVariantEnemyId(int32_t id);

}  // namespace ossar
