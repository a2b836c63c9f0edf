/*
 * Answers questions about the players, such as who holds an item, who stands on a square or who is
 * nearest, by walking the first numPlayers slots of the shared game state. Lookups go through
 * PlayerAt, which gives null for a slot without a player, so the loops test the pointer before
 * they read it. The named item questions keep one answer per frame in PlayerStatics, so a pickup
 * or loss later in the same frame stays unseen until the next frame or until the entry is
 * invalidated. InstallPlayerQueries offers some of the same answers through the PlayerQueries
 * interface.
 */
#include <cmath>

#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
constexpr int32_t kFarWestX = -179;
constexpr float kTargetRange = 3.0f;

// The item names are read only when the stored frame is stale. A given cache entry must therefore
// be asked with the same names everywhere, or one caller would get the answer to another caller's
// question.
bool cached(PlayerCache which, std::u16string_view item, std::u16string_view orItem = {}) {
    FrameCache& cache = playerStatics().caches[static_cast<size_t>(which)];
    const int32_t frame = gameStatics().frameCounter;
    if (cache.frame != frame) {
        cache.frame = frame;
        cache.answer = AnyPlayerHasItem(item) || (!orItem.empty() && AnyPlayerHasItem(orItem));
    }
    return cache.answer;
}

class ModelQueries final : public PlayerQueries {
public:
    // The ossar:: qualifier reaches the free function; without it the name would find this member
    // and call itself forever.
    bool AnyPlayerHasItem(std::u16string_view name) const override { return ossar::AnyPlayerHasItem(name); }
    int32_t PlayerCount() const override { return gameStatics().numPlayers; }
    bool PlayerHasItem(int32_t player, std::u16string_view name) const override {
        const Player* p = PlayerAt(player);
        return p && p->HasItem(name);
    }
    int32_t PlayerCharacter(int32_t player) const override {
        const Player* p = PlayerAt(player);
        // A missing player reads as character -1.
        return p ? p->character : -1;
    }
};
}  // namespace

// An index out of range, an empty slot and an object that is not a Player all give null, so
// callers need one test only.
Ref<Player> PlayerRefAt(int32_t i) {
    const GameStatics& statics = gameStatics();
    if (i < 0 || i >= GameStatics::kPlayerSlots) return nullptr;
    return std::dynamic_pointer_cast<Player>(statics.players[static_cast<size_t>(i)]);
}

// The temporary reference is gone when this returns. The raw pointer stays valid only while
// another owner, such as the slot, still holds the player.
Player* PlayerAt(int32_t i) { return PlayerRefAt(i).get(); }

bool AnyPlayerHasItem(std::u16string_view item, bool ignoreBatForm) {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        const Player* p = PlayerAt(i);
        if (p && p->HasItem(item, ignoreBatForm)) return true;
    }
    return false;
}

bool LocalPlayerHasItem(std::u16string_view item) {
    const Player* p = PlayerAt(playerStatics().localPlayerIndex);
    return p && p->HasItem(item);
}

bool AnyPlayerHasTelepathy() {
    return cached(PlayerCache::Telepathy, u"head_circlet_telepathy", u"head_sonar");
}
bool AnyPlayerHasGlassTorch() { return cached(PlayerCache::GlassTorch, u"torch_glass"); }
bool AnyPlayerHasNazarCharm() { return cached(PlayerCache::NazarCharm, u"charm_nazar"); }
bool AnyPlayerHasWallTorch() { return cached(PlayerCache::WallTorch, u"torch_walls"); }
bool AnyPlayerHasMonocle() { return cached(PlayerCache::Monocle, u"head_monocle"); }
bool AnyPlayerHasRingOfShadows() { return cached(PlayerCache::RingOfShadows, u"ring_shadows"); }
bool AnyPlayerHasLuck() { return cached(PlayerCache::Luck, u"ring_luck", u"charm_luck"); }
bool AnyPlayerHasMap() { return cached(PlayerCache::Map, u"misc_map"); }
bool AnyPlayerHasCompass() { return cached(PlayerCache::Compass, u"misc_compass"); }
// The two answers keep separate cache entries, and the second is not looked up when the first is
// true.
bool AnyPlayerHasTelepathyOrGlassTorch() { return AnyPlayerHasTelepathy() || AnyPlayerHasGlassTorch(); }

// Two players still count as solo when the one in slot 1 is a companion. With no players the
// answer is false.
bool IsSoloRun() {
    const int32_t count = gameStatics().numPlayers;
    if (count == 1) return true;
    const Player* second = PlayerAt(1);
    return count == 2 && second && second->companion;
}

bool AnyPlayerInFarWest() {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        const Player* p = PlayerAt(i);
        // The bound is exclusive: x = -180 counts, x = -179 does not.
        if (p && !p->deleted && p->x < kFarWestX) return true;
    }
    return false;
}

bool AnyLivingPlayerFloorFlag() {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        const Player* p = PlayerAt(i);
        if (p && !p->deleted && p->floorFlag) return true;
    }
    return false;
}

Player* GetPlayerAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        Player* p = PlayerAt(i);
        if (p && !p->deleted && p->x == x && p->y == y) return p;
    }
    return nullptr;
}

bool IsPlayerAt(int32_t x, int32_t y) { return GetPlayerAt(x, y) != nullptr; }

// Players marked deleted take part here, unlike in GetPlayerAt. On equal distances the lower slot
// wins, and if no distance is below 99999 the result is the player at firstPlayerIndex, which may
// be null.
Player* ClosestPlayerTo(int32_t x, int32_t y) {
    Player* best = PlayerAt(gameStatics().firstPlayerIndex);
    float bestDistance = 99999.0f;
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        Player* p = PlayerAt(i);
        if (!p) continue;
        const float d = GetDistance(x, y, p->x, p->y);
        if (bestDistance > d) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

namespace {
// Stops at the first player whose character passes the test; deleted players are asked too.
template <class Test>
bool anyCharacter(Test&& test) {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        const Player* p = PlayerAt(i);
        if (p && test(p->character)) return true;
    }
    return false;
}
}  // namespace

// Character 2 has its zones 2 and 3 swapped: this question reads its zone 3 flag, and the zone 3
// question below reads its zone 2 flag. Change the two together.
bool AnyCurrentCharacterZone2Unlocked() {
    return anyCharacter(
        [](int32_t c) { return c == 2 ? GameData::GetZone3Unlocked(2) : GameData::GetZone2Unlocked(c); });
}

bool AnyCurrentCharacterZone3Unlocked() {
    return anyCharacter(
        [](int32_t c) { return c == 2 ? GameData::GetZone2Unlocked(2) : GameData::GetZone3Unlocked(c); });
}

bool AnyCurrentCharacterZone3UnlockedNotChar2() {
    return anyCharacter([](int32_t c) { return c != 2 && GameData::GetZone3Unlocked(c); });
}

// Unlike ClosestPlayerTo there is no fallback, so callers must expect null when no player
// qualifies.
Player* ClosestTargetablePlayerTo(int32_t x, int32_t y, bool ignorePhasing) {
    Player* best = nullptr;
    float bestDistance = 99999.0f;
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        Player* p = PlayerAt(i);
        if (!p) continue;
        // Differences and squares are taken unsigned because signed overflow would be undefined.
        // If the wrapped sum reads as negative, the root is NaN, the comparisons with it fail and
        // this player is not chosen.
        const uint32_t dx = static_cast<uint32_t>(x) - static_cast<uint32_t>(p->x);
        const uint32_t dy = static_cast<uint32_t>(y) - static_cast<uint32_t>(p->y);
        const auto sum = static_cast<int32_t>(dx * dx + dy * dy);
        const auto d = static_cast<float>(std::sqrt(static_cast<double>(sum)));
        if (d > kTargetRange && p->GetSlotItem(u"head") != u"head_ninja_mask") continue;
        // A phasing player standing inside a wall is passed over unless the caller asks to ignore
        // phasing.
        if (!ignorePhasing && p->HasPhasing() && IsWallAt(p->x, p->y, false)) continue;
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// The run flag gives phasing to every player, with or without the ring.
bool Player::HasPhasing() const { return HasItem(u"ring_phasing") || runState().phasingRunFlag; }

int32_t Player::GetShadowsTorchLevel() const {
    return HasItem(u"ring_shadows") && HasItem(u"head_miners_cap") ? 3 : 1;
}

// This cache lives in the player, so ResetPlayerCaches does not clear it; it refreshes when the
// frame counter changes.
float Player::GetShadowsTorchLevelCached() {
    const int32_t frame = gameStatics().frameCounter;
    if (torchLevelCacheFrame != frame) {
        torchLevelCacheFrame = frame;
        torchLevelCacheValue = static_cast<float>(GetShadowsTorchLevel());
    }
    return torchLevelCacheValue;
}

// The shadows ring overrides any torch. Otherwise the radius grows by 1.25 for each point of the
// torch's data: a value of 2 gives 1.75 + 2.5 = 4.25.
float Player::GetLightRadius() const {
    if (HasItem(u"ring_shadows")) return 1.25f;
    if (torchName == Item::kNoItem) return 1.75f;
    return static_cast<float>(1.75 + 1.25 * static_cast<double>(Item::GetDataOfItem(torchName)));
}

// The caller gets a borrowed pointer, null when the chosen form has no weapon.
Weapon* Player::GetWeapon(bool ignoreBatForm) const {
    return batForm && !ignoreBatForm ? batWeapon.get() : weapon.get();
}

// Sums up to three independent sources, so the result runs from 0 to 3. Standing on tile type 20
// with the electric dagger and no charge gives 2; flying over the same tile gives 1.
int32_t Player::GetElectricLevel() const {
    if (character == 6) return 0;
    int32_t level = 0;
    if (!flying) {
        const Tile* tile = Level::GetTileAt(x, y);
        if (tile && (tile->type == 20 || tile->type == 118)) level += 1;
    }
    const Weapon* inUse = batForm ? batWeapon.get() : weapon.get();
    if (inUse && inUse->name == u"weapon_dagger_electric") level += 1;
    if (chargedFlag) level += 1;
    return level;
}

bool Player::CharacterShunsWeapons() const {
    return character == 1 || character == 2 || character == 4 || character == 6 || character == 7;
}

void InstallPlayerQueries() {
    // Static storage keeps the object alive after the function returns, so the pointer handed over
    // does not dangle.
    static ModelQueries queries;
    SetPlayerQueries(&queries);
}

}  // namespace ossar
