#include <gtest/gtest.h>

#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemNodeIndex.h"
#include "levellib/items/ItemsFixture.h"

namespace ossar::test {
namespace {

class ItemNodeIndexTest : public ItemsTest {
protected:
    static XMLNode* byPath(std::u16string_view name) {
        return gameDataDocument()->GetChildAtPath(u"items/" + String(name));
    }
};

// Every answer is the path look-up's, asked in any order and again, for found, missing and odd names.
TEST_F(ItemNodeIndexTest, AnswersAsThePathLookUp) {
    useItems(u"<a/><b slot=\"ring\"/><a data=\"2\"/><Mixed/><c><d/></c>");
    const char16_t* names[] = {u"a", u"b", u"Mixed", u"mixed", u"c", u"c/d", u"missing", u"", u"a/", u"b"};
    for (int round = 0; round < 2; ++round) {
        for (const char16_t* name : names)
            EXPECT_EQ(Item::GetItemNode(name), byPath(name)) << toUtf8(name) << " round " << round;
    }
    EXPECT_EQ(Item::GetItemNode(u"a")->GetAttribute(u"data", u"none"), u"none") << "the first of two";
    EXPECT_EQ(Item::GetItemNode(u"missing"), gameDataDocument()->NullNode());
}

TEST_F(ItemNodeIndexTest, ANewDocumentIsLookedUpAgain) {
    useItems(u"<a slot=\"ring\"/>");
    EXPECT_EQ(Item::GetSlotOfItem(u"a"), u"ring");
    std::vector<Ref<XMLDoc>> earlier;  // still alive, as item pools may hold them
    for (const char16_t* slot : {u"head", u"feet"}) {
        earlier.push_back(gameDataDocument());
        useItems(String(u"<a slot=\"") + slot + u"\"/>");
        EXPECT_EQ(Item::GetItemNode(u"a"), byPath(u"a"));
        EXPECT_EQ(Item::GetSlotOfItem(u"a"), slot);
    }
    gameDataDocument().reset();
    EXPECT_EQ(Item::GetItemNode(u"a"), DetachedNullNode()->GetChildAtPath(u"items/a"));
    useItems(u"<b/>");
    EXPECT_EQ(Item::GetItemNode(u"a"), gameDataDocument()->NullNode());
}

TEST_F(ItemNodeIndexTest, ForgetReadsAnEditedDocumentAgain) {
    useItems(u"<a/>");
    EXPECT_EQ(Item::GetItemNode(u"b"), gameDataDocument()->NullNode());
    gameDataDocument()->GetChild(u"items")->AddChild(u"b");
    itemNodeIndex().Forget();
    EXPECT_EQ(Item::GetItemNode(u"b"), byPath(u"b"));
    EXPECT_NE(Item::GetItemNode(u"b"), gameDataDocument()->NullNode());
}

}  // namespace
}  // namespace ossar::test
