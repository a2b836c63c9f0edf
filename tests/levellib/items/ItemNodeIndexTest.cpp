/*
 * Compares the fast item look-up with the slow one it stands in for. Item::GetItemNode() and
 * Item::GetItemRecord() must give what walking the game data document and reading each attribute
 * would give at that moment. The tests ask first, then change attributes, swap the whole document
 * or add an element, and ask again, so that a remembered answer gone stale shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemNodeIndex.h"
#include "levellib/items/ItemRecord.h"
#include "levellib/items/ItemsFixture.h"

namespace ossar::test {
namespace {

class ItemNodeIndexTest : public ItemsTest {
protected:
    // The reference answer, which goes to the current document by path on each call and keeps
    // nothing between calls.
    static XMLNode* byPath(std::u16string_view name) {
        return gameDataDocument()->GetChildAtPath(u"items/" + String(name));
    }

    // The record must give what reading each attribute of the element now gives.
    static void expectRecordReadsElement(std::u16string_view name, int step) {
        const ItemRecord& record = Item::GetItemRecord(name);
        const XMLNode& node = *Item::GetItemNode(name);
        // A display block loaded afresh from the element serves as the reference for the one the
        // record holds.
        ItemData display;
        display.Load(node);
        const auto context = toUtf8(name) + " step " + std::to_string(step);
        EXPECT_EQ(record.valid, node.IsValid()) << context;
        EXPECT_EQ(record.data, node.GetAttributeInt(u"data", 0)) << context;
        EXPECT_EQ(record.quantity, node.GetAttributeInt(u"quantity", 1)) << context;
        EXPECT_EQ(record.hideQuantity, node.GetAttributeBool(u"hideQuantity", false)) << context;
        EXPECT_EQ(record.diamondCost, node.GetAttributeInt(u"diamondCost", 0)) << context;
        EXPECT_EQ(record.diamondDealable, node.GetAttributeInt(u"diamondDealable", 1)) << context;
        EXPECT_EQ(record.coinCost, node.GetAttributeInt(u"coinCost", 0)) << context;
        EXPECT_EQ(record.quantityYOff, node.GetAttributeInt(u"quantityYOff", 0)) << context;
        // Coin, torch and slot are compared through Item's own readers rather than raw attributes,
        // so the record has to follow their interpretation of the text.
        EXPECT_EQ(record.isCoin, Item::ItemHasFlag(name, u"isCoin")) << context;
        EXPECT_EQ(record.isTorch, Item::ItemHasFlag(name, u"isTorch")) << context;
        EXPECT_EQ(record.slot, Item::GetSlot(node)) << context;
        EXPECT_EQ(std::tie(record.display->frames2, record.display->imageW, record.display->imageH,
                           record.display->bouncer, record.display->xOff, record.display->yOff),
                  std::tie(display.frames2, display.imageW, display.imageH, display.bouncer, display.xOff,
                           display.yOff))
            << context;
    }
};

// Every answer is the path look-up's, asked in any order and again, for found, missing and odd names.
TEST_F(ItemNodeIndexTest, AnswersAsThePathLookUp) {
    useItems(u"<a/><b slot=\"ring\"/><a data=\"2\"/><Mixed/><c><d/></c>");
    // Besides plain names the list has a path to a grandchild, a trailing slash and a name
    // differing only in case. The second round repeats the questions once the index has had the
    // chance to remember answers, misses included.
    const char16_t* names[] = {u"a", u"b", u"Mixed", u"mixed", u"c", u"c/d", u"missing", u"", u"a/", u"b"};
    for (int round = 0; round < 2; ++round) {
        for (const char16_t* name : names)
            EXPECT_EQ(Item::GetItemNode(name), byPath(name)) << toUtf8(name) << " round " << round;
    }
    // Two elements are called a and only the second has data, so reading the default proves that
    // the first was returned.
    EXPECT_EQ(Item::GetItemNode(u"a")->GetAttribute(u"data", u"none"), u"none") << "the first of two";
    // A miss yields the document's null node rather than a null pointer, which is why callers here
    // can read from the result without a check.
    EXPECT_EQ(Item::GetItemNode(u"missing"), gameDataDocument()->NullNode());
}

// One buffer rewritten between look-ups is asked about each name it holds in turn.
TEST_F(ItemNodeIndexTest, OneReusedBufferAnswersEachName) {
    useItems(u"<ring_a/><ring_b/>");
    String name = u"ring_a";
    // Only the last character changes, so address and length stay the same. An index that told
    // names apart by those would answer ring_a when asked for ring_b. The list also repeats a
    // name, asks for the missing ring_c and returns to the first.
    for (const char16_t last : {u'a', u'b', u'b', u'c', u'a'}) {
        name.back() = last;
        EXPECT_EQ(Item::GetItemNode(name), byPath(name)) << toUtf8(name);
    }
}

// Records answer as the element does now, through edits of its attributes after a first reading.
TEST_F(ItemNodeIndexTest, RecordsReadAsTheElementIsNow) {
    // Some values are awkward on purpose of comparison: 7x is not a plain number and 99999999999
    // does not fit 32 bits. No result is spelled out; the record only has to agree with the
    // attribute readers.
    useItems(
        u"<a/><b data=\"3\" quantity=\"-2\" hideQuantity=\"TRUE\" diamondCost=\"7x\" diamondDealable=\"0\" "
        u"coinCost=\"99999999999\" quantityYOff=\"4\" isCoin=\"1\" isTorch=\"yes\" slot=\"Ring\" "
        u"numFrames=\"3\" "
        u"imageW=\"30\" bouncer=\"false\" yOff=\"2\"/><c isTorch=\"True\" imageH=\"9\" slot=\"\"/>");
    struct Edit {
        const char16_t* item;
        const char16_t* attribute;
        const char16_t* value;  // null: removed
    };
    // The edits cover setting, changing and removing, names in other letter case such as IsCoin
    // and QUANTITY, an attribute no record field uses, and a write to the null node through the
    // name missing.
    const Edit edits[] = {
        {u"a", u"data", u"5"},       {u"a", u"IsCoin", u"true"}, {u"b", u"slot", nullptr},
        {u"b", u"isCoin", u"2"},     {u"c", u"imageW", u"-6"},   {u"c", u"bouncer", u"0"},
        {u"c", u"isTorch", nullptr}, {u"a", u"data", nullptr},   {u"b", u"QUANTITY", u"8"},
        {u"missing", u"data", u"1"}, {u"b", u"xOff", u"1"},      {u"a", u"unrelated", u"1"},
    };
    const char16_t* names[] = {u"a", u"b", u"c", u"missing", u""};
    int step = 0;
    // This first reading has to come before the edits, otherwise there would be no earlier record
    // to go stale.
    for (const char16_t* name : names) expectRecordReadsElement(name, step);
    for (const Edit& edit : edits) {
        XMLNode* node = Item::GetItemNode(edit.item);
        if (edit.value)
            node->SetAttribute(edit.attribute, edit.value);
        else
            node->RemoveAttribute(edit.attribute);
        ++step;
        // All names are read again after each edit, so a change to one element that disturbed
        // another's record would be caught too.
        for (const char16_t* name : names) expectRecordReadsElement(name, step);
    }
}

TEST_F(ItemNodeIndexTest, ANewDocumentIsLookedUpAgain) {
    useItems(u"<a slot=\"ring\"/>");
    EXPECT_EQ(Item::GetSlotOfItem(u"a"), u"ring");
    std::vector<Ref<XMLDoc>> earlier;  // still alive, as item pools may hold them
    for (const char16_t* slot : {u"head", u"feet"}) {
        // Holding the old document keeps its memory in use, so the new one must live at another
        // address.
        earlier.push_back(gameDataDocument());
        useItems(String(u"<a slot=\"") + slot + u"\"/>");
        EXPECT_EQ(Item::GetItemNode(u"a"), byPath(u"a"));
        EXPECT_EQ(Item::GetSlotOfItem(u"a"), slot);
    }
    gameDataDocument().reset();
    // Without a document the answer comes from the detached null node, so asking remains possible
    // between documents.
    EXPECT_EQ(Item::GetItemNode(u"a"), DetachedNullNode()->GetChildAtPath(u"items/a"));
    useItems(u"<b/>");
    EXPECT_EQ(Item::GetItemNode(u"a"), gameDataDocument()->NullNode());
}

// A document dropped and replaced (perhaps at the same address) is never taken for its successor.
TEST_F(ItemNodeIndexTest, AReplacedDocumentIsLookedUpAgain) {
    for (const char16_t* slot : {u"ring", u"head", u"feet", u"ring"}) {
        // Dropping the old document before loading the next lets its memory be reused. An index
        // that compared only addresses could then hand out an element of the destroyed document.
        gameDataDocument().reset();
        useItems(String(u"<a slot=\"") + slot + u"\"/>");
        EXPECT_EQ(Item::GetItemNode(u"a"), byPath(u"a")) << toUtf8(slot);
        EXPECT_EQ(Item::GetSlotOfItem(u"a"), slot);
    }
}

TEST_F(ItemNodeIndexTest, ForgetReadsAnEditedDocumentAgain) {
    useItems(u"<a/>");
    EXPECT_EQ(Item::GetItemNode(u"b"), gameDataDocument()->NullNode());
    gameDataDocument()->GetChild(u"items")->AddChild(u"b");
    // Attribute edits are seen without help, but here an element is added after b was already
    // looked up and missed. Forget() discards what the index knows, and the next question goes to
    // the document again.
    itemNodeIndex().Forget();
    EXPECT_EQ(Item::GetItemNode(u"b"), byPath(u"b"));
    // Rules out that both look-ups agree merely because both missed.
    EXPECT_NE(Item::GetItemNode(u"b"), gameDataDocument()->NullNode());
}

}  // namespace
}  // namespace ossar::test
