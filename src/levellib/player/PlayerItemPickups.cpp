// Taking an item: the steps shared by gifts and pickups, the lobby unlocks, coins, diamonds and
// the effects named by the item.
#include <array>

#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"

namespace ossar {

namespace {
constexpr int32_t kLobbyLevel = -2;
// Weapons that a character who shuns weapons may take without the fatal hit.
constexpr std::array<std::u16string_view, 4> kHarmlessWeapons = {u"weapon_dagger", u"weapon_flower",
                                                                 u"weapon_eli", u"weapon_golden_lute"};
// Lobby items whose unlock shows the plain pickup text and spawns nothing.
constexpr std::array<std::u16string_view, 5> kUnlockOnly = {u"addchest_red", u"addchest_white",
                                                            u"addchest_black", u"coins_x15", u"coins_x2"};

template <size_t N>
bool isOneOf(const std::array<std::u16string_view, N>& names, std::u16string_view name) {
    for (std::u16string_view listed : names)
        if (listed == name) return true;
    return false;
}

bool flag(std::u16string_view item, std::u16string_view attribute) {
    return Item::ItemHasFlag(item, attribute);
}

// Tells whether taking the item ends a low-percent run. The spear is exempt for characters 8 and
// 12 only, and the blood dagger for character 13 only.
bool countsForLowPercent(const String& item, int32_t character) {
    if (flag(item, u"isCoin") || flag(item, u"isDiamond")) return false;
    if (item == u"weapon_dagger" || item == u"shovel_basic") return false;
    if (item == u"weapon_spear" && (character == 8 || character == 12)) return false;
    return !(item == u"weapon_blood_dagger" && character == 13);
}

// "<prefix>N" with N a single digit from first to last.
bool isNumbered(std::u16string_view item, std::u16string_view prefix, char16_t first, char16_t last) {
    // The length test comes first and keeps back() away from an empty name. With the hoard prefix,
    // resource_hoard3 matches, while resource_hoard12 is one character too long.
    return item.size() == prefix.size() + 1 && item.substr(0, prefix.size()) == prefix &&
           item.back() >= first && item.back() <= last;
}

bool isHoard(std::u16string_view item) { return isNumbered(item, u"resource_hoard", u'1', u'4'); }

bool isPermHeart(std::u16string_view item) { return isNumbered(item, u"perm_heart", u'2', u'6'); }

bool isBigCoinPile(std::u16string_view item) {
    return item == u"resource_coin50" || item == u"resource_coin100" || item == u"resource_coin150";
}

int32_t wrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The player's entry of the per-player beat table; -1 outside it.
int32_t playerBeat(int32_t number) {
    const auto& beats = beatClock().playerBeats;
    // The unsigned cast turns a negative number into a slot beyond the table, so one comparison
    // covers both ends.
    const auto slot = static_cast<uint32_t>(number);
    return slot < beats.size() ? beats[slot] : -1;
}
}  // namespace

void Player::GiveItem(const String& item, bool skipLowPercent) {
    // Without an entity the lobby unlock and the entity's diamond count do not apply. The HUD
    // stays silent while the item is placed.
    PickupItem(item, nullptr, true, skipLowPercent);
}

// Runs the whole pickup in a fixed order: penalty, low-percent flags, run count, lobby unlock,
// placement, then effects. The effects come last because they read the slots that placement has
// just filled.
void Player::PickupItem(const String& itemName, Item* item, bool silentHud, bool skipLowPercent) {
    if (CharacterShunsWeapons() && flag(itemName, u"isWeapon") && !isOneOf(kHarmlessWeapons, itemName) &&
        runState().currentLevel != kLobbyLevel)
        Hit(u"COWARDICE", 99999, -1, nullptr, false, 0);
    if (!skipLowPercent && !companion && countsForLowPercent(itemName, character)) {
        gameStatics().lowPercentA = false;
        gameStatics().lowPercentB = false;
    }
    // Counted before the unlock and the placement, so an unlocked or refused item adds to the run
    // count too.
    Item::IncrementRunCount(itemName);
    if (unlockInLobby(itemName, item)) return;
    // SetSlotItem reads this flag, so it is raised for the placement alone and lowered again
    // before a refusal can return.
    hudSilent = silentHud;
    const bool accepted = DropAndPickupItem(itemName, item);
    hudSilent = false;
    // A refused item, such as armour weaker than what is worn, has no effects.
    if (!accepted) return;
    collectCoinsAndDiamonds(itemName, item);
    applyNamedEffect(itemName);
    UpdateItemEffects(itemName);
}

// An item entity picked up in the lobby unlocks (or tidies away) instead of being held.
bool Player::unlockInLobby(const String& itemName, const Item* item) {
    if (runState().currentLevel != kLobbyLevel || !item || item->takenAsOrdinary) return false;
    // Hoards, keys and permanent hearts remain ordinary pickups even in the lobby.
    if (isHoard(itemName) || itemName == u"misc_key" || isPermHeart(itemName)) return false;
    if (item->cleanedItem) {
        GameData::SetCleaned(itemName, true);
        GameData::RemovePendingSpawnItem(itemName);
    } else if (!item->dealerItem) {
        if (!gameStatics().replayPlaying) GameData::SetItemUnlocked(itemName);
        if (!isOneOf(kUnlockOnly, itemName)) GameData::AddPendingSpawnItem(itemName);
    }
    return true;
}

// Coins mark the beat of the pickup; an entity's diamonds are counted.
void Player::collectCoinsAndDiamonds(const String& itemName, const Item* item) {
    // A gift has no entity to read an amount from, so it leaves the coin beat and the diamonds to
    // applyNamedEffect.
    if (!item) return;
    if (flag(itemName, u"isCoin")) coinPickupBeat = playerBeat(number);
    if (flag(itemName, u"isDiamond") && !gameStatics().replayPlaying) {
        PlayerStatics& statics = playerStatics();
        statics.numDiamonds = wrappingSum(statics.numDiamonds, item->data);
    }
}

void Player::applyNamedEffect(const String& item) {
    PlayerStatics& statics = playerStatics();
    if (isHoard(item)) {
        // The digit in the name does not matter, only the zone: any hoard taken in zone 3 adds 15
        // diamonds.
        if (!gameStatics().replayPlaying) statics.numDiamonds += 5 * runState().currentZone;
    } else if (isBigCoinPile(item)) {
        // Unlike collectCoinsAndDiamonds, this marks the coin beat for gifts as well.
        coinPickupBeat = playerBeat(number);
    } else if (item == u"head_crown_of_thorns") {
        Hit(u"crownOfThorns", 1, -1, nullptr, false, 0);
    } else if (item == u"feet_boots_pain") {
        Hit(u"BOOTS OF PAIN", 3, -1, nullptr, false, 0);
    } else if (item == u"ring_pain") {
        Hit(u"RING OF PAIN", 1, -1, nullptr, false, 0);
    } else if (isPermHeart(item)) {
        // The hearts of every player are renewed, not just those of the one who took the item.
        // Outside the all-zones mode Reset raises the 0 to the settings maximum.
        for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
            if (Player* p = PlayerAt(i)) p->health->Reset(0);
        }
    } else if (item == u"bomb") {
        bombCount += 1;
    } else if (item == u"bomb_3") {
        bombCount += 3;
    } else if (item == u"head_blast_helm") {
        // The bombs come once per inventory: taking the helm twice adds 3, not 6, until
        // ClearInventory lowers the flag. The grenade charm below follows the same rule with its
        // own flag.
        if (!blastHelmBombsGiven) bombCount += 3;
        blastHelmBombsGiven = true;
    } else if (item == u"charm_grenade") {
        if (!grenadeCharmBombsGiven) bombCount += 3;
        grenadeCharmBombsGiven = true;
    } else if (flag(item, u"isSpell") && item != u"spell_transform") {
        const std::array<String, 2>& spells = gameStatics().spellSlots;
        // Spells are looked up in the shared spell slots rather than in this player's slot map,
        // and a match only flags the HUD.
        if ((spells[0] == item || spells[1] == item) && !hudSlotChanged.empty()) hudSlotChanged[0] = true;
    }
}

}  // namespace ossar
