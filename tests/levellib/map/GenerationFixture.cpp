/*
 * Puts the library's global state into a known condition before a level-entry test and resets it
 * again afterwards. SetUp clears the statics, parses the small document below, prepares the item
 * data and installs a clock that the test controls. StartRun then enters a run through an ordinary
 * level request, and Picture turns the resulting map into text rows that can be compared.
 */
#include "GenerationFixture.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/map/FrontEndHooks.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

namespace {
// Only armor_leather, ring_might and food_1 carry chest, level and shop chances. Character 0 is
// the one character listed.
constexpr std::u16string_view kGameData =
    u"<game><items>"
    u"<weapon_dagger slot=\"weapon\" isWeapon=\"true\"/><shovel_basic slot=\"shovel\"/><bomb slot=\"bomb\"/>"
    u"<armor_leather slot=\"body\" isArmor=\"true\" chestChance=\"1\" levelChance=\"1\" shopChance=\"1\"/>"
    u"<ring_might slot=\"ring\" chestChance=\"1\" levelChance=\"1\" shopChance=\"1\"/>"
    u"<food_1 slot=\"food\" chestChance=\"1\" levelChance=\"1\" shopChance=\"1\"/>"
    u"<spell_fireball slot=\"spell\"/><spell_heal slot=\"spell\"/><armor_glass slot=\"body\"/>"
    u"<weapon_broadsword slot=\"weapon\" isWeapon=\"true\"/><weapon_cat slot=\"weapon\" isWeapon=\"true\"/>"
    u"</items><characters>"
    u"<character id=\"0\"><initial_equipment><item type=\"shovel_basic\"/><item type=\"weapon_dagger\"/>"
    u"<item type=\"bomb\"/></initial_equipment></character>"
    u"</characters></game>";

int32_t clockMs = 0;
int32_t testClock() { return clockMs; }

void resetAll() {
    GameInitGlobals();
    ResetGameDataStatics();
    ResetPopulationSteps();
    ResetFrontEndHooks();
    ResetZoneBuilders();
    ClearFamiliarLists();
    ResetPlayerCaches();
    playerStatics() = PlayerStatics();
    gameDataDocument() = nullptr;
}
}  // namespace

// The reset must come first, because it nulls the document and resets the hooks that are set
// further down. A parse failure ends SetUp before the item data is prepared.
void GenerationTest::SetUp() {
    resetAll();
    LoadPlayerDataXML(false);
    GameData::SetDLCPlayed();
    GameData::SetTutorialComplete();
    XMLError error;
    gameDataDocument() = ParseXML(kGameData, &error, kXMLTidyText);
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
    Item::InitItemData();
    clockMs = 5000;
    frontEndHooks().milliseconds = testClock;
}

void GenerationTest::TearDown() { resetAll(); }

void GenerationTest::SetClock(int32_t ms) { clockMs = ms; }

std::vector<std::string> GenerationTest::Picture() {
    std::vector<std::string> rows;
    for (const String& line : DumpMap()) rows.push_back(toUtf8(line));
    return rows;
}

// The flags are written after the reset, so the reset cannot overwrite what the caller asked for.
void GenerationTest::StartRun(const std::u16string& seedText, int32_t runFlags) {
    RunState& run = runState();
    run.runSeedText = seedText;
    ResetRunState(false, false);
    run.runFlags = runFlags;
    Level::NewLevel(-10, 1, 0, false, nullptr, false);
}

}  // namespace ossar::test
