/*
 * Feeds named items from a small game data to the item predicates and compares each answer with a
 * table. The standard predicate is built from a flag, a category and a slot, and an item passes
 * when the conditions asked for all hold. The other two take no arguments and go by the item's
 * material and weapon flags or by its name.
 */
#include <gtest/gtest.h>

#include "levellib/items/ItemsFixture.h"
#include "levellib/items/StandardItemPredicate.h"
#include "levellib/items/UncertaintyRingPredicate.h"
#include "levellib/items/UncertaintyWeaponPredicate.h"

namespace ossar::test {
namespace {

class ItemPredicatesTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(
            u"<bare/><glass_one isGlass=\"1\"/><glass_true isGlass=\"True\" slot=\"weapon\"/>"
            u"<armor_leather slot=\"body\"/><feet_boots slot=\"FEET\"/><spell_x slot=\"spell\"/>"
            u"<head_scroll slot=\"head\" isScroll=\"1\"/><weapon_obsidian_rapier isObsidian=\"TRUE\" "
            u"isRapier=\"True\"/>"
            u"<weapon_titanium_dagger isTitanium=\"true\" isDagger=\"true\"/>"
            u"<weapon_glass_spear isGlass=\"True\" isSpear=\"True\"/>"
            u"<weapon_obsidian_crossbow isObsidian=\"True\" isCrossbow=\"True\"/>"
            u"<weapon_titanium_one isTitanium=\"1\"/><weapon_titanium_broadsword isTitanium=\"True\"/>"
            u"<ring_peace/><ring_frost/><ring_luck/><ring_shadows/><Ring_Gold/>");
    }
};

// Category 0 asks for nothing. A flag counts with the value True but not with 1, and the slot
// filter ignores case, so feet accepts FEET.
TEST_F(ItemPredicatesTest, StandardPredicateTable) {
    struct Case {
        const char16_t* flag;
        int32_t category;
        const char16_t* slot;
        const char16_t* item;
        bool accepted;
    };
    // Category 2 takes the weapon and body slots, category 3 the spell and the head item marked as
    // a scroll. The last two rows differ in the category alone and show that one failed condition
    // is enough to reject.
    const Case cases[] = {
        {u"", 0, u"", u"bare", true},
        {u"", 0, u"", u"missing", true},
        {u"isGlass", 0, u"", u"glass_one", false},
        {u"isGlass", 0, u"", u"glass_true", true},
        {u"", 0, u"WEAPON", u"glass_true", true},
        {u"", 0, u"weapon", u"bare", false},
        {u"", 0, u"feet", u"feet_boots", true},
        {u"", 2, u"", u"armor_leather", true},
        {u"", 2, u"", u"glass_true", true},
        {u"", 2, u"", u"feet_boots", false},  // the category reads the slot exactly: "FEET" is category 1
        {u"", 1, u"", u"feet_boots", true},
        {u"", 3, u"", u"head_scroll", true},
        {u"", 3, u"", u"spell_x", true},
        {u"", 1, u"", u"spell_x", false},
        {u"isGlass", 2, u"weapon", u"glass_true", true},
        {u"isGlass", 3, u"weapon", u"glass_true", false},
    };
    for (const Case& c : cases) {
        const auto predicate = StandardItemPredicate::New(c.flag, c.category, c.slot);
        EXPECT_EQ(predicate->Test(item(c.item)), c.accepted)
            << toUtf8(c.item) << " flag " << toUtf8(c.flag) << " category " << c.category << " slot "
            << toUtf8(c.slot);
    }
    StandardItemPredicate defaults;
    EXPECT_TRUE(defaults.Test(item(u"bare")));
}

// Obsidian and titanium can pass, with the flag as True or TRUE but not as 1. The weapon type can
// still bar them: the titanium dagger and the obsidian crossbow are rejected.
TEST_F(ItemPredicatesTest, UncertaintyWeapon) {
    const UncertaintyWeaponPredicate weapon;
    const std::pair<const char16_t*, bool> cases[] = {
        {u"weapon_obsidian_rapier", true},
        {u"weapon_titanium_dagger", false},
        {u"weapon_glass_spear", false},
        {u"weapon_obsidian_crossbow", false},
        {u"weapon_titanium_one", false},
        {u"weapon_titanium_broadsword", true},
        {u"bare", false},
    };
    for (auto [name, accepted] : cases) EXPECT_EQ(weapon.Test(item(name)), accepted) << toUtf8(name);
}

TEST_F(ItemPredicatesTest, UncertaintyRing) {
    const UncertaintyRingPredicate ring;
    const std::pair<const char16_t*, bool> cases[] = {
        {u"ring_peace", true}, {u"ring_frost", true}, {u"ring_luck", false}, {u"ring_shadows", false}};
    for (auto [name, accepted] : cases) EXPECT_EQ(ring.Test(item(name)), accepted) << toUtf8(name);
    // GetChild finds Ring_Gold when asked for ring_gold, so the lookup ignores case while the
    // predicate does not. The assertion makes sure that the node under test really carries the
    // capitals.
    XMLNode* capitalised = item(u"ring_peace").GetParent()->GetChild(u"ring_gold");
    ASSERT_EQ(capitalised->GetName(), u"Ring_Gold");
    EXPECT_FALSE(ring.Test(*capitalised)) << "names compare exactly";
}

}  // namespace
}  // namespace ossar::test
