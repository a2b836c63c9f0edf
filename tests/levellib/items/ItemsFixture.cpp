#include "levellib/items/ItemsFixture.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/PoolCandidates.h"
#include "levellib/items/ShopItemChoice.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

namespace {
void resetItemState() {
    ResetGameDataStatics();
    runState() = RunState();
    itemPools().Clear();
    itemImages().clear();
    PoolCandidates::Forget();
    ResetShopPicks();
    chestColours() = ChestColourMemory();
    // The players belong to the fixture object, so the pointer must not stay behind when the test
    // ends.
    SetPlayerQueries(nullptr);
    ResetItemLists();
    ResetLevelLists();
}
}  // namespace

bool FakePlayers::AnyPlayerHasItem(std::u16string_view name) const {
    for (int32_t p = 0; p < PlayerCount(); ++p) {
        if (PlayerHasItem(p, name)) return true;
    }
    return false;
}

bool FakePlayers::PlayerHasItem(int32_t player, std::u16string_view name) const {
    return players[player].items.count(String(name)) != 0;
}

void ItemsTest::SetUp() {
    // Comes first, since the reset also removes the player queries.
    resetItemState();
    SetPlayerQueries(&players);
}

void ItemsTest::TearDown() { resetItemState(); }

void ItemsTest::useItems(std::u16string_view itemElements) {
    useGameData(u"<game><items>" + String(itemElements) + u"</items></game>");
}

void ItemsTest::useGameData(std::u16string_view text) {
    XMLError error;
    gameDataDocument() = ParseXML(text, &error, kXMLTidyText);
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

XMLNode& ItemsTest::item(std::u16string_view name) { return *Item::GetItemNode(name); }

}  // namespace ossar::test
