/*
 * Clears the shared item, shop and document state around each test and builds the game data and
 * settings documents from XML text. SetUp starts from a fresh floor, then registers the players
 * and the population hooks and loads the enemy definitions with an empty item list. TearDown
 * releases the hooks and the players before it clears the item state and the floor. NextRow is a
 * lighter reset for tables of cases.
 */
#include "levellib/population/PopulationFixture.h"

#include <algorithm>

#include "levellib/game/GameData.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ShopItemChoice.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/population/PopulationHooks.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

namespace {
// Each kind the steps create, with one id per level it is asked for.
const char16_t* const kEnemies =
    u"<enemies>"
    u"<crate type=\"1\" id=\"90\"/><crate type=\"2\" id=\"91\"/>"
    u"<trapchest type=\"1\" id=\"61\"/><trapchest type=\"2\" id=\"62\"/><trapchest type=\"3\" id=\"63\"/>"
    u"<trapchest type=\"4\" id=\"64\"/><trapchest type=\"5\" id=\"65\"/>"
    u"<shopkeeper type=\"1\" id=\"70\"/><shopkeeper type=\"5\" id=\"75\"/>"
    u"<shopkeeper_ghost type=\"1\" id=\"80\"/><fakewall type=\"2\" id=\"81\"/><medic type=\"1\" id=\"82\"/>"
    u"</enemies>";

void resetItems() {
    ResetGameDataStatics();
    itemPools().Clear();
    ResetShopPicks();
    ResetItemLists();
    gameDataDocument().reset();
    settingsDocument().reset();
}
}  // namespace

void PopulationTest::SetUp() {
    LevelTest::SetUp();
    resetItems();
    // The registered pointer is to a member of this fixture, so TearDown sets it back to null
    // before the fixture is destroyed.
    SetPlayerQueries(&players_);
    InstallPopulationHooks();
    UseItems(u"");
}

void PopulationTest::TearDown() {
    ResetPlacementHooks();
    SetPlayerQueries(nullptr);
    resetItems();
    LevelTest::TearDown();
}

void PopulationTest::NextRow() {
    // Run values from an earlier row survive the reset, so a row sets each value it depends on.
    const RunState run = runState();
    LevelTest::TearDown();
    ResetItemLists();
    ResetShopPicks();
    runState() = run;
}

void PopulationTest::SetRun(const RunValues& values) {
    RunState& run = runState();
    run.currentZone = values.zone;
    run.currentLevel = values.level;
    run.currentDepth = values.depth;
    run.allZonesMode = values.allZones;
    run.runFlags = values.runFlags;
}

void PopulationTest::UseItems(const std::u16string& items) {
    XMLError error;
    gameDataDocument() = ParseXML(
        u"<data>" + std::u16string(kEnemies) + u"<items>" + items + u"</items></data>", &error, kXMLTidyText);
    // ASSERT_TRUE returns from this function alone; the calling test carries on.
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

void PopulationTest::UseSettings(const std::u16string& body) {
    XMLError error;
    settingsDocument() = ParseXML(u"<bonewaltzer>" + body + u"</bonewaltzer>", &error, kXMLTidyText);
    ASSERT_TRUE(settingsDocument()) << toUtf8(error.ToString());
}

// Keeps order and repeats: draws (0, 1), (2, 4), (0, 1) with (0, 1) in keep give (0, 1) twice.
Ranges Only(const DrawRecorder& draws, const Ranges& keep) {
    Ranges out;
    for (const auto& range : draws.ranges())
        if (std::find(keep.begin(), keep.end(), range) != keep.end()) out.push_back(range);
    return out;
}

}  // namespace ossar::test
