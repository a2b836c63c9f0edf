/*
 * Stores what a player holds and answers questions about it. Most items sit in a map from slot
 * name to item, while misc items share a list. Bat form hides the real contents from the ordinary
 * queries without changing them. Removing or clearing items works on the stored contents, and the
 * bonus hearts and flying state are derived again from HasItem.
 */
#include <algorithm>

#include "levellib/items/Item.h"
#include "levellib/player/Player.h"

namespace ossar {

bool Player::HasItem(std::u16string_view item, bool ignoreBatForm) const {
    if (batForm && !ignoreBatForm) return item == u"weapon_fangs" || item == u"head_sonar";
    // Character 13 counts as having the sonar whatever its head slot holds.
    if (character == 13 && item == u"head_sonar") return true;
    const String slot = Item::GetSlotOfItem(item);
    if (slot == u"misc") return std::find(miscItems.begin(), miscItems.end(), item) != miscItems.end();
    if (slot == u"action" && (GetSlotItem(u"action1") == item || GetSlotItem(u"action2") == item))
        return true;
    if (slot == u"spell" && (GetSlotItem(u"spell1") == item || GetSlotItem(u"spell2") == item)) return true;
    // Also the last resort for action and spell items not found in the numbered slots.
    auto held = slotMap.find(slot);
    return held != slotMap.end() && held->second == item;
}

String Player::GetSlotItem(std::u16string_view slot, bool ignoreBatForm) const {
    if (batForm && !ignoreBatForm) {
        if (slot == u"weapon") return u"weapon_fangs";
        if (slot == u"head") return u"head_sonar";
        return String(Item::kNoItem);
    }
    auto held = slotMap.find(String(slot));
    return held == slotMap.end() ? String(Item::kNoItem) : held->second;
}

bool Player::SlotHoldsItem(std::u16string_view slot) const {
    // Reads the map directly, so bat form has no influence here. An emptied slot keeps its entry
    // with the no-item name, hence the second test.
    auto held = slotMap.find(String(slot));
    return held != slotMap.end() && held->second != Item::kNoItem;
}

void Player::SetSlotItem(const String& slot, const String& item, bool silent) {
    slotMap[slot] = item;
    // The flags are empty until New has built them, and indexing them before that would be out of
    // range.
    if (silent || hudSilent || hudSlotChanged.empty()) return;
    // Entry 1 stands for the weapon slot and entry 0 for every other slot.
    hudSlotChanged[slot == u"weapon" ? 1 : 0] = true;
}

void Player::SetSlotCursed(const String& slot, bool cursed) { cursedSlots[slot] = cursed; }

bool Player::RemoveItem(std::u16string_view item) {
    const String slot = Item::GetSlotOfItem(item);
    if (slot == u"misc") {
        std::erase(miscItems, String(item));
        // Misc items report false even when one was erased; true means that a slot was emptied.
        return false;
    }
    auto held = slotMap.find(slot);
    if (held == slotMap.end() || held->second != item) return false;
    held->second = Item::kNoItem;
    return true;
}

bool Player::UseKey() {
    // In bat form HasItem denies the key, so it cannot be used then.
    if (!HasItem(u"misc_key")) return false;
    RemoveItem(u"misc_key");
    return true;
}

void Player::ClearInventory(bool killMainFamiliar) {
    slotMap.clear();
    cursedSlots.clear();
    slotNameSet.clear();
    KillFamiliars(killMainFamiliar);
    miscItems.clear();
    quantities.clear();
    weapon = ossar::New<Weapon>();
    weapon->Init(String(Item::kNoItem));
    armourAmount = 0;
    bodyArmourName = Item::kNoItem;
    torchName = Item::kNoItem;
    wonderHealDone = false;
    blastHelmBombsGiven = false;
    grenadeCharmBombsGiven = false;
    // Runs after the slots and misc items are emptied, since it looks for the rings there.
    UpdateBonusHearts();
}

void Player::ResetInventory() {
    weapon = ossar::New<Weapon>();
    weapon->Init(String(Item::kNoItem));
    // ClearInventory leaves the bomb count alone, so it is zeroed here. The false below spares the
    // lamb.
    bombCount = 0;
    ClearInventory(false);
}

void Player::UpdateBonusHearts() {
    if (HasItem(u"ring_wonder") || HasItem(u"ring_peace")) {
        health->GainBonusHeart();
        return;
    }
    health->bonusHearts = 0;
    health->currentHealth =
        std::min(health->currentHealth, std::min(health->maxHealth, PlayerHealth::kHeartCap));
}

void Player::UpdateFlying() {
    // HasItem cannot see the boots in bat form, so the form is tested separately.
    flying = HasItem(u"feet_boots_winged") || batForm;
    moveShadowTween = flying ? 3 : 2;
    moveTween = flying ? 3 : 1;
}

}  // namespace ossar
