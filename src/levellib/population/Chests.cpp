/*
 * Fills a floor with containers by drawing random rooms, then a cell inside the drawn room, until
 * something is placed or the draws run out. RoomDraws carries the budget and the rooms already
 * used for one placement call, so two calls may use the same room. PlaceChests counts down the
 * level's own chestsRemaining, while its other choices live in local flags. PlaceLockedChests
 * creates no chest: it converts unfilled ones, so it has an effect only once chests stand on the
 * floor.
 */
#include "levellib/population/Chests.h"

#include <set>

#include "levellib/enemies/Crate.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Chest.h"
#include "levellib/items/Item.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomData.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
bool isOrdinaryRoom(const RoomData& room) {
    return !(room.kind == 3 || room.kind == 5 || room.kind == 7 || room.exitRoom);
}

// No corridor opening beside the cell, and no door.
bool isDoorFree(const Point& c) {
    const int32_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps)
        if (Level::GetTileTypeAt(c.x + step[0], c.y + step[1]) == kTileCorridor) return false;
    return !IsNextToDoor(c.x, c.y);
}

// Room draws over the room list: each draw spends one of 99, and only a room not drawn before
// and neither a shop, a secret room nor the exit room is handed out.
class RoomDraws {
public:
    // Keeps a reference, so the room list must outlive this object. The list must also hold a
    // room, or Draw would ask for an index between 0 and -1; both callers return early on an empty
    // list.
    explicit RoomDraws(const std::vector<Ref<RoomData>>& rooms) : rooms_(rooms) {}
    bool Left() const { return draws_ < kRoomDraws; }
    // Null means that this draw was wasted, not that the rooms are used up, so callers go on while
    // Left() holds. A repeated or unsuitable room still costs a draw, which ends the loop even
    // when every ordinary room has been used.
    const RoomData* Draw() {
        ++draws_;
        const int32_t i = RandomIntInRange(0, static_cast<int32_t>(rooms_.size()) - 1);
        const RoomData& room = *rooms_[static_cast<size_t>(i)];
        if (tried_.count(i) != 0 || !isOrdinaryRoom(room)) return nullptr;
        tried_.insert(i);
        return &room;
    }

private:
    const std::vector<Ref<RoomData>>& rooms_;
    std::set<int32_t> tried_;
    int32_t draws_ = 0;
};

Ref<Point> freeCellOf(const RoomData& room) {
    return GetFreePointInRect(room.x, room.y, room.w, room.h, true, true, false);
}

// A door-free free cell of the room in 40 attempts; else the last attempt's cell (maybe null).
Ref<Point> chestCellOf(const RoomData& room) {
    Ref<Point> c;
    for (int32_t attempt = 0; attempt < kCellAttempts; ++attempt) {
        c = freeCellOf(room);
        if (c && isDoorFree(*c)) return c;
    }
    return c;
}

// The draw runs from 0 to 99 and the limit is inclusive, so the chance is 1 in 100 on level 1,
// then 4, 8, 11, and 14 from level 5 on. A level of 0 or less must return early, because it would
// index before the table.
bool mimicComesUp(int32_t draw, int32_t level) {
    if (level <= 0) return false;
    static constexpr int32_t kLimits[] = {0, 3, 7, 10, 13};
    return draw <= kLimits[std::min(level, 5) - 1];
}

bool currentPlayerHas(std::u16string_view item) {
    return playerQueries().PlayerHasItem(playerStatics().localPlayerIndex, item);
}

// A pending spawn item fills the weapon chest only when it is a weapon.
String pendingWeapon() {
    String weapon;
    for (int32_t i = 0; i < GameData::GetNumPendingSpawnItems(); ++i) {
        const String name = fromInt(GameData::GetPendingSpawnItem());
        if (Item::GetSlotOfItem(name) != u"weapon") continue;
        GameData::RemovePendingSpawnItem(name);
        weapon = name;
    }
    return weapon;
}

void placeWeaponChest(const Point& c) {
    String name = pendingWeapon();
    // The two numbers are drawn only when no pending weapon was found, so a pending weapon leaves
    // the later random sequence two draws earlier.
    if (name.empty()) {
        const int32_t a = RandomIntInRange(0, 99);
        const int32_t b = RandomIntInRange(0, 99);
        name = WeaponChestItem(a, b);
    }
    New<Chest>()->New(c.x, c.y, name, false, false, false, 0);
}

// For k from 0 to 9 this gives level 3 once, level 2 once and level 1 eight times in ten.
int32_t mimicLevel(int32_t k) { return k == 0 ? 3 : k == 1 ? 2 : 1; }
}  // namespace

// Of a's 100 values, 25 give titanium, one gives obsidian and the rest no prefix. For b, 0 to 40
// is a broadsword, 41 to 55 a rapier, 56 to 80 a spear and the rest a whip; either run flag turns
// the spear range into whips too. So a = 10 and b = 60 make weapon_titanium_spear without those
// flags.
String WeaponChestItem(int32_t a, int32_t b) {
    const char16_t* material = a <= 24 ? u"titanium_" : a == 25 ? u"obsidian_" : u"";
    const bool whip = b > 80 || (runState().runFlags & (0x100 | 0x1000)) != 0;
    const char16_t* kind = b <= 40 ? u"broadsword" : b <= 55 ? u"rapier" : whip ? u"whip" : u"spear";
    return String(u"weapon_") + material + kind;
}

void PlaceCrateOrTrapChestAt(int32_t x, int32_t y) {
    const RunState& run = runState();
    // The short circuit skips the percentage draw at depth 1 outside all-zones mode. The draw of t
    // below is made in either case: it picks 4 or 5 for a trap chest, 0 or 1 for a crate.
    const bool trapChest = (run.allZonesMode || run.currentDepth > 1) && RandomIntInRange(1, 100) <= 3;
    const int32_t t = RandomIntInRange(0, 1);
    if (trapChest) {
        New<TrapChest>()->New(x, y, 4 + t);
    } else {
        New<Crate>()->New(x, y, t, String(Item::kNoItem));
    }
}

// With no rooms there is nothing to draw over: no draw is made and nothing is placed.
void PlaceCrateOrBarrel() {
    constexpr std::u16string_view line = u"CREATEMAP: Placing crate or barrel";
    (void)line;
    const std::vector<Ref<RoomData>>& rooms = levelState().rooms;
    if (rooms.empty()) return;
    RoomDraws draws(rooms);
    while (draws.Left()) {
        const RoomData* room = draws.Draw();
        if (!room) continue;
        // Unlike chestCellOf, this never settles for a cell beside a door: after 40 failures it
        // moves on to another room, and may end with nothing placed.
        for (int32_t attempt = 0; attempt < kCellAttempts; ++attempt) {
            const Ref<Point> c = freeCellOf(*room);
            if (!c || !isDoorFree(*c)) continue;
            PlaceCrateOrTrapChestAt(c->x, c->y);
            return;
        }
    }
    constexpr std::u16string_view failure = u"CREATEMAP: ********* Failed to place a crate or barrel";
    (void)failure;
}

void PlaceChests(bool weaponChest) {
    const std::vector<Ref<RoomData>>& rooms = levelState().rooms;
    if (rooms.empty()) return;
    const RunState& run = runState();
    bool mimicChance = mimicComesUp(RandomIntInRange(0, 99), run.currentLevel);
    const bool holdsBroadsword = currentPlayerHas(u"weapon_broadsword");
    weaponChest = weaponChest && !run.allZonesMode && (run.runFlags & 0x800) == 0 && !holdsBroadsword;
    // A reference, so each decrement below changes the level state itself.
    int32_t& remaining = levelState().chestsRemaining;
    bool diamondsPlaced = false;
    RoomDraws draws(rooms);
    // The second condition can admit a pass with nothing remaining. Such a pass can still place a
    // weapon chest or the diamonds, but the mimic and plain chest branches then create nothing.
    while ((remaining > 0 || AddChestUnlockedForLevel(run)) && draws.Left()) {
        const RoomData* room = draws.Draw();
        if (!room) continue;
        const Ref<Point> c = chestCellOf(*room);
        if (!c) continue;
        // With three chests remaining, a mimic due and no weapon chest, successive passes place
        // diamonds, the mimic and a plain chest. A weapon chest takes the first pass and moves the
        // diamonds to the second. All-zones mode skips the diamonds.
        if (weaponChest && !(mimicChance && diamondsPlaced)) {
            placeWeaponChest(*c);
        } else if (mimicChance && (diamondsPlaced || run.allZonesMode)) {
            const int32_t k = RandomIntInRange(0, 9);
            if (remaining > 0) New<TrapChest>()->New(c->x, c->y, mimicLevel(k));
            mimicChance = false;
        } else if (diamondsPlaced || run.allZonesMode) {
            if (remaining > 0) New<Chest>()->New(c->x, c->y, Item::kNoItem, false, false, false, 0);
        } else {
            Level::PlaceZoneAppropriateNumberOfDiamondsAt(c->x, c->y);
            diamondsPlaced = true;
        }
        // Reached only when a cell was found, so a failed room costs a draw but neither a chest
        // nor the weapon chest's turn.
        --remaining;
        weaponChest = false;
    }
}

void PlaceLockedChests() {
    constexpr std::u16string_view line = u"PLACELOCKEDCHESTS: Deciding on locked chests";
    (void)line;
    // Draws 0 to 15 go on, which is 16 in 100.
    if (RandomIntInRange(0, 99) > 15) return;
    // Both counts are tested before anything changes, so a floor lacking either kind keeps its
    // chests as they are.
    if (Chest::CountUnfilledChests() <= 0 || Chest::CountUnfilledChestsB() <= 0) return;
    constexpr std::u16string_view placing = u"PLACELOCKEDCHESTS: Placing locked chest and key";
    (void)placing;
    const Ref<Chest> key = Chest::FindUnfilledChest();
    New<Item>()->New(key->x, key->y, u"misc_key", false, -1, false);
    key->Die();
    const Ref<Chest> locked = Chest::FindUnfilledChestB();
    // The locked chest is the existing object altered in place, so it keeps its cell; the key lies
    // where the other chest stood.
    locked->sprite = Sprite::New(u"entities/chest_locked.png");
    locked->locked = true;
    locked->lockedAgain = true;
}

}  // namespace ossar
