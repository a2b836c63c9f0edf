// The shared fixture holds what the floors ask for, under the ids the factories expect.
#include <gtest/gtest.h>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/support/GameDataFixture.h"
#include "levellib/xml/XMLDoc.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {
namespace {

// Parses the fixture text into the shared game data document once the base class is set up, and
// drops it before the base class is torn down, so no test leaves its document behind for the next
// one.
class GameDataFixtureTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        XMLError error;
        gameDataDocument() = ParseXML(widen(GameDataFixtureText()), &error, kXMLTidyText);
        ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
    }
    void TearDown() override {
        gameDataDocument().reset();
        LevelTest::TearDown();
    }
};

// Comparing typeId, not just checking that an enemy came back, catches an id that ends up with
// another id's definition.
TEST_F(GameDataFixtureTest, EveryFactoryIdFindsItsOwnDefinition) {
    // Both ends of a range are included, and ids in the gaps, such as 306 and 703, are not asked
    // for. x runs on across ranges: ids 0 to 16 take x 0 to 16, so id 100 is made at x 17.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 16},    {100, 118}, {200, 219}, {300, 305},
                                                  {307, 327}, {400, 415}, {504, 504}, {600, 605},
                                                  {700, 702}, {704, 706}, {710, 733}, {800, 809}};
    int32_t x = 0;
    for (const auto& [first, last] : ranges)
        for (int32_t id = first; id <= last; ++id) {
            Ref<Enemy> enemy = MakeEnemyByType(x++, 0, id);
            ASSERT_TRUE(enemy);
            EXPECT_EQ(enemy->typeId, id) << "id " << id << " made " << toUtf8(enemy->name);
        }
}

TEST_F(GameDataFixtureTest, NamedItemsAndCharactersExist) {
    for (const char16_t* name :
         {u"weapon_dagger", u"food_1", u"food_cookies", u"bomb", u"bomb_3", u"resource_coin1",
          u"resource_coin10", u"resource_hoard_gold", u"armor_heavyplate", u"armor_platemail_dorian",
          u"ring_might", u"shovel_basic"})
        EXPECT_TRUE(Item::GetItemNode(name)->IsValid()) << toUtf8(name);
    // Covers ids 0 to 13, matched by the texts id=0 to id=13. Only the presence of
    // initial_equipment is checked, not what it lists.
    for (int32_t character = 0; character < 14; ++character) {
        XMLNode* node = gameDataDocument()->GetChildAtPathMatching(u"characters/character",
                                                                   u"id=" + widen(std::to_string(character)));
        EXPECT_TRUE(node->GetChild(u"initial_equipment")->IsValid()) << character;
    }
}

}  // namespace
}  // namespace ossar::test
