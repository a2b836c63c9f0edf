/*
 * Decides where a taken item goes, what it pushes out and which derived values must follow.
 * DropAndPickupItem first handles items with rules of their own, then stacks, and passes the rest
 * on by slot, with body armour compared by tier. A false result means refusal, and PickupItem then
 * skips the effects. UpdateItemEffects relies on the placement being finished, since it reads the
 * torch and body slots back.
 */
#include <algorithm>
#include <array>

#include "levellib/items/Item.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

namespace {
constexpr std::array<std::u16string_view, 5> kSpecialArmour = {
    u"armor_gi", u"armor_glass", u"armor_heavyglass", u"armor_obsidian", u"armor_quartz"};
constexpr std::array<std::u16string_view, 4> kPlainArmour = {u"armor_leather", u"armor_chainmail",
                                                             u"armor_platemail", u"armor_heavyplate"};
constexpr std::array<std::u16string_view, 4> kSpikedArmour = {
    u"armor_spiked_leather", u"armor_spiked_chainmail", u"armor_spiked_platemail",
    u"armor_spiked_heavyplate"};
// Items whose effect renews the armour amount.
constexpr std::array<std::u16string_view, 5> kArmourAmountItems = {
    u"feet_greaves", u"head_helm", u"ring_protection", u"ring_wonder", u"charm_protection"};

// Gives the position in the list counted from 1, so that 0 can mean not listed: armor_platemail is
// tier 3 of the plain line.
template <size_t N>
int32_t tierIn(const std::array<std::u16string_view, N>& line, std::u16string_view name) {
    auto found = std::find(line.begin(), line.end(), name);
    return found == line.end() ? 0 : static_cast<int32_t>(found - line.begin()) + 1;
}

bool flag(std::u16string_view item, std::u16string_view attribute) {
    return Item::ItemHasFlag(item, attribute);
}
}  // namespace

bool Player::DropAndPickupItem(const String& item, const Item* entity) {
    if (flag(item, u"isDiamond")) diamondPickedUp = true;
    XMLNode* node = Item::GetItemNode(item);
    // Consumables are accepted without taking a slot; what they do comes from the effect steps
    // afterwards.
    if (node->GetAttributeBool(u"consumable")) return true;
    const String slot = Item::GetSlotOfItem(item);
    if (item == Item::kNoItem) return true;
    if (item == u"bomb") {
        // The count is still the one from before this pickup, because applyNamedEffect raises it
        // later. Only a bomb taken at count 0 can therefore flag the HUD.
        SetSlotItem(slot, item, bombCount > 0);
        return true;
    }
    if (stackQuantity(item, entity)) return true;
    // Accepted without being written to a slot; applyNamedEffect deals with spells afterwards.
    if (slot == u"spell") return true;
    if (item == u"misc_potion") return !HasItem(item, true);
    if (item == u"holster") {
        if (HasItem(u"hud_backpack") && HasItem(u"bag_holding")) {
            RemoveItem(u"hud_backpack");
            RemoveItem(u"bag_holding");
        }
        const String second = GetSlotItem(u"action2");
        if (!second.empty() && second != u"hud_backpack" && second != u"bag_holding")
            slotMap[u"action2"] = Item::kNoItem;
        return true;
    }
    if (item == u"hud_backpack" || item == u"bag_holding") {
        if (!HasItem(u"holster")) return true;
        RemoveItem(u"holster");
        // placeInSlot fills the second weapon slot only while a holster is held, so the slot is
        // emptied along with the holster. Writing to the map directly leaves the HUD flags
        // untouched.
        if (GetSlotItem(u"weapon2") != u"holster") slotMap[u"weapon2"] = Item::kNoItem;
        SetSlotItem(slot, item, false);
        return true;
    }
    return placeInSlot(slot, item);
}

// A stackable entity, or a gift of cookies, adds its quantity; true when the player already had
// some, so nothing more is placed.
bool Player::stackQuantity(const String& item, const Item* entity) {
    int32_t quantity = 0;
    bool hidden = false;
    if (entity && entity->HasFlag(u"isStackable")) {
        quantity = entity->quantity;
        hidden = entity->hideQuantity;
    } else if (!entity && item == u"food_cookies") {
        const XMLNode* node = Item::GetItemNode(item);
        quantity = node->GetAttributeInt(u"quantity", 1);
        hidden = node->GetAttributeBool(u"hideQuantity");
    } else {
        return false;
    }
    // The first 3 of an item create the entry and return false, so the item is still placed.
    // Taking 2 more makes 5 and returns true, as it already has its place.
    auto [entry, added] = quantities.try_emplace(item, 0);
    entry->second =
        static_cast<int32_t>(static_cast<uint32_t>(quantity) + static_cast<uint32_t>(entry->second));
    hideQuantity[item] = hidden;
    return !added;
}

bool Player::placeInSlot(const String& slot, const String& item) {
    // With a holster the held weapon moves to the second slot, replacing whatever was there, and
    // the new one takes the first.
    if (slot == u"weapon" && SlotHoldsItem(u"weapon") && HasItem(u"holster")) {
        SetSlotItem(u"weapon2", GetSlotItem(u"weapon"), true);
        SetSlotItem(slot, item, false);
        if (slotNameSet.erase(u"weapon") != 0) slotNameSet.insert(u"weapon2");
        return true;
    }
    if (slot == u"misc") {
        // The list holds each misc item once and stays sorted by name, whatever the order of
        // pickup.
        if (std::find(miscItems.begin(), miscItems.end(), item) == miscItems.end()) miscItems.push_back(item);
        std::sort(miscItems.begin(), miscItems.end());
        return true;
    }
    if (slot == u"action") {
        SetSlotItem(u"action1", item, false);
        return true;
    }
    // Tiers matter only when armour is already worn; an empty body slot takes any armour.
    if (slot == u"body" && SlotHoldsItem(slot)) return placeArmour(item);
    SetSlotItem(slot, item, false);
    return true;
}

// Returns false when the worn armour stays. The tests run from special cases to tiers, and their
// order matters: plain leather is refused over chainmail but replaces glass armour, because the
// special test comes first.
bool Player::placeArmour(const String& item) {
    const String old = GetSlotItem(u"body");
    const auto replace = [&] {
        SetSlotItem(u"body", item, false);
        return true;
    };
    if (item == old) return false;
    if (tierIn(kSpecialArmour, item) != 0 || tierIn(kSpecialArmour, old) != 0) return replace();
    if (item == u"armor_leather") return false;
    if (old == u"armor_leather") return replace();
    const int32_t oldPlain = tierIn(kPlainArmour, old);
    const int32_t oldSpiked = tierIn(kSpikedArmour, old);
    const int32_t newPlain = tierIn(kPlainArmour, item);
    const int32_t newSpiked = tierIn(kSpikedArmour, item);
    // Armour outside both lines, such as armor_platemail_dorian, has no tier to compare, so it
    // swaps freely in either direction.
    if ((oldPlain == 0 && oldSpiked == 0) || (newPlain == 0 && newSpiked == 0)) return replace();
    if (oldPlain != 0 && newPlain != 0) return newPlain > oldPlain ? replace() : false;
    if (oldSpiked != 0 && newSpiked != 0) return newSpiked > oldSpiked ? replace() : false;
    // Any spiked armour replaces plain armour, even spiked leather over heavy plate.
    if (oldPlain != 0) return replace();
    // Going back from spiked to plain needs a higher tier: over spiked chainmail, tier 2,
    // platemail with tier 3 is taken and chainmail is refused.
    return newPlain > oldSpiked ? replace() : false;
}

void Player::UpdateItemEffects(const String& item) {
    if (item == u"feet_boots_winged") {
        UpdateFlying();
    } else if (item == u"misc_map") {
        InvalidatePlayerCache(PlayerCache::Map);
    } else if (item == u"torch_glass") {
        InvalidatePlayerCache(PlayerCache::GlassTorch);
    } else if (item == u"torch_walls") {
        InvalidatePlayerCache(PlayerCache::WallTorch);
    } else if (item == u"head_circlet_telepathy" || item == u"head_sonar") {
        InvalidatePlayerCache(PlayerCache::Telepathy);
    } else if (item == u"misc_monkey_paw") {
        populationSteps().applyMonkeyPaw();
    }
    if (item == u"ring_peace" || item == u"ring_wonder") UpdateBonusHearts();
    // The flag limits this to once per inventory, since ClearInventory lowers it again.
    if (item == u"ring_wonder" && !wonderHealDone) {
        health->Heal(0, false);
        wonderHealDone = true;
    }
    if (flag(item, u"isTorch")) {
        // The name is stored from the slot, not from the argument, so it matches what GetSlotItem
        // reports at this moment.
        torchName = GetSlotItem(u"torch");
        lightInner = GetLightRadius();
    }
    // These items are not body armour but still reset the amount, while the stored armour name
    // stays as it was.
    if (tierIn(kArmourAmountItems, item) != 0) armourAmount = 0;
    if (flag(item, u"isArmor")) {
        bodyArmourName = GetSlotItem(u"body");
        armourAmount = 0;
    }
}

}  // namespace ossar
