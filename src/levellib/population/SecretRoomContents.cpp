/*
 * Walks the floor's room list and fills each secret room and vault. FillSecretRooms picks variant
 * A, B or C by zone; the variant sets up a VariantRun, and fillAll hands the matching rooms to
 * fillRoom. Outside vaults, fillRoom settles what the floor owes first, the locked shop's bomb and
 * then the key, before it turns to the ordinary recipes. The bomb's pending flag lives in the
 * shared level state, the key's in the VariantRun. A and B return false if either is still pending
 * after the walk, while C returns true regardless.
 */
#include "levellib/population/SecretRoomContents.h"

#include <array>
#include <vector>

#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemRolls.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomData.h"
#include "levellib/population/SecretRoomRecipes.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int32_t kVaultKind = 7;
constexpr int32_t kSecretKind = 5;

// State carried through one walk: keyPending drops to false once a room takes the key, so a floor
// gets at most one.
struct VariantRun {
    SecretVariant variant;
    bool keyPending;
    const char16_t* key;
};

bool noSpecialMode() {
    const RunState& run = runState();
    return !run.allZonesMode && !run.dancePadMode && !run.levelModeFlag;
}

bool treasureFloor(SecretVariant variant) {
    const int32_t floor = runState().currentLevel;
    return floor == 3 || (variant == SecretVariant::C && floor == 2);
}

void fillVault(SecretVariant variant, const RoomData& room) {
    if (variant == SecretVariant::C)
        CreateRoomAt(room.x, room.y, room.w, room.h, kVaultKind, kTileStoneWall, 1, true);
    // One of six values gives the treasure. On other floors the draw is not made at all, because
    // the floor test comes first.
    if (treasureFloor(variant) && RandomIntInRange(0, 5) == 0)
        FillTreasureSecretRoom(room);
    else
        New<Item>()->New(room.x + 2, room.y + 2, u"misc_potion", false, -1, false);
}

void hideLockedShopBomb(const RoomData& room) {
    const Ref<Point> c = SecretRoomPoint(room);
    // With no free cell the flag stays set, so the next secret room that is not a vault tries
    // again.
    if (!c) return;
    // Coins settle the debt too when the run flag is set. Otherwise draws of 0 to 44 out of 0 to
    // 100 give bomb_3 and the rest give bomb.
    if ((runState().runFlags & kCoinsForBombsFlag) != 0)
        PlaceSecretCoins(c->x, c->y);
    else
        New<Item>()->New(c->x, c->y, RandomIntInRange(0, 100) <= 44 ? u"bomb_3" : u"bomb", false, -1, false);
    levelState().lockedShopBombPending = false;
}

void fillRoom(VariantRun& fill, const RoomData& room) {
    // Drawn before the branch is chosen, so vaults and the bomb and key rooms use up a number too.
    // Moving it into the last branch would shift the draws that follow.
    const int32_t h = RandomIntInRange(0, 100);
    if (room.kind == kVaultKind) {
        fillVault(fill.variant, room);
    } else if (levelState().lockedShopBombPending) {
        hideLockedShopBomb(room);
    } else if (fill.keyPending) {
        // The key goes to a fixed cell without a search, so the first room that gets here settles
        // it.
        New<Item>()->New(room.x + 1, room.y + 1, fill.key, false, -1, false);
        fill.keyPending = false;
    } else {
        FillOrdinarySecretRoom(fill.variant, room, h);
    }
}

void fillAll(VariantRun& fill) {
    // A copy is walked, so changes to the level's own list during the fill cannot disturb the
    // loop.
    const std::vector<Ref<RoomData>> rooms = levelState().rooms;
    for (const Ref<RoomData>& room : rooms)
        if (room->kind == kSecretKind || room->kind == kVaultKind) fillRoom(fill, *room);
}

void log(const char16_t* text) { (void)text; }

struct Guard {
    int32_t a;
    int32_t b;
    int32_t kind;  // 0 bat, 1 skeleton knight, 2 monkey, 3 skeleton mage, 4 armored skeleton
};

void placeGuard(int32_t x, int32_t y, int32_t kind) {
    switch (kind) {
        case 0:
            New<Bat>()->New(x, y, 2);
            break;
        case 1:
            New<SkeletonKnight>()->New(x, y, 3);
            break;
        case 2:
            New<Monkey>()->New(x, y, 2);
            break;
        case 3:
            New<SkeletonMage>()->New(x, y, 3);
            break;
        default:
            New<ArmoredSkeleton>()->New(x, y, 3);
    }
}

String treasurePrize(int32_t group) {
    static const std::array<std::vector<const char16_t*>, 6> kGroups{{
        {u"weapon_obsidian_bow", u"spell_shield"},
        {u"misc_potion"},
        {u"weapon_obsidian_crossbow", u"spell_freeze_enemies", u"weapon_titanium_longsword"},
        {u"weapon_blunderbuss", u"spell_fireball", u"spell_bomb", u"weapon_golden_harp"},
        {u"armor_heavyplate", u"spell_bomb"},
        {u"weapon_rifle", u"spell_transmute", u"weapon_obsidian_staff"},
    }};
    const std::vector<const char16_t*>& names = kGroups[static_cast<size_t>(group)];
    // Names are tried in order of preference, and the last is returned without a check so that a
    // group cannot come up empty. In group 0 a disallowed bow gives spell_shield; group 1 skips
    // the loop and gives misc_potion.
    for (size_t i = 0; i + 1 < names.size(); ++i)
        if (Item::IsItemNameAllowed(names[i])) return names[i];
    return names.back();
}
}  // namespace

bool FillSecretRooms() {
    switch (runState().currentZone) {
        case 4:
            return FillSecretRoomsC();
        case 2:
            return FillSecretRoomsA();
        default:
            return FillSecretRoomsB();
    }
}

bool FillSecretRoomsA() {
    const bool key =
        runState().currentLevel == 2 && !GameData::GetNpcFlag(u"diamonddealer") && noSpecialMode();
    VariantRun fill{SecretVariant::A, key, u"misc_glass_key"};
    fillAll(fill);
    const bool bombPending = levelState().lockedShopBombPending;
    if (bombPending) log(u"FILLSECRETROOMS: Utterly failed to place bomb for 'locked' shop!");
    if (fill.keyPending) log(u"FILLSECRETROOMS: Failed to place NPC!");
    return !bombPending && !fill.keyPending;
}

bool FillSecretRoomsB() {
    const RunState& run = runState();
    // Variant B serves several zones, so it tests for zone 1 itself; variant A gets zone 2 from
    // the switch in FillSecretRooms.
    const bool key =
        run.currentZone == 1 && run.currentLevel == 2 && !GameData::GetNpcFlag(u"merlin") && noSpecialMode();
    VariantRun fill{SecretVariant::B, key, u"misc_golden_key"};
    fillAll(fill);
    if (levelState().lockedShopBombPending) {
        log(u"FILLSECRETROOMS: Utterly failed to place bomb for locked shop!");
        return false;
    }
    if (fill.keyPending) {
        log(u"FILLSECRETROOMS: Failed to place golden key!");
        return false;
    }
    return true;
}

bool FillSecretRoomsC() {
    // No key is owed here, so the key name is not read.
    VariantRun fill{SecretVariant::C, false, u""};
    fillAll(fill);
    return true;
}

void FillTreasureSecretRoom(const RoomData& room) {
    // One table serves both loops: offsets 1 to 3 from the room's corner, so a room at (10, 20) is
    // filled from (11, 21) to (13, 23).
    static constexpr std::array<Guard, 9> kGuards{
        {{1, 1, 0}, {2, 1, 1}, {3, 1, 0}, {1, 2, 2}, {2, 2, 3}, {3, 2, 2}, {1, 3, 0}, {2, 3, 4}, {3, 3, 0}}};
    const String prize = treasurePrize(RandomIntInRange(0, 5));
    New<Item>()->New(room.x + 2, room.y + 2, prize, false, -1, false);
    // Fetched once, so the eight coin cells share the same item name.
    const String coins = CoinItemName(10);
    // The middle cell is left out because it holds the prize. The guard loop below does include
    // it, which makes nine guards to eight coins.
    for (const Guard& cell : kGuards)
        if (cell.a != 2 || cell.b != 2)
            New<Item>()->New(room.x + cell.a, room.y + cell.b, coins, false, -1, false);
    for (const Guard& guard : kGuards) placeGuard(room.x + guard.a, room.y + guard.b, guard.kind);
}

}  // namespace ossar
