/*
 * Checks how item attributes are read from the XML game data and how the tables built from them
 * are filled. Each test loads a small item text and then queries it by item name, through the
 * static readers, through ItemData or through the flag search. An unknown name yields an invalid
 * node that can still be read, so every reader falls back to its default. Flags are not judged
 * alike everywhere, and the tests pin down which spellings each reader accepts.
 */
#include <gtest/gtest.h>

#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemData.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemsFixture.h"

namespace ossar::test {
namespace {

using ItemAttributesTest = ItemsTest;

// ItemHasFlag accepts the word true in any letter case and also numbers such as 1 and 01.
// IsAttributeTrue accepts the word only. Both reject yes and a missing attribute.
TEST_F(ItemAttributesTest, TheTwoFlagRulesDifferForOne) {
    useItems(
        u"<a f=\"1\"/><b f=\"true\"/><c f=\"TRUE\"/><d f=\"True\"/><e f=\"yes\"/><g f=\"01\"/><h/>"
        u"<k ISCOIN=\"true\"/>");
    struct Case {
        const char16_t* name;
        bool boolean;
        bool strict;
    };
    const Case cases[] = {{u"a", true, false},  {u"b", true, true},        {u"c", true, true},
                          {u"d", true, true},   {u"e", false, false},      {u"g", true, false},
                          {u"h", false, false}, {u"nothing", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Item::ItemHasFlag(c.name, u"f"), c.boolean) << toUtf8(c.name);
        // The node is dereferenced even for the unknown name, which relies on GetItemNode
        // returning an invalid node and not null.
        EXPECT_EQ(Item::IsAttributeTrue(*Item::GetItemNode(c.name), u"f"), c.strict) << toUtf8(c.name);
    }
    EXPECT_TRUE(Item::ItemHasFlag(u"k", u"isCoin")) << "attribute names ignore letter case";
    EXPECT_TRUE(Item::IsAttributeTrue(item(u"k"), u"iscoin"));
}

// Missing attributes and missing items give the same defaults, and the display name falls back to
// the item name itself.
TEST_F(ItemAttributesTest, ReadersAndTheirDefaults) {
    useItems(
        u"<weapon_dagger slot=\"weapon\" data=\"3\" coinCost=\"15\" displayName=\"Dagger\"/>"
        u"<bare/><odd data=\"x12\" coinCost=\" -4z\"/>");
    EXPECT_EQ(Item::GetSlotOfItem(u"weapon_dagger"), u"weapon");
    EXPECT_EQ(Item::GetDataOfItem(u"weapon_dagger"), 3);
    EXPECT_EQ(Item::GetCoinCost(u"weapon_dagger"), 15);
    EXPECT_EQ(Item::GetDisplayName(u"weapon_dagger"), u"Dagger");
    for (const char16_t* name : {u"bare", u"missing"}) {
        EXPECT_EQ(Item::GetSlotOfItem(name), u"no_item");
        EXPECT_EQ(Item::GetDataOfItem(name), 0);
        EXPECT_EQ(Item::GetCoinCost(name), 0);
        EXPECT_EQ(Item::GetDisplayName(name), name);
    }
    EXPECT_FALSE(Item::GetItemNode(u"missing")->IsValid());
    EXPECT_FALSE(Item::GetItemNode(u"Weapon_Dagger")->IsValid()) << "item names are case-sensitive";
    // Number parsing skips leading spaces and stops at the first character that does not fit: "
    // -4z" gives -4, while "x12" has no leading digits and gives 0.
    EXPECT_EQ(Item::GetDataOfItem(u"odd"), 0);
    EXPECT_EQ(Item::GetCoinCost(u"odd"), -4);
}

// Nothing is loaded here, so every lookup has to cope with absent data. The mystery image is added
// regardless of the items.
TEST_F(ItemAttributesTest, LookupsWithoutGameData) {
    EXPECT_FALSE(Item::GetItemNode(u"weapon_dagger")->IsValid());
    EXPECT_EQ(Item::GetSlotOfItem(u"weapon_dagger"), u"no_item");
    EXPECT_TRUE(GetItemsWithFlag(u"isShovel")->empty());
    Item::InitItemData();
    EXPECT_EQ(itemImages(), std::set<String>{u"mystery"});
}

TEST_F(ItemAttributesTest, RealItems) {
    // These two names stand for the absence of a proper item: no_item marks empty contents, and
    // resource_hoard_gold is what a choice returns when its pool has nothing left.
    EXPECT_FALSE(Item::IsRealItem(u"no_item"));
    EXPECT_FALSE(Item::IsRealItem(u"resource_hoard_gold"));
    EXPECT_TRUE(Item::IsRealItem(u"resource_coin7"));
    EXPECT_TRUE(Item::IsRealItem(u""));
}

// frames2 is twice numFrames, so 3 becomes 6 and the default is 2. Without explicit offsets the
// image is centred in 24 units, rounding toward zero: width 30 gives (24 - 30) / 2 = -3 and width
// 27 gives -1. The vertical offset is centred only for a bouncer, so height 20 gives 2 for bobbing
// but 0 for still.
TEST_F(ItemAttributesTest, ItemDataLoadDefaults) {
    useItems(
        u"<plain/><wide imageW=\"30\"/><odd imageW=\"27\" imageH=\"25\"/><still bouncer=\"0\" imageH=\"20\"/>"
        u"<bobbing imageH=\"20\"/><set numFrames=\"3\" xOff=\"5\" yOff=\"-7\" bouncer=\"TRUE\"/>"
        u"<strict bouncer=\"yes\" imageH=\"20\"/><one bouncer=\"1\"/>");
    struct Case {
        const char16_t* name;
        int32_t frames2, imageW, imageH;
        bool bouncer;
        int32_t xOff, yOff;
    };
    const Case cases[] = {
        {u"plain", 2, 24, 24, true, 0, 0},   {u"wide", 2, 30, 24, true, -3, 0},
        {u"odd", 2, 27, 25, true, -1, 0},    {u"still", 2, 24, 20, false, 0, 0},
        {u"bobbing", 2, 24, 20, true, 0, 2}, {u"set", 6, 24, 24, true, 5, -7},
        {u"strict", 2, 24, 20, false, 0, 0}, {u"one", 2, 24, 24, true, 0, 0},
        {u"missing", 2, 24, 24, true, 0, 0},
    };
    for (const Case& c : cases) {
        ItemData data;
        data.Load(item(c.name));
        EXPECT_EQ(data.frames2, c.frames2) << toUtf8(c.name);
        EXPECT_EQ(data.imageW, c.imageW) << toUtf8(c.name);
        EXPECT_EQ(data.imageH, c.imageH) << toUtf8(c.name);
        EXPECT_EQ(data.bouncer, c.bouncer) << toUtf8(c.name);
        EXPECT_EQ(data.xOff, c.xOff) << toUtf8(c.name);
        EXPECT_EQ(data.yOff, c.yOff) << toUtf8(c.name);
    }
}

// The offsets need a difference wider than 32 bits: 24 + 2147483648 = 2147483672, and half of that
// is 1073741836. The doubled frame count does wrap: 4294967294 becomes -2.
TEST_F(ItemAttributesTest, ItemDataExtremeSizesStayDefined) {
    useItems(u"<huge imageW=\"-2147483648\" imageH=\"2147483647\" numFrames=\"2147483647\"/>");
    ItemData data;
    data.Load(item(u"huge"));
    EXPECT_EQ(data.xOff, 1073741836);
    EXPECT_EQ(data.yOff, -1073741811);
    EXPECT_EQ(data.frames2, -2);
}

TEST_F(ItemAttributesTest, InitItemDataFillsTheImageTable) {
    // Covers text between the items, a repeated name and a second items element. Only element
    // names from the first items element reach the table, each once.
    useGameData(u"<game><modes/><items>text<a/><b/><a/></items><items><c/></items></game>");
    // An entry is put in beforehand to show that InitItemData also empties the pools.
    itemPools().AllLevels(0).push_back(Item::GetItemNode(u"a"));
    Item::InitItemData();
    EXPECT_EQ(itemImages(), (std::set<String>{u"a", u"b", u"mystery"}));
    EXPECT_TRUE(itemPools().AllLevels(0).empty());
}

// This search is stricter than both flag readers: only the exact spelling True matches, so 1 and
// TRUE are left out. The result keeps document order.
TEST_F(ItemAttributesTest, ItemsWithFlag) {
    useItems(
        u"<shovel_basic isShovel=\"True\"/><pickaxe isShovel=\"True\" slot=\"shovel\"/>"
        u"<shovel_one isShovel=\"1\"/><shovel_caps isShovel=\"TRUE\"/><other/>");
    std::vector<String> names;
    const auto found = GetItemsWithFlag(u"isShovel");
    for (XMLNode* node : *found) names.push_back(node->GetName());
    EXPECT_EQ(names, (std::vector<String>{u"shovel_basic", u"pickaxe"}));
}

}  // namespace
}  // namespace ossar::test
