/*
 * Checks the settings and game data kept in static XML documents: defaults, attribute names and
 * texts, cached values, and questions answered from the enemy and mode definitions. Each fixture
 * test starts from a reset and a freshly loaded player document, then edits attributes directly or
 * goes through the GameData setters. View size and tile visibility are tested here too, since they
 * rest on the same statics. Several getters and setters keep a cache, so the order of edits and
 * calls matters.
 */
#include <gtest/gtest.h>

#include "levellib/game/GameData.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Util.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {
namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameDataStatics();
        LoadPlayerDataXML(true);
    }
    void TearDown() override { ResetGameDataStatics(); }

    static void useGameData(const char16_t* text) {
        XMLError error;
        gameDataDocument() = ParseXML(text, &error, kXMLTidyText);
        // A failed ASSERT leaves only this helper. The calling test goes on, with no usable
        // document.
        ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
    }
    static XMLNode* element(const char16_t* name) { return settingsDocument()->GetChild(name); }
};

TEST_F(GameDataTest, DefaultDocumentAndDefaults) {
    // Export writes the XML prolog and the cloudTimestamp attribute, while GetDefaultSaveText
    // further down gives the same elements without either.
    EXPECT_EQ(settingsDocument()->Export(3),
              u"<?xml?><bonewaltzer cloudTimestamp=\"0\"><player "
              u"v=\"2\"></player><game></game><npc></npc></bonewaltzer>");
    EXPECT_TRUE(gameDataStatics().settingsLoaded);
    // The document has no attributes for these settings yet, so each getter supplies its own
    // default: true for boss intros, 9 for health, -1 for an unbound key.
    EXPECT_TRUE(GameData::GetEnableBossIntros());
    EXPECT_EQ(GameData::GetPlayerMaxHealth(), 9);
    EXPECT_EQ(GameData::GetKeybinding(0, 3), -1);
    EXPECT_FALSE(GameData::GetTutorialComplete());
    EXPECT_FALSE(GameData::GetNpcFlag(u"merlin"));
    EXPECT_EQ(GameData::GetNumDiamonds(), 0);
    EXPECT_EQ(GameData::GetDefaultMod(), u"");
    EXPECT_EQ(GameData::GetAudioLatency(), 0);
    EXPECT_EQ(GameData::GetDefaultSaveText(),
              u"<bonewaltzer><player v=\"2\"></player><game></game><npc></npc></bonewaltzer>");
}

TEST_F(GameDataTest, NumberedAttributeNames) {
    // Index 0 reads the name without a number and index 3 the name with 3 added. The two names
    // differ in capitals and are both found, and "true" and "1" both read as true.
    element(u"game")->SetAttribute(u"Zone2Unlocked", u"true");
    element(u"game")->SetAttribute(u"zone2unlocked3", u"1");
    element(u"game")->SetAttribute(u"keybinding1_2", u"42");
    EXPECT_TRUE(GameData::GetZone2Unlocked(0));
    EXPECT_TRUE(GameData::GetZone2Unlocked(3));
    EXPECT_FALSE(GameData::GetZone2Unlocked(2));
    EXPECT_FALSE(GameData::GetZone3Unlocked(0));
    EXPECT_EQ(GameData::GetKeybinding(1, 2), 42);
}

TEST_F(GameDataTest, SettersWriteTheirTexts) {
    GameData::SetTutorialComplete();
    EXPECT_EQ(element(u"game")->GetAttribute(u"tutorialComplete"), u"true");
    EXPECT_TRUE(GameData::GetTutorialComplete());
    GameData::SetEnableBossIntros(false);
    // Setters do not share one text for a boolean: this one stores "0" for false, while SetVisited
    // stores "false". Saved documents depend on the exact text.
    EXPECT_EQ(element(u"game")->GetAttribute(u"enableBossIntros"), u"0");
    EXPECT_FALSE(GameData::GetEnableBossIntros());
    GameData::SetVisited(u"merlin", false);
    EXPECT_EQ(element(u"npc")->GetAttribute(u"merlin_visited"), u"false");
    GameData::SetItemUnlocked(u"ring_gold");
    EXPECT_EQ(element(u"player")->GetAttribute(u"ring_goldUnlocked"), u"true");
    GameData::SetCharUnlocked(4, true);
    EXPECT_TRUE(GameData::GetCharUnlocked(4));
    GameData::AddPendingSpawnItem(u"x");
    EXPECT_EQ(element(u"game")->GetAttribute(u"pendingSpawnItemV2_0"), u"x");
    EXPECT_EQ(GameData::GetNumPendingSpawnItems(), 1);
}

TEST_F(GameDataTest, CoinsAreWrittenOnlyWhenChanged) {
    // The value is compared with a cache and not with the document. As the cache starts at -1,
    // setting -1 looks like no change and nothing is written.
    GameData::SetNumCoins(-1);
    EXPECT_FALSE(element(u"player")->HasAttribute(u"numCoins")) << "the cache starts at -1";
    GameData::SetNumCoins(5);
    EXPECT_EQ(element(u"player")->GetAttribute(u"numCoins"), u"5");
    // Changing the document behind the cache shows that the next call with 5 is skipped: the 9
    // stays.
    element(u"player")->SetAttribute(u"numCoins", u"9");
    GameData::SetNumCoins(5);
    EXPECT_EQ(element(u"player")->GetAttribute(u"numCoins"), u"9");
    GameData::SetNumDiamonds(3);
    EXPECT_EQ(GameData::GetNumDiamonds(), 3);
}

TEST_F(GameDataTest, DefaultCharacterRangeAndCachedLatency) {
    // Characters 0 to 13 are accepted. 14 and -1 are out of range and become 0.
    const std::pair<const char16_t*, int32_t> table[] = {{u"14", 0}, {u"-1", 0}, {u"13", 13}, {u"0", 0}};
    for (auto [text, expected] : table) {
        element(u"game")->SetAttribute(u"defaultCharacterV2", text);
        EXPECT_EQ(GameData::GetDefaultCharacter(), expected) << toUtf8(text);
    }
    element(u"game")->SetAttribute(u"audioLatency", u"30");
    EXPECT_EQ(GameData::GetAudioLatency(), 30);
    element(u"game")->SetAttribute(u"audioLatency", u"50");
    EXPECT_EQ(GameData::GetAudioLatency(), 30) << "read once, then cached";
}

TEST_F(GameDataTest, ScreenSize) {
    // With a screen of 0 x 0 the scale falls back to 1 and the view stays empty.
    UpdateScreenSize(true);
    EXPECT_EQ(gameDataStatics().scaleFactor, 1.0f);
    EXPECT_EQ(gameDataStatics().viewWidth, 0);
    gameDataStatics().screenWidth = 1920;
    gameDataStatics().screenHeight = 1080;
    UpdateScreenSize(false);
    // 1920 / 4 = 480 and 1080 / 4 = 270. The viewMultiplier of 2 set below then doubles both sides
    // of the view.
    EXPECT_EQ(gameDataStatics().scaleFactor, 4.0f);
    EXPECT_EQ(gameDataStatics().viewWidth, 480);
    EXPECT_EQ(gameDataStatics().viewHeight, 270);
    element(u"game")->SetAttribute(u"viewMultiplier", u"2");
    UpdateScreenSize(false);
    EXPECT_EQ(gameDataStatics().viewWidth, 960);
    EXPECT_EQ(gameDataStatics().viewHeight, 540);
}

TEST_F(GameDataTest, HardModeQuestions) {
    RunState run;
    run.allZonesMode = true;
    run.minibossVariantB = true;
    run.runSeed = -1;
    run.runFlags = 0x2000;
    EXPECT_EQ(GetExtraEnemiesPerRoom(run), 2) << "without modes/hard";
    useGameData(
        u"<bonewaltzer><modes><hard extraEnemiesPerRoom=\"2\" harderBosses=\"true\"/></modes></bonewaltzer>");
    // The 2 extra enemies from the data are added to the 2 the run already had. This happens while
    // hardMode is still false, whereas GetHarderBosses needs both the attribute and hardMode.
    EXPECT_EQ(GetExtraEnemiesPerRoom(run), 4);
    EXPECT_EQ(GetHardModeExtraEnemies(run), 2);
    EXPECT_FALSE(GetHarderBosses(run)) << "hard mode is never set";
    run.hardMode = true;
    EXPECT_TRUE(GetHarderBosses(run));
    run.allZonesMode = false;
    for (int32_t level : {1, 2, 3, 4}) {
        run.currentLevel = level;
        EXPECT_FALSE(AddChestUnlockedForLevel(run));
    }
}

TEST_F(GameDataTest, FirstVariantEnemyId) {
    useGameData(
        u"<bonewaltzer><enemies><skeleton type=\"1\" id=\"5\"/><skeleton type=\"2\" id=\"7\"/>"
        u"<bat type=\"2\" id=\"9\"/></enemies></bonewaltzer>");
    // The id leads to an element name, and the result is the id of type 1 under that name: 7 is a
    // skeleton, whose type 1 has id 5. The bat has only type 2, so its lookup throws.
    EXPECT_EQ(GetFirstVariantEnemyId(7), 5);
    EXPECT_EQ(GetFirstVariantEnemyId(5), 5);
    EXPECT_THROW(GetFirstVariantEnemyId(9), GameError) << "no variant 1";
    EXPECT_THROW(GetFirstVariantEnemyId(11), GameError) << "no enemy with the id";
}

TEST_F(GameDataTest, LoadingTheGameDataFileFails) {
    EXPECT_THROW(LoadGameDataFile(), GameError);
    EXPECT_NO_THROW(Shutdown(u"bye", false));
}

// This test has no fixture, so it resets the statics itself before and after use.
TEST(View, TileWithinTheViewOfTheLastScreenSizeUpdate) {
    ResetGameDataStatics();
    gameDataStatics().screenWidth = 960;
    gameDataStatics().screenHeight = 540;
    UpdateScreenSize(true);  // scale 2: a 480 x 270 view
    // Half of 480 is ten tiles of 24, and one more tile is allowed, so 11 is in and 12 is out.
    // Half of 270 is about 5.6 tiles, so with the extra tile 6 is in and 7 is out.
    EXPECT_TRUE(IsTileWithinView(11, 0, 0.0f, 0.0f));
    EXPECT_FALSE(IsTileWithinView(12, 0, 0.0f, 0.0f));
    EXPECT_TRUE(IsTileWithinView(0, -6, 0.0f, 0.0f));
    EXPECT_FALSE(IsTileWithinView(0, -7, 0.0f, 0.0f));
    ResetGameDataStatics();
    EXPECT_TRUE(IsTileWithinView(1, 1, 0.0f, 0.0f)) << "a 0 x 0 view still covers one tile around the camera";
    EXPECT_FALSE(IsTileWithinView(2, 0, 0.0f, 0.0f));
}

}  // namespace
}  // namespace ossar
