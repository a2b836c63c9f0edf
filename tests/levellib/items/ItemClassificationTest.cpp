/*
 * Checks how an item's name, slot and flags decide whether a run may contain it and which category
 * it falls in. The fixture loads one small item list, and allowed() writes the run's flags and two
 * modes before it asks Item::IsItemNameAllowed(), so an answer depends on that shared run state as
 * well as on the item. The rule table drives this path row by row. The group and category tests
 * leave the run alone and query the classifiers directly.
 */
#include <gtest/gtest.h>

#include "levellib/items/Item.h"
#include "levellib/items/ItemsFixture.h"

namespace ossar::test {
namespace {

class ItemClassificationTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // The spelling of the flags matters to the expectations below. food_1 has isFood True and
        // counts as food, while food_2 has 1 and does not, so making the spellings uniform would
        // change several results.
        useItems(
            u"<weapon_dagger slot=\"weapon\" isDagger=\"True\"/>"
            u"<weapon_titanium_dagger slot=\"weapon\" isDagger=\"True\" isTitanium=\"True\"/>"
            u"<weapon_broadsword slot=\"weapon\"/>"
            u"<weapon_cat slot=\"weapon\" isCat=\"True\"/>"
            u"<spell_fireball slot=\"spell\"/>"
            u"<armor_leather slot=\"body\"/><feet_boots_speed slot=\"feet\"/>"
            u"<familiar_dove/><pet isFamiliar=\"true\"/>"
            u"<shovel_basic slot=\"shovel\" isShovel=\"1\"/><shovel_titanium slot=\"shovel\" "
            u"isShovel=\"true\"/>"
            u"<food_1 isFood=\"True\"/><food_2 isFood=\"1\"/>"
            u"<ring_gold slot=\"ring\"/><ring_phasing slot=\"ring\"/><ring_mana slot=\"ring\"/>"
            u"<head_helm slot=\"head\"/><head_scroll slot=\"head\" isScroll=\"1\"/>"
            u"<scroll_riches isScroll=\"true\"/><bomb/><holster/><torch_1 slot=\"torch\"/>"
            u"<misc_coupon/><charm_nazar/><heart_transplant/><weapon_glass_sword slot=\"weapon\"/>");
    }

    // Assigns all three settings on each call, with both modes off by default, so no row inherits
    // what an earlier one left. The second ring_phasing row relies on this: it expects the ring to
    // be allowed straight after a row that turned phasing on.
    bool allowed(std::u16string_view name, int32_t runFlags, bool mode57 = false, bool phasing = false) {
        run().runFlags = runFlags;
        run().levelCode57Mode = mode57;
        run().phasingRunFlag = phasing;
        return Item::IsItemNameAllowed(name);
    }
};

TEST_F(ItemClassificationTest, NothingSetAllowsEverything) {
    // Any element would do to reach the common parent; through bomb the loop visits each item
    // loaded in SetUp().
    const auto elements = item(u"bomb").GetParent()->GetChildElements();
    for (XMLNode* element : *elements)
        EXPECT_TRUE(Item::IsItemAllowed(*element)) << toUtf8(element->GetName());
    // A name without an element is allowed too, so absence from the list is no bar in itself.
    EXPECT_TRUE(allowed(u"missing_item", 0));
}

// Rows with combined settings pin how the rules meet. 0x0800 lets weapon_dagger through, yet
// 0x0802 refuses it because the bar in 0x02 still applies. weapon_titanium_dagger is refused under
// 0x2000 but allowed under 0x2800, so there 0x0800 lifts the bar. In the same way mode57 alone
// refuses weapon_dagger, and together with 0x0800 it does not.
TEST_F(ItemClassificationTest, RuleTable) {
    struct Case {
        const char16_t* name;
        int32_t runFlags;
        bool mode57;
        bool phasing;
        bool allowed;
    };
    // 0xD6 is 0x80 + 0x40 + 0x10 + 0x04 + 0x02. The first dagger rows sample 0x02 and 0x80 from
    // inside that mask and four bits from outside it.
    const Case cases[] = {
        // Weapons barred by any of 0xD6.
        {u"weapon_dagger", 0x02, false, false, false},
        {u"weapon_dagger", 0x80, false, false, false},
        {u"weapon_dagger", 0x01, false, false, true},
        {u"weapon_dagger", 0x400, false, false, true},
        {u"weapon_dagger", 0x8000, false, false, true},
        {u"weapon_dagger", 0x10000, false, false, true},
        // Protection, health, pain and named items.
        {u"armor_leather", 0x04, false, false, false},
        {u"food_1", 0x04, false, false, false},
        {u"food_2", 0x04, false, false, true},  // strict rule: 1 is not food
        {u"holster", 0x04, false, false, false},
        {u"pet", 0x02, false, false, false},
        {u"familiar_dove", 0x02, false, false, true},  // no isFamiliar flag
        {u"ring_gold", 0x80, false, false, false},
        {u"misc_coupon", 0x80, false, false, false},
        {u"shovel_titanium", 0x40, false, false, false},
        {u"shovel_basic", 0x40, false, false, true},  // isShovel 1 is false by the strict rule
        {u"familiar_dove", 0x40, false, false, false},
        {u"shovel_basic", 0x10, false, false, false},  // slot shovel
        {u"bomb", 0x10, false, false, false},
        {u"heart_transplant", 0x200, false, false, false},
        {u"charm_nazar", 0x100, false, false, false},
        {u"armor_leather", 0x08, false, false, false},
        {u"feet_boots_speed", 0x08, false, false, false},
        {u"head_helm", 0x08, false, false, true},
        {u"scroll_riches", 0x20, false, false, false},
        // Weapon kinds only.
        {u"weapon_dagger", 0x0800, false, false, true},
        {u"weapon_broadsword", 0x0800, false, false, false},
        {u"spell_fireball", 0x0800, false, false, false},
        {u"ring_mana", 0x0800, false, false, false},
        {u"head_helm", 0x0800, false, false, true},
        {u"weapon_dagger", 0x0802, false, false, false},
        {u"weapon_titanium_dagger", 0x2800, false, false, true},
        {u"weapon_titanium_dagger", 0x2000, false, false, false},
        {u"weapon_dagger", 0x0800, true, false, true},
        {u"weapon_dagger", 0, true, false, false},
        {u"weapon_cat", 0, true, false, true},
        // Familiars by name or flag.
        {u"familiar_dove", 0x4000, false, false, false},
        {u"pet", 0x4000, false, false, false},
        {u"familiar_dove", 0x1000, false, false, false},
        {u"pet", 0x1000, false, false, true},
        {u"weapon_glass_sword", 0x2000, false, false, false},
        {u"weapon_broadsword", 0x2000, false, false, true},
        // Run modes.
        {u"ring_phasing", 0, false, true, false},
        {u"ring_phasing", 0, false, false, true},
        {u"ring_gold", 0, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allowed(c.name, c.runFlags, c.mode57, c.phasing), c.allowed)
            << toUtf8(c.name) << " flags " << std::hex << c.runFlags << " mode57 " << c.mode57;
    }
}

TEST_F(ItemClassificationTest, NameGroups) {
    EXPECT_TRUE(Item::IsProtectionItem(item(u"armor_leather")));
    EXPECT_TRUE(Item::IsHealthItem(item(u"food_1")));
    EXPECT_FALSE(Item::IsHealthItem(item(u"food_2")));
    EXPECT_TRUE(Item::IsGoldItem(item(u"ring_gold")));
    EXPECT_TRUE(Item::IsCharismaItem(item(u"misc_coupon")));
    // Membership of one group does not bring another with it: ring_gold is gold but not pain.
    EXPECT_FALSE(Item::IsPainItem(item(u"ring_gold")));
}

TEST_F(ItemClassificationTest, Categories) {
    struct Case {
        const char16_t* name;
        int32_t category;
    };
    // The slot alone does not settle the category: head_scroll and head_helm share a slot but fall
    // in 3 and 1. A name without an element gets 1.
    const Case cases[] = {{u"weapon_dagger", 2},  {u"armor_leather", 2}, {u"feet_boots_speed", 2},
                          {u"spell_fireball", 3}, {u"ring_gold", 3},     {u"head_scroll", 3},
                          {u"scroll_riches", 3},  {u"head_helm", 1},     {u"torch_1", 1},
                          {u"missing", 1}};
    for (const Case& c : cases) {
        // The range reaches past both ends of 1 to 3, so each name must match its own category and
        // nothing at -1, 0 or 4.
        for (int32_t category = -1; category <= 4; ++category)
            EXPECT_EQ(Item::IsOfCategory(c.name, category), category == c.category)
                << toUtf8(c.name) << " category " << category;
    }
}

}  // namespace
}  // namespace ossar::test
