#include <algorithm>
#include <array>

#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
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
constexpr std::array<std::u16string_view, 4> kUncountedStarters = {u"weapon_dagger", u"shovel_basic"};

template <size_t N>
int32_t tierIn(const std::array<std::u16string_view, N>& line, std::u16string_view name) {
    auto found = std::find(line.begin(), line.end(), name);
    return found == line.end() ? 0 : static_cast<int32_t>(found - line.begin()) + 1;
}

bool flag(std::u16string_view item, std::u16string_view attribute) {
    return Item::ItemHasFlag(item, attribute);
}

bool countsForLowPercent(const String& item, int32_t character) {
    if (flag(item, u"isCoin") || flag(item, u"isDiamond")) return false;
    if (item == u"weapon_dagger" || item == u"shovel_basic") return false;
    if (item == u"weapon_spear" && (character == 8 || character == 12)) return false;
    return !(item == u"weapon_blood_dagger" && character == 13);
}

bool isHoard(std::u16string_view item) {
    return item == u"resource_hoard1" || item == u"resource_hoard2" || item == u"resource_hoard3" ||
           item == u"resource_hoard4";
}

bool isPermHeart(std::u16string_view item) {
    return item.size() == 11 && item.substr(0, 10) == u"perm_heart" && item[10] >= u'2' && item[10] <= u'6';
}
}  // namespace

void Player::GiveItem(const String& item, bool skipLowPercent) {
    if (!skipLowPercent && !companion && countsForLowPercent(item, character)) {
        gameStatics().lowPercentA = false;
        gameStatics().lowPercentB = false;
    }
    Item::IncrementRunCount(item);
    hudSilent = true;
    const bool accepted = DropAndPickupItem(item);
    hudSilent = false;
    if (!accepted) return;
    applyNamedEffect(item);
    UpdateItemEffects(item);
}

void Player::applyNamedEffect(const String& item) {
    PlayerStatics& statics = playerStatics();
    if (isHoard(item)) {
        if (!gameStatics().replayPlaying) statics.numDiamonds += 5 * runState().currentZone;
    } else if (isPermHeart(item)) {
        for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
            if (Player* p = PlayerAt(i)) p->health->Reset(0);
        }
    } else if (item == u"bomb") {
        bombCount += 1;
    } else if (item == u"bomb_3") {
        bombCount += 3;
    } else if (item == u"head_blast_helm") {
        if (!blastHelmBombsGiven) bombCount += 3;
        blastHelmBombsGiven = true;
    } else if (item == u"charm_grenade") {
        if (!grenadeCharmBombsGiven) bombCount += 3;
        grenadeCharmBombsGiven = true;
    } else if (flag(item, u"isSpell") && item != u"spell_transform") {
        const std::array<String, 2>& spells = gameStatics().spellSlots;
        if ((spells[0] == item || spells[1] == item) && !hudSlotChanged.empty()) hudSlotChanged[0] = true;
    }
}

bool Player::DropAndPickupItem(const String& item) {
    if (flag(item, u"isDiamond")) diamondPickedUp = true;
    XMLNode* node = Item::GetItemNode(item);
    if (node->GetAttributeBool(u"consumable")) return true;
    const String slot = Item::GetSlotOfItem(item);
    if (item == Item::kNoItem) return true;
    if (item == u"bomb") {
        SetSlotItem(slot, item, bombCount > 0);
        return true;
    }
    if (item == u"food_cookies") {
        const bool had = quantities.count(item) != 0;
        quantities[item] += node->GetAttributeInt(u"quantity", 1);
        hideQuantity[item] = node->GetAttributeBool(u"hideQuantity");
        if (had) return true;
    }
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
        if (GetSlotItem(u"weapon2") != u"holster") slotMap[u"weapon2"] = Item::kNoItem;
        SetSlotItem(slot, item, false);
        return true;
    }
    return placeInSlot(slot, item);
}

bool Player::placeInSlot(const String& slot, const String& item) {
    if (slot == u"weapon" && SlotHoldsItem(u"weapon") && HasItem(u"holster")) {
        SetSlotItem(u"weapon2", GetSlotItem(u"weapon"), true);
        SetSlotItem(slot, item, false);
        if (slotNameSet.erase(u"weapon") != 0) slotNameSet.insert(u"weapon2");
        return true;
    }
    if (slot == u"misc") {
        if (std::find(miscItems.begin(), miscItems.end(), item) == miscItems.end()) miscItems.push_back(item);
        std::sort(miscItems.begin(), miscItems.end());
        return true;
    }
    if (slot == u"action") {
        SetSlotItem(u"action1", item, false);
        return true;
    }
    if (slot == u"body" && SlotHoldsItem(slot)) return placeArmour(item);
    SetSlotItem(slot, item, false);
    return true;
}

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
    if ((oldPlain == 0 && oldSpiked == 0) || (newPlain == 0 && newSpiked == 0)) return replace();
    if (oldPlain != 0 && newPlain != 0) return newPlain > oldPlain ? replace() : false;
    if (oldSpiked != 0 && newSpiked != 0) return newSpiked > oldSpiked ? replace() : false;
    if (oldPlain != 0) return replace();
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
    }
    if (item == u"ring_peace" || item == u"ring_wonder") UpdateBonusHearts();
    if (item == u"ring_wonder" && !wonderHealDone) {
        health->Heal(0, false);
        wonderHealDone = true;
    }
    if (flag(item, u"isTorch")) {
        torchName = GetSlotItem(u"torch");
        lightInner = GetLightRadius();
    }
    if (flag(item, u"isArmor")) {
        bodyArmourName = GetSlotItem(u"body");
        armourAmount = 0;
    }
}

}  // namespace ossar
