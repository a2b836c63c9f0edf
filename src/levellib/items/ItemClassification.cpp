/*
 * Decides whether an item may appear in a run, from its element name, slot, flags and the run's
 * flag bits and modes. Allows wraps the element in a Candidate, then applies a first rule table,
 * the weapon-kind step, a second table and the run modes. The tables can only reject, so their
 * inner order does not change the answer, but the weapon-kind step between them can accept and end
 * the test. The Item group tests feed these rules, and IsOfCategory sorts items by slot
 * independently of the run.
 */
#include <algorithm>
#include <initializer_list>

#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemRules.h"

namespace ossar {

namespace {
using Names = std::initializer_list<std::u16string_view>;

bool isOneOf(std::u16string_view name, Names names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool contains(std::u16string_view name, std::u16string_view text) {
    return name.find(text) != std::u16string_view::npos;
}

// What the run rules look at: the element name, its slot and its strict flags.
struct Candidate {
    // The node and name are references, so a Candidate must not outlive the element it was built
    // from.
    const XMLNode& node;
    const String& name;
    String slot;

    bool flag(std::u16string_view attribute) const { return Item::IsAttributeTrue(node, attribute); }
    bool anyFlag(Names attributes) const {
        return std::any_of(attributes.begin(), attributes.end(), [this](auto a) { return flag(a); });
    }
    bool is(Names names) const { return isOneOf(name, names); }
    bool protection() const { return Item::IsProtectionItem(node); }
    bool health() const { return Item::IsHealthItem(node); }
    bool pain() const { return Item::IsPainItem(node); }
    bool damage() const { return Item::IsDamageItem(node); }
    bool goldCourageOrCharisma() const {
        return Item::IsGoldItem(node) || Item::IsCourageItem(node) || Item::IsCharismaItem(node);
    }
};

// The run-flag rules in the order they are tested; each answers whether it rejects the item.
// Run flag 0x0800 is tested apart: it alone may accept early.
struct FlagRule {
    // One shared bit with the run flags is enough to apply the rule, so a mask of several bits
    // means any of them.
    int32_t mask;
    // A plain function pointer takes only lambdas without captures, so a rule can look at nothing
    // but the candidate.
    bool (*rejects)(const Candidate& c);
};

// The first mask joins 0x0080, 0x0040, 0x0010, 0x0004 and 0x0002, which all reject the weapon
// slot. Each of these bits also has its own rule below: with run flags 0x0040 a weapon falls to
// the first rule, and ring_gold to the 0x0040 one.
const FlagRule kRulesBeforeWeaponKinds[] = {
    {0x00D6, [](const Candidate& c) { return c.slot == u"weapon"; }},
    {0x0004,
     [](const Candidate& c) {
         // The damage group is not tested here, so the three damage items to reject are named one
         // by one; ring_might, for example, passes this rule.
         return c.protection() || c.health() || c.pain() ||
                c.is({u"blood_drum", u"charm_nazar", u"charm_risk", u"feet_ballet_shoes", u"holster",
                      u"scroll_enchant_weapon", u"shovel_blood", u"war_drum"});
     }},
    {0x0002,
     [](const Candidate& c) {
         // Familiars are recognised by their flag alone here, while rule 0x4000 also looks for the
         // word in the name.
         return c.pain() || c.damage() || c.flag(u"isFamiliar") ||
                c.is({u"feet_boots_leaping", u"feet_boots_lunging", u"holster", u"scroll_enchant_weapon"});
     }},
    {0x0080,
     [](const Candidate& c) {
         return c.protection() || c.health() || c.pain() || c.goldCourageOrCharisma() ||
                c.is({u"blood_drum", u"charm_nazar", u"feet_ballet_shoes", u"holster", u"ring_shadows",
                      u"scroll_enchant_weapon", u"shovel_blood"});
     }},
    {0x0040,
     [](const Candidate& c) {
         // Shovels are found by flag here but by slot in rule 0x0010, so an element needs both
         // attributes for both rules to catch it.
         return c.pain() || c.damage() || c.flag(u"isShovel") ||
                c.is({u"charm_grenade",
                      u"familiar_dove",
                      u"familiar_rat",
                      u"feet_boots_lunging",
                      u"head_crown_of_thorns",
                      u"holster",
                      u"holy_water",
                      u"misc_coupon",
                      u"ring_gold",
                      u"ring_phasing",
                      u"ring_shadows",
                      u"scroll_earthquake",
                      u"scroll_enchant_weapon",
                      u"scroll_fireball",
                      u"scroll_pulse",
                      u"scroll_riches",
                      u"spell_earth",
                      u"spell_fireball",
                      u"spell_pulse",
                      u"throwing_stars",
                      u"tome_earth",
                      u"tome_fireball",
                      u"tome_pulse",
                      u"torch_infernal"});
     }},
    {0x0010,
     [](const Candidate& c) {
         return c.slot == u"shovel" || c.pain() || c.damage() ||
                c.is({u"bomb", u"bomb_3", u"charm_bomb", u"charm_grenade", u"charm_nazar", u"head_blast_helm",
                      u"head_crown_of_thorns", u"holster", u"ring_gold", u"scroll_enchant_weapon",
                      u"spell_bomb"});
     }},
    {0x0200,
     [](const Candidate& c) {
         return c.is({u"double_heart_transplant", u"feet_boots_speed", u"heart_transplant"});
     }},
    {0x0100,
     [](const Candidate& c) {
         // Bit 0x0100 is not in the shared weapon mask, so the spear is the only weapon this rule
         // rejects.
         return c.is({u"charm_nazar", u"feet_ballet_shoes", u"weapon_spear"});
     }},
    {0x0008,
     [](const Candidate& c) {
         // Two whole slots are closed here, so new feet or body items are covered without being
         // named.
         return c.slot == u"feet" || c.slot == u"body" ||
                c.is({u"misc_compass", u"pickaxe", u"ring_gold", u"ring_might", u"weapon_blunderbuss",
                      u"weapon_rifle"});
     }},
    {0x0020,
     [](const Candidate& c) {
         return c.goldCourageOrCharisma() || c.is({u"ring_shadows", u"shovel_blood"});
     }},
};

// This bit is kept out of the tables because a FlagRule can only reject, and a weapon of a listed
// kind must be accepted at once.
constexpr int32_t kWeaponKindsOnly = 0x0800;

// Allows asks this only for items outside the weapon slot, so the two weapon names matter only if
// their element gives another slot.
bool rejectedWithoutWeaponKind(const Candidate& c) {
    return c.slot == u"spell" ||
           c.is({u"charm_grenade", u"feet_boots_leaping", u"feet_boots_lunging", u"holster", u"hud_backpack",
                 u"ring_mana", u"throwing_stars", u"weapon_blunderbuss", u"weapon_rifle"});
}

// A weapon accepted under 0x0800 does not reach these rules. With run flags 0x2800, a weapon
// flagged isDagger is accepted even if its name contains titanium.
const FlagRule kRulesAfterWeaponKinds[] = {
    {0x4000,
     [](const Candidate& c) {
         return c.flag(u"isFamiliar") || contains(c.name, u"familiar") ||
                c.is({u"feet_boots_leaping", u"feet_boots_lunging"});
     }},
    {0x2000,
     [](const Candidate& c) {
         // The material is read from the name, and only for the weapon slot; a feet item with
         // glass in its name passes this test.
         if (c.slot == u"weapon" &&
             (contains(c.name, u"titanium") || contains(c.name, u"obsidian") || contains(c.name, u"glass")))
             return true;
         return c.damage() ||
                c.is({u"head_circlet_telepathy", u"scroll_enchant_weapon", u"weapon_dagger_jeweled"});
     }},
    {0x1000,
     [](const Candidate& c) {
         // Only the name is searched here, so an isFamiliar flag on an element with another name
         // does not reject it.
         return contains(c.name, u"familiar") || c.is({u"head_blast_helm", u"weapon_spear"});
     }},
};

bool rejectedByRunModes(const Candidate& c, const ItemRules& rules) {
    if (rules.levelCode57Mode) {
        // In this mode a weapon needs the isCat flag, and the named items are rejected whatever
        // their slot.
        if (c.slot == u"weapon" && !c.flag(u"isCat")) return true;
        if (c.is({u"feet_boots_explorers", u"feet_boots_winged", u"feet_glass_slippers",
                  u"scroll_freeze_enemies", u"spell_freeze_enemies", u"tome_freeze"}))
            return true;
    }
    return rules.phasingRunFlag && c.name == u"ring_phasing";
}

template <size_t N>
bool rejectedByAny(const Candidate& c, int32_t runFlags, const FlagRule (&rules)[N]) {
    // The mask is tested first, so the name comparisons run only for active rules, and the search
    // stops at the first rejection.
    return std::any_of(std::begin(rules), std::end(rules),
                       [&](const FlagRule& rule) { return (runFlags & rule.mask) != 0 && rule.rejects(c); });
}
}  // namespace

// Copies the values, so later changes to the run state do not reach the rules returned. ItemPools
// compares such a copy with its source to see whether the source still serves.
ItemRules ItemRules::OfRun() {
    const RunState& run = runState();
    return {run.runFlags, run.levelCode57Mode, run.phasingRunFlag};
}

bool ItemRules::Allows(const XMLNode& item) const {
    const Candidate c{item, item.GetName(), Item::GetSlot(item)};
    if (rejectedByAny(c, runFlags, kRulesBeforeWeaponKinds)) return false;
    if ((runFlags & kWeaponKindsOnly) != 0) {
        // For a weapon this answer is final either way: one listed flag accepts it, none rejects
        // it, and the later rules and run modes are not asked.
        if (c.slot == u"weapon")
            return c.anyFlag({u"isBow", u"isCutlass", u"isDagger", u"isHarp", u"isLongsword", u"isRapier",
                              u"isSpear", u"isStaff"});
        if (rejectedWithoutWeaponKind(c)) return false;
    }
    if (rejectedByAny(c, runFlags, kRulesAfterWeaponKinds)) return false;
    return !rejectedByRunModes(c, *this);
}

bool Item::IsItemAllowed(const XMLNode& item) { return ItemRules::OfRun().Allows(item); }

// The rules see the name of the element found, not the text passed in, so an unknown name is
// judged as the null node.
bool Item::IsItemNameAllowed(std::u16string_view name) { return IsItemAllowed(*GetItemNode(name)); }

// This group and the ones below compare exact names, so a new item joins a group only when its
// name is added. Health is the exception, since the isFood flag also counts.
bool Item::IsProtectionItem(const XMLNode& item) {
    return isOneOf(item.GetName(), {u"armor_chainmail", u"armor_heavyplate", u"armor_leather",
                                    u"armor_obsidian", u"armor_platemail", u"armor_quartz",
                                    u"charm_protection", u"feet_greaves", u"head_helm", u"ring_protection"});
}

bool Item::IsHealthItem(const XMLNode& item) {
    return IsAttributeTrue(item, u"isFood") ||
           isOneOf(item.GetName(),
                   {u"charm_gluttony", u"cursed_potion", u"head_crown_of_thorns", u"misc_heart_container",
                    u"misc_heart_container2", u"misc_heart_container_cursed", u"misc_heart_container_cursed2",
                    u"misc_heart_container_empty", u"misc_heart_container_empty2", u"ring_regeneration",
                    u"spell_heal"});
}

bool Item::IsPainItem(const XMLNode& item) {
    return isOneOf(item.GetName(), {u"feet_boots_pain", u"ring_pain"});
}

// Groups may overlap: ring_courage is both a damage and a courage item, so rules for either group
// reject it.
bool Item::IsDamageItem(const XMLNode& item) {
    return isOneOf(item.GetName(), {u"blood_drum", u"charm_risk", u"charm_strength", u"feet_boots_strength",
                                    u"head_glass_jaw", u"head_spiked_ears", u"head_sunglasses",
                                    u"ring_courage", u"ring_frost", u"ring_might", u"ring_piercing",
                                    u"ring_war", u"shovel_battle", u"torch_strength", u"war_drum"});
}

bool Item::IsGoldItem(const XMLNode& item) {
    return isOneOf(item.GetName(), {u"familiar_shopkeeper", u"ring_gold", u"scroll_riches"});
}

bool Item::IsCourageItem(const XMLNode& item) {
    return isOneOf(item.GetName(), {u"ring_courage", u"shovel_courage"});
}

bool Item::IsCharismaItem(const XMLNode& item) {
    return isOneOf(item.GetName(), {u"misc_coupon", u"ring_charisma"});
}

// The slot decides first and the isScroll flag only for the slots left over. A scroll in the feet
// slot would be category 2, an item with neither is 1, and a category outside 1 to 3 matches
// nothing.
bool Item::IsOfCategory(std::u16string_view name, int32_t category) {
    const String slot = GetSlotOfItem(name);
    if (slot == u"body" || slot == u"weapon" || slot == u"feet") return category == 2;
    if (slot == u"spell" || slot == u"ring") return category == 3;
    if (ItemHasFlag(name, u"isScroll")) return category == 3;
    return category == 1;
}

}  // namespace ossar
