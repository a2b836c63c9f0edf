/*
 * Holds the settings and game-data documents and answers the game's questions from them. Getters
 * and setters reach the settings through one helper that looks up an element on each call, so they
 * follow whichever document is installed; LoadPlayerDataXML installs it. The hard-mode and enemy
 * questions combine the game-data document with the state of the run. UpdateScreenSize stores the
 * view size that the tile test uses later. Fatal errors leave by an exception.
 */
#include "levellib/game/GameData.h"

#include <algorithm>

#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Util.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {

const char16_t* const kDefaultSettingsText =
    u"<bonewaltzer><player v=\"2\"></player><game></game><npc></npc></bonewaltzer>";

namespace {
// Stands in a detached null node for a missing document, so callers can chain GetChild and
// attribute reads without checking for null.
XMLNode* orNullNode(const Ref<XMLDoc>& doc) {
    return doc ? static_cast<XMLNode*>(doc.get()) : DetachedNullNode();
}

XMLNode* settings(std::u16string_view element) { return orNullNode(settingsDocument())->GetChild(element); }
XMLNode* gameDataRoot() { return orNullNode(gameDataDocument()); }

// Builds attribute names with a number at the end: "skinNum" and 4 give "skinNum4".
String numbered(std::u16string_view name, int32_t n) { return String(name) + fromInt(n); }

// Reads the attribute once and then answers from the cache, so later changes to the document go
// unseen until the statics are reset. Without a document it answers 0 and leaves the read flag
// unset; otherwise that 0 would stick after the settings are loaded.
int32_t cachedSetting(int32_t& value, bool& read, std::u16string_view attribute) {
    if (!settingsDocument()) return 0;
    if (!read) {
        value = settings(u"game")->GetAttributeInt(attribute, 0);
        read = true;
    }
    return value;
}

// Writes to the document only when the number differs from the last one set. The caches start at
// -1, so a first call with 0 is still written, while a repeated 0 is skipped.
void setCached(int32_t& cache, int32_t n, std::u16string_view attribute) {
    if (n == cache) return;
    cache = n;
    settings(u"player")->SetAttributeInt(attribute, n);
}

// Text files load as the empty text, and saving does nothing.
String loadTextFile(std::u16string_view) { return String(); }
void saveTextFile(std::u16string_view, const String&) {}
}  // namespace

Ref<XMLDoc>& gameDataDocument() {
    static Ref<XMLDoc> doc;
    return doc;
}

Ref<XMLDoc>& settingsDocument() {
    static Ref<XMLDoc> doc;
    return doc;
}

GameDataStatics& gameDataStatics() {
    static GameDataStatics statics;
    return statics;
}

// Caches and documents are dropped together; a read flag left set would answer with a number from
// the old document.
void ResetGameDataStatics() {
    gameDataStatics() = GameDataStatics();
    settingsDocument().reset();
    gameDataDocument().reset();
}

String GameData::GetDefaultMod() { return settings(u"game")->GetAttribute(u"defaultMod"); }
bool GameData::GetEnableBossIntros() {
    return settings(u"game")->GetAttributeBool(u"enableBossIntros", true);
}
int32_t GameData::GetPlayerMaxHealth() { return settings(u"player")->GetAttributeInt(u"maxHealth", 9); }
// Both numbers go into the name: a = 1 and b = 2 read "keybinding1_2". A binding that isn't stored
// gives -1.
int32_t GameData::GetKeybinding(int32_t a, int32_t b) {
    return settings(u"game")->GetAttributeInt(numbered(u"keybinding", a) + u"_" + fromInt(b), -1);
}
bool GameData::GetCharUnlocked(int32_t n) {
    return settings(u"game")->GetAttributeBool(numbered(u"charUnlocked", n));
}
// Number 0 uses the plain name without a digit, and other numbers are appended: 0 reads
// "Zone2Unlocked", 3 reads "Zone2Unlocked3". GetZone3Unlocked follows the same rule.
bool GameData::GetZone2Unlocked(int32_t n) {
    return settings(u"game")->GetAttributeBool(n != 0 ? numbered(u"Zone2Unlocked", n)
                                                      : String(u"Zone2Unlocked"));
}
bool GameData::GetZone3Unlocked(int32_t n) {
    return settings(u"game")->GetAttributeBool(n != 0 ? numbered(u"Zone3Unlocked", n)
                                                      : String(u"Zone3Unlocked"));
}
bool GameData::GetDLCPlayed() { return settings(u"game")->GetAttributeBool(u"DLCPlayed"); }
bool GameData::GetShownVudivireIntro() { return settings(u"game")->GetAttributeBool(u"shownVudivireIntro"); }
bool GameData::GetShownSeizureWarning() {
    return settings(u"game")->GetAttributeBool(u"shownSeizureWarning");
}
bool GameData::GetFullscreen() { return settings(u"game")->GetAttributeBool(u"fullscreen"); }
bool GameData::GetEnableVsync() { return settings(u"game")->GetAttributeBool(u"enableVsync"); }
bool GameData::GetUseChoral() { return settings(u"game")->GetAttributeBool(u"useChoral"); }
bool GameData::GetKirwenVocals() { return settings(u"game")->GetAttributeBool(u"kirwenVocals"); }
bool GameData::GetLobbyMove() { return settings(u"game")->GetAttributeBool(u"lobbyMove"); }
bool GameData::GetTutorialComplete() { return settings(u"game")->GetAttributeBool(u"tutorialComplete"); }
bool GameData::GetEnableCutscenes() { return settings(u"game")->GetAttributeBool(u"enableCutscenes"); }
bool GameData::GetNpcFlag(std::u16string_view name) { return settings(u"npc")->GetAttributeBool(name); }
int32_t GameData::GetAudioLatency() {
    auto& s = gameDataStatics();
    return cachedSetting(s.audioLatency, s.audioLatencyRead, u"audioLatency");
}
int32_t GameData::GetAutocalibration() {
    auto& s = gameDataStatics();
    return cachedSetting(s.calibration, s.calibrationRead, u"autocalibration");
}
int32_t GameData::GetViewMultiplier() { return settings(u"game")->GetAttributeInt(u"viewMultiplier"); }
int32_t GameData::GetResolutionW() { return settings(u"game")->GetAttributeInt(u"resolutionW"); }
int32_t GameData::GetNumPendingSpawnItems() {
    return settings(u"game")->GetAttributeInt(u"numPendingSpawnItemsV2");
}
int32_t GameData::GetSkinNum(int32_t n) {
    return settings(u"game")->GetAttributeInt(numbered(u"skinNum", n));
}
int32_t GameData::GetNumDiamonds() { return settings(u"player")->GetAttributeInt(u"numDiamonds"); }
// Stored numbers outside 0 to 13 fall back to character 0, so both -1 and 14 give 0.
int32_t GameData::GetDefaultCharacter() {
    const int32_t character = settings(u"game")->GetAttributeInt(u"defaultCharacterV2");
    return character >= 0 && character <= 13 ? character : 0;
}

void GameData::SetEnableBossIntros(bool value) {
    settings(u"game")->SetAttributeBool(u"enableBossIntros", value);
}
void GameData::SetCharUnlocked(int32_t n, bool value) {
    settings(u"game")->SetAttributeBool(numbered(u"charUnlocked", n), value);
}
void GameData::SetCleaned(std::u16string_view name, bool value) {
    settings(u"player")->SetAttributeBool(String(name) + u"Cleaned", value);
}
void GameData::SetTutorialComplete() { settings(u"game")->SetAttribute(u"tutorialComplete", u"true"); }
void GameData::SetDLCPlayed() { settings(u"game")->SetAttribute(u"DLCPlayed", u"true"); }
void GameData::SetItemUnlocked(std::u16string_view name) {
    settings(u"player")->SetAttribute(String(name) + u"Unlocked", u"true");
}
void GameData::SetVisited(std::u16string_view name, bool value) {
    settings(u"npc")->SetAttribute(String(name) + u"_visited", value ? u"true" : u"false");
}
void GameData::SetNumCoins(int32_t n) { setCached(gameDataStatics().coinsCache, n, u"numCoins"); }
void GameData::SetNumDiamonds(int32_t n) { setCached(gameDataStatics().diamondsCache, n, u"numDiamonds"); }
// The old count is the index of the new entry, so indexes start at 0. With a count of 2 the name
// goes into "pendingSpawnItemV2_2" and the count becomes 3.
void GameData::AddPendingSpawnItem(std::u16string_view name) {
    const int32_t n = GetNumPendingSpawnItems();
    XMLNode* game = settings(u"game");
    game->SetAttribute(numbered(u"pendingSpawnItemV2_", n), String(name));
    game->SetAttributeInt(u"numPendingSpawnItemsV2", n + 1);
}

namespace {
Ref<XMLDoc> parseDefaultSettings(XMLError& error) {
    return ParseXML(kDefaultSettingsText, &error, kXMLTidyText);
}

void removeLegacyAttributes() {
    XMLNode* player = settings(u"player");
    player->RemoveAttribute(u"diamondDealerItems");
    for (int i = 0; i < 3; ++i) player->RemoveAttribute(u"diamondDealerSoldItem");
    XMLNode* game = settings(u"game");
    game->RemoveAttribute(u"numPendingSpawnItems");
    while (game->HasAttribute(u"pendingSpawnItem")) game->RemoveAttribute(u"pendingSpawnItem");
    // The value is read and passed on before its attribute is removed.
    if (game->HasAttribute(u"defaultCharacter")) {
        GameData::SetDefaultCharacter(game->GetAttributeInt(u"defaultCharacter"));
        game->RemoveAttribute(u"defaultCharacter");
    }
}
}  // namespace

// Settles on a text, parses it, and falls back to the built-in settings if that gives no document
// or one of another version. The cleanup of old attributes comes last, so it works on the document
// that was finally kept.
bool LoadPlayerDataXML(bool loadCloudSave) {
    XMLError error;
    GameDataStatics& statics = gameDataStatics();
    statics.freshSave = false;
    const String fileName = u"save_data.xml";  // the player id of the placeholder is empty
    String text = loadTextFile(fileName);
    if (text.empty()) text = loadTextFile(u"save_data.xml");
    if (text.empty()) text = kDefaultSettingsText;
    if (loadCloudSave) text = String();  // the cloud save placeholder answers the empty text
    Ref<XMLDoc> doc = ParseXML(text, &error, kXMLTidyText);
    if (!doc) {
        saveTextFile(u"data/invalid_save_data.xml", text);
        // Clears the first parse's error, so the check further down doesn't report a failure the
        // fallback has already handled.
        error = XMLError();
        doc = parseDefaultSettings(error);
        GameAssert(doc != nullptr);
    }
    // Installed before the version check because settings() reads through settingsDocument(), not
    // through the local variable.
    settingsDocument() = doc;
    if (loadCloudSave) doc->SetAttributeInt(u"cloudTimestamp", 0);
    // A missing version counts as "0" and so leads to replacement. The built-in text carries
    // version "2" and passes.
    const String version = settings(u"player")->GetAttribute(u"v", u"0");
    if (version != u"2") {
        saveTextFile(u"data/save_data_OLD" + version + u".xml", doc->Export(1));
        settingsDocument() = parseDefaultSettings(error);
    }
    if (!settingsDocument() && error.error)
        ShutdownWithError(u"GAMEDATA XML PARSE ERROR: " + error.ToString());
    statics.settingsLoaded = true;
    removeLegacyAttributes();
    return statics.freshSave;
}

// Picks a whole-number scale and derives the view size from it. A 1920 by 1080 screen gives
// min(1080 / 270, 1920 / 480) = 4 and a view of 480 by 270; 1366 by 768 gives 2 and a view of 683
// by 384.
void UpdateScreenSize(bool force) {
    GameDataStatics& s = gameDataStatics();
    // The multiplier is compared only once settings are loaded. The remembered value starts at -1,
    // so the first call after loading with a multiplier of 0 counts as a change and recomputes the
    // view.
    const bool changed = s.settingsLoaded && GameData::GetViewMultiplier() != s.lastViewMultiplier;
    if (changed) s.lastViewMultiplier = GameData::GetViewMultiplier();
    if (!changed && !force && s.screenWidth == s.lastWidth && s.screenHeight == s.lastHeight) return;
    int32_t scale = std::min(s.screenHeight / 270, s.screenWidth / 480);
    // A nonzero multiplier from the settings replaces the computed scale; 0 keeps the computed
    // one.
    if (s.settingsLoaded && GameData::GetViewMultiplier() != 0) scale = GameData::GetViewMultiplier();
    s.scaleFactor = scale < 1 ? 1.0f : static_cast<float>(scale);
    s.lastWidth = s.screenWidth;
    s.lastHeight = s.screenHeight;
    // A screen smaller than 480 by 270 in either direction computes scale 0. The view then equals
    // the screen, which also avoids dividing by zero.
    s.viewWidth = scale < 1 ? s.screenWidth : s.screenWidth / scale;
    s.viewHeight = scale < 1 ? s.screenHeight : s.screenHeight / scale;
}

void LoadGameDataFile() {
    XMLError error;
    const String text = loadTextFile(u"bonewaltzer.xml");
    Ref<XMLDoc> doc = ParseXML(text, &error, kXMLTidyText);
    // Throws only when the parser reports an error, and the old document then stays in place. A
    // null result without an error is stored as it is.
    if (!doc && error.error) ShutdownWithError(u"BONEWALTZER INIT XML PARSE ERROR: " + error.ToString());
    gameDataDocument() = doc;
}

// Save is called before the throw, so it runs in the fatal case too.
void Shutdown(const String& message, bool fatal) {
    GameData::Save();
    if (fatal) throw GameError(message);
}

// Doesn't return to its caller: the fatal flag makes Shutdown throw a GameError with this message.
void ShutdownWithError(const String& message) { Shutdown(message, true); }

XMLNode* GetHardModeNode() { return gameDataRoot()->GetChild(u"modes")->GetChild(u"hard"); }

// Needs hardMode itself; the run flag that hardExtras also accepts has no effect here.
bool GetHarderBosses(const RunState& run) {
    return run.hardMode && GetHardModeNode()->GetAttributeBool(u"harderBosses", false);
}

namespace {
bool hardExtras(const RunState& run) { return run.hardMode || (run.runFlags & 0x2000) != 0; }
}  // namespace

int32_t GetHardModeExtraEnemies(const RunState& run) {
    return hardExtras(run) ? GetHardModeNode()->GetAttributeInt(u"extraEnemiesPerRoom", 0) : 0;
}

// The sources add up: all-zones mode gives 1, variant B with a run seed of -1 gives 1, and the
// hard-mode attribute comes on top. With both conditions met and an attribute of 2 the result is
// 4.
int32_t GetExtraEnemiesPerRoom(const RunState& run) {
    int32_t extra = 0;
    if (run.allZonesMode) ++extra;
    if (run.minibossVariantB && run.runSeed == -1) ++extra;
    return extra + GetHardModeExtraEnemies(run);
}

// All-zones mode and levels other than 1 to 3 answer false without asking for an item.
bool AddChestUnlockedForLevel(const RunState& run) {
    if (run.allZonesMode) return false;
    switch (run.currentLevel) {
        case 1:
            return GameData::GetItemUnlocked(u"addchest_red");
        case 2:
            return GameData::GetItemUnlocked(u"addchest_white");
        case 3:
            return GameData::GetItemUnlocked(u"addchest_black");
        default:
            return false;
    }
}

// Goes from id to enemy name, then from that name to its type 1 entry. If id 5 is type 3 of an
// enemy whose type 1 has id 3, the answer is 3. When several entries fit, the last one counts in
// both steps, but a type 1 entry without an id ends the search with -1.
int32_t FindFirstVariantEnemyId(int32_t id) {
    XMLNode* enemies = gameDataRoot()->GetChildAtPath(u"enemies");
    const auto withId = enemies->GetChildrenMatching(u"", u"id=" + fromInt(id));
    const String name = withId->empty() ? String() : withId->back()->GetName();
    if (name.empty()) return -1;
    int32_t result = -1;
    const auto variants = enemies->GetChildrenMatching(name, u"type=1");
    for (XMLNode* variant : *variants) {
        if (!variant->HasAttribute(u"id")) return -1;
        result = variant->GetAttributeInt(u"id", -1);
    }
    return result;
}

// For ids known to have a variant 1, since a result of -1 fails the assertion. Where the entry may
// be missing, FindFirstVariantEnemyId reports that as -1.
int32_t GetFirstVariantEnemyId(int32_t id) {
    const int32_t result = FindFirstVariantEnemyId(id);
    GameAssert(result != -1);
    return result;
}

// Passes the stored view size to the overload that takes one. That size is 0 by 0 until
// UpdateScreenSize has run.
bool IsTileWithinView(int32_t tileX, int32_t tileY, float cameraX, float cameraY) {
    const GameDataStatics& statics = gameDataStatics();
    return IsTileWithinView(tileX, tileY, cameraX, cameraY, statics.viewWidth, statics.viewHeight);
}

}  // namespace ossar
