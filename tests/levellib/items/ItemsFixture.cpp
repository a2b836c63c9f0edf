#include "levellib/items/ItemsFixture.h"

#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/PoolCandidates.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

namespace {
void resetItemState() {
    ResetGameDataStatics();
    runState() = RunState();
    itemPools().Clear();
    itemImages().clear();
    PoolCandidates::Forget();
}
}  // namespace

void ItemsTest::SetUp() { resetItemState(); }

void ItemsTest::TearDown() { resetItemState(); }

void ItemsTest::useItems(std::u16string_view itemElements) {
    useGameData(u"<game><items>" + String(itemElements) + u"</items></game>");
}

void ItemsTest::useGameData(std::u16string_view text) {
    XMLError error;
    gameDataDocument() = ParseXML(text, &error, kXMLTidyText);
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

XMLNode& ItemsTest::item(std::u16string_view name) { return *Item::GetItemNode(name); }

}  // namespace ossar::test
