/*
 * Sets up the process-wide inputs that the enemy-kind tests read: run values, parsed game data and
 * settings, item lists and the player queries. A test calls the setters after SetUp, and TearDown
 * drops the documents, item lists and queries before the base fixture's own teardown.
 */
#include "levellib/enemies/KindsFixture.h"

#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ItemLists.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

void KindsFixture::SetUp() {
    LevelTest::SetUp();
    ResetItemLists();
}

void KindsFixture::TearDown() {
    // The pointer set by UsePlayers leads into this fixture's players_, so it must go before the
    // fixture does.
    SetPlayerQueries(nullptr);
    ResetItemLists();
    gameDataDocument().reset();
    settingsDocument().reset();
    LevelTest::TearDown();
}

void KindsFixture::SetRun(const RunValues& values) {
    RunState& run = runState();
    run.upgradeEnemies = values.upgrade;
    run.runFlags = values.runFlags;
    run.currentZone = values.zone;
    run.currentLevel = values.level;
    run.currentDepth = values.depth;
}

void KindsFixture::UseEnemies(const std::u16string& body) {
    UseGameData(u"<enemies>" + body + u"</enemies>");
}

void KindsFixture::UseGameData(const std::u16string& body) {
    XMLError error;
    gameDataDocument() = ParseXML(u"<data>" + body + u"</data>", &error, kXMLTidyText);
    // A fatal assertion leaves just this helper; the calling test runs on.
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

void KindsFixture::UseSettings(const std::u16string& body) {
    XMLError error;
    settingsDocument() = ParseXML(body, &error, kXMLTidyText);
    ASSERT_TRUE(settingsDocument()) << toUtf8(error.ToString());
}

void KindsFixture::UsePlayers(std::vector<int32_t> characters) {
    players_.characters = std::move(characters);
    SetPlayerQueries(&players_);
}

}  // namespace ossar::test
