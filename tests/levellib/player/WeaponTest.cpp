/*
 * Checks how a weapon's name determines everything else about it: Init derives kind, images,
 * attack values and hit points from it, and the dagger, spear and throwable queries read it
 * directly. The last tests look at the weapon through its player, where bat form and the character
 * number change what counts.
 */
#include <vector>

#include "PlayerFixture.h"
#include "levellib/player/Weapon.h"

namespace ossar::test {
namespace {

using WeaponTest = PlayerTest;

TEST_F(WeaponTest, NoItemOnlyMarksTheWeaponInitialised) {
    Weapon weapon;
    // Kind 9 is also what a broadsword gets below, so the kind alone doesn't tell an empty hand
    // from a real weapon; the missing images do.
    weapon.Init(u"no_item");
    EXPECT_EQ(weapon.kind, 9);
    EXPECT_EQ(weapon.name, u"no_item");
    EXPECT_TRUE(weapon.swipeImages.empty());
    EXPECT_TRUE(weapon.points.empty());
    EXPECT_FALSE(weapon.glowImage);
    EXPECT_FALSE(weapon.itemImage);
}

// A null swipe in a row means the weapon has no swipe images, no glow and no points. A null second
// swipe means the spear-only checks are skipped.
TEST_F(WeaponTest, InitByKind) {
    struct Row {
        const char16_t* name;
        int32_t kind;
        const char16_t* swipe;
        const char16_t* secondSwipe;
        bool obsidian;
        int32_t firstAttack;
    };
    const std::vector<Row> rows = {
        {u"weapon_dagger", 6, u"swipes/swipe_dagger.png", nullptr, false, 3},
        {u"weapon_dagger_shard", 6, u"swipes/swipe_dagger_glass.png", nullptr, false, 3},
        {u"weapon_golden_dagger", 6, u"swipes/swipe_dagger_gold.png", nullptr, false, 3},
        {u"weapon_obsidian_dagger", 6, u"swipes/swipe_dagger_obsidian.png", nullptr, true, 3},
        {u"weapon_spear", 8, u"swipes/swipe_spear.png", u"swipes/swipe_dagger.png", false, 4},
        {u"weapon_golden_spear", 8, u"swipes/swipe_spear_golden.png", u"swipes/swipe_dagger_golden.png",
         false, 4},
        {u"weapon_obsidian_spear", 8, u"swipes/swipe_spear_obsidian.png", u"swipes/swipe_dagger_obsidian.png",
         true, 4},
        {u"weapon_broadsword", 9, nullptr, nullptr, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.name));
        Weapon weapon;
        weapon.Init(row.name);
        EXPECT_EQ(weapon.kind, row.kind);
        EXPECT_EQ(weapon.obsidian, row.obsidian);
        EXPECT_EQ(weapon.attackValue1, row.firstAttack);
        EXPECT_EQ(weapon.hasPoints, row.swipe != nullptr);
        EXPECT_EQ(weapon.attackValueCopy, 1);
        ASSERT_TRUE(weapon.itemImage);
        if (row.swipe) {
            EXPECT_EQ(weapon.swipeImages.at(0)->imageName, row.swipe);
            ASSERT_TRUE(weapon.glowImage);
            EXPECT_FLOAT_EQ(weapon.glowImage->depth, 9998.0f);
        } else {
            EXPECT_TRUE(weapon.swipeImages.empty());
            EXPECT_FALSE(weapon.glowImage);
        }
        // Spears carry a second set of swipe images, taken from the matching dagger, and their
        // single point links to a list holding one further point.
        if (row.secondSwipe) {
            EXPECT_EQ(weapon.secondSwipeImages.at(0)->imageName, row.secondSwipe);
            EXPECT_EQ(weapon.attackValue7, 6);
            ASSERT_EQ(weapon.points.size(), 1u);
            ASSERT_TRUE(weapon.points[0]->linkedPoints);
            EXPECT_EQ(weapon.points[0]->linkedPoints->size(), 1u);
        }
    }
}

TEST_F(WeaponTest, DaggerAndSpearNamesAndThrowing) {
    struct Row {
        const char16_t* name;
        bool dagger;
        bool spear;
        bool throwable;
    };
    // Eli, fangs and flower count as daggers but can't be thrown. Matching is case-sensitive, so
    // "Weapon_Dagger" is neither dagger nor spear.
    const std::vector<Row> rows = {
        {u"weapon_dagger", true, false, true},          {u"weapon_eli", true, false, false},
        {u"weapon_fangs", true, false, false},          {u"weapon_flower", true, false, false},
        {u"weapon_dagger_electric", true, false, true}, {u"weapon_spear", false, true, true},
        {u"weapon_glass_spear", false, true, true},     {u"Weapon_Dagger", false, false, false},
        {u"weapon_longsword", false, false, false},
    };
    for (const Row& row : rows) {
        Weapon weapon;
        // The name is set without calling Init, so the three queries can't depend on anything Init
        // loads.
        weapon.name = row.name;
        EXPECT_EQ(weapon.IsDagger(), row.dagger) << toUtf8(row.name);
        EXPECT_EQ(weapon.IsSpear(), row.spear) << toUtf8(row.name);
        EXPECT_EQ(weapon.IsThrowable(), row.throwable) << toUtf8(row.name);
    }
}

TEST_F(WeaponTest, PlayerWeaponFollowsBatForm) {
    Player player;
    player.ResetInventory();
    ASSERT_TRUE(player.weapon);
    EXPECT_EQ(player.GetWeapon(false), player.weapon.get());
    // Bat form hides the weapon without removing it: GetWeapon(false) gives null, while
    // GetWeapon(true) still returns the same object.
    player.batForm = true;
    EXPECT_EQ(player.GetWeapon(false), nullptr);
    EXPECT_EQ(player.GetWeapon(true), player.weapon.get());
}

// The electric dagger and chargedFlag add one each, making 2. Bat form hides the dagger and leaves
// 1; character 6 gets 0 although the flag is still set.
TEST_F(WeaponTest, ElectricLevelCountsDaggerAndCharge) {
    Player player;
    EXPECT_EQ(player.GetElectricLevel(), 0);
    player.weapon = ossar::New<Weapon>();
    player.weapon->name = u"weapon_dagger_electric";
    player.chargedFlag = true;
    EXPECT_EQ(player.GetElectricLevel(), 2);
    player.batForm = true;
    EXPECT_EQ(player.GetElectricLevel(), 1);
    player.character = 6;
    EXPECT_EQ(player.GetElectricLevel(), 0);
}

}  // namespace
}  // namespace ossar::test
