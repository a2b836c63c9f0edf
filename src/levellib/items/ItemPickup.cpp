/*
 * Handles a player taking an item: refusals first, then side effects, then removal or keeping. The
 * name of the taken item is returned, or kNoItem when nothing was taken.
 */
#include <algorithm>
#include <array>

#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/game/Audio.h"
#include "levellib/items/Item.h"
#include "levellib/player/Player.h"

namespace ossar {

namespace {
constexpr std::array<std::u16string_view, 5> kKeys = {u"misc_key", u"misc_golden_key", u"misc_golden_key2",
                                                      u"misc_golden_key3", u"misc_glass_key"};
constexpr int32_t kLeaperCharacter = 11;
constexpr int32_t kLuteStealPhase = 1;

bool isKey(std::u16string_view name) { return std::find(kKeys.begin(), kKeys.end(), name) != kKeys.end(); }

bool mayNotTake(const Item& item, const Player& player) {
    // A key is refused only if the player already holds that same key.
    if (isKey(item.name) && player.HasItem(item.name)) return true;
    // Characters who shun weapons leave kept items alone.
    if (item.keepOnPickup && player.CharacterShunsWeapons()) return true;
    return player.character == kLeaperCharacter &&
           (item.name == u"feet_boots_leaping" || item.name == u"feet_boots_lunging");
}

// The final boss notices once that its lute was taken.
void markLuteTaken() {
    const Ref<Enemy> boss = enemyReferences().finalBoss.get();
    // The cast gives null both for no boss and for a boss of another type.
    auto* waltzer = dynamic_cast<Bonewaltzer*>(boss.get());
    if (waltzer && waltzer->phase == kLuteStealPhase && !waltzer->luteAnnounced)
        waltzer->luteAnnounced = true;
}
}  // namespace

String Item::Pickup(Player& player) {
    if (deleted) return String(kNoItem);
    if (mayNotTake(*this, player)) return RefusePickup(*this, player);
    if (name == u"weapon_golden_lute") {
        // This refusal must come before the boss is marked, or a refused lute would count as
        // taken.
        if (player.companion) return RefusePickup(*this, player);
        markLuteTaken();
    }
    // Past this point the pickup succeeds, so a refused item leaves the other choices in place.
    if (choiceItem) RemoveNearbyChoiceItems(*this);
    if (!hasOrigin && !HasFlag(u"isCoin") && !HasFlag(u"isDiamond"))
        player.beatTimers[1] = Audio::GetClosestBeatNum();
    const String taken = name;
    if (keepOnPickup) {
        originX = x;
        originY = y;
    } else {
        // Dying may release the last other reference, so this one keeps the object alive until Die
        // has returned.
        const Ref<Item> keepAlive = self<Item>();
        Die();
    }
    return taken;
}

String Item::RefusePickup(Item& /*item*/, Player& /*player*/) { return String(kNoItem); }

}  // namespace ossar
