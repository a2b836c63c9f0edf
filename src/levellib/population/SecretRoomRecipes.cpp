/*
 * Chooses and builds the contents of an ordinary secret room. FillOrdinarySecretRoom passes the
 * caller's draw h to SecretRecipeOf, which weighs it with the variant, the room size and the run
 * mode, and then calls the matching Place function; the enemy recipe reads h again to split its
 * own cases. Two fields of the level state link the rooms of a floor: chestsRemaining, a budget
 * that chests and mimics use up, and secretCratePlaced, which lets the special crate appear once.
 * Objects without a fixed cell ask SecretRoomPoint for one, and a null answer drops that object
 * without reporting a failure.
 */
#include "levellib/population/SecretRoomRecipes.h"

#include <algorithm>
#include <array>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Chest.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomData.h"
#include "levellib/population/Chests.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/BombTrap.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/TrapDoor.h"

namespace ossar {

namespace {
// Inner cells sit at offsets 1 to w - 1 and 1 to h - 1, so a big room has at least 3 by 3 of them.
// The two tests are not opposites: a room of 3 by 5 is neither big nor small.
bool bigRoom(const RoomData& room) { return room.w > 3 && room.h > 3; }
bool smallRoom(const RoomData& room) { return room.w <= 3 && room.h <= 3; }

// Zone 5 prefers fewer kinds: on floor 3 always, elsewhere when a coin comes up (drawn only in
// zone 5 off floor 3).
bool zone5Narrow() {
    const RunState& run = runState();
    return run.currentZone == 5 && (run.currentLevel == 3 || RandomBool());
}

// The highest draw from 0 to 99 that still makes a mimic: floor 2 gives 9, which is ten values in
// a hundred. Floors from 5 on share 18, and -1 is below any draw.
int32_t mimicLimit(int32_t floor) {
    if (floor <= 0) return -1;
    static constexpr std::array<int32_t, 5> kLimits{3, 9, 12, 15, 18};
    return kLimits[static_cast<size_t>(std::min(floor, 5) - 1)];
}

// Of ten values, 0 gives level 3 and 1 gives level 2, but variant A turns that 1 into level 1.
int32_t mimicLevel(SecretVariant variant) {
    const int32_t k = RandomIntInRange(0, 9);
    if (k == 0) return 3;
    return k == 1 && variant != SecretVariant::A ? 2 : 1;
}

// Takes from the budget without testing it; whether a chest may still be spent is the caller's
// decision.
void spendChestOn(const Point& c) {
    PlaceSecretRoomChest(c.x, c.y);
    --levelState().chestsRemaining;
}

void placeCrossTraps(int32_t kind, const RoomData& room) {
    // The arms surround the middle cell (2, 2), and each bounce direction points towards it: the
    // trap on the left sends right. Spikes and trap doors use the cells and ignore the direction.
    static constexpr std::array<std::array<int32_t, 3>, 4> kArms{
        {{1, 2, kBounceRight}, {3, 2, kBounceLeft}, {2, 1, kBounceDown}, {2, 3, kBounceUp}}};
    for (const auto& [a, b, direction] : kArms) {
        const int32_t x = room.x + a;
        const int32_t y = room.y + b;
        if (kind == 0)
            New<BounceTrap>()->New(x, y, direction)->replaceable = false;
        else if (kind == 1)
            New<SpikeTrap>()->New(x, y);
        else
            New<TrapDoor>()->New(x, y);
    }
}

void placeTrapRoomTrap(SecretVariant variant, const Point& c) {
    // One of eleven values gives a bomb trap and skips the choice below.
    if (RandomIntInRange(0, 10) == 0) {
        New<BombTrap>()->New(c.x, c.y);
        return;
    }
    bool spike;
    // Variant B leans towards spikes. The chain stops at the first hit, so the second coin is
    // tossed only after the first misses, and zone5Narrow is asked only after both miss. The two
    // coins alone give a spike in three of four cases.
    if (variant == SecretVariant::B)
        spike = RandomIntInRange(0, 1) == 0 || RandomIntInRange(0, 1) == 0 || zone5Narrow();
    else
        spike = RandomIntInRange(0, 1) == 0;
    if (spike)
        New<SpikeTrap>()->New(c.x, c.y);
    else
        New<TrapDoor>()->New(c.x, c.y);
}

// The number of inner cells, with one line of wall taken off each side length: a 5 by 4 room gives
// 4 * 3 = 12.
int32_t cellsOf(const RoomData& room) { return (room.w - 1) * (room.h - 1); }

template <class Kind>
void fillWith(const RoomData& room, int32_t level) {
    // Makes one search per inner cell. A search that finds nothing costs its enemy, so cells
    // already taken thin out the pack instead of looping on.
    for (int32_t i = cellsOf(room); i > 0; --i)
        if (const Ref<Point> c = SecretRoomPoint(room))
            New<Kind>()->New(c->x, c->y, level)->secretRoomEnemy = true;
}

void placeBats(SecretVariant variant, const RoomData& room) {
    int32_t level = 1;
    if (RandomIntInRange(0, 4) == 0) {
        const Ref<Point> c = SecretRoomPoint(room);
        // Outside all-zones mode this chest is placed whatever the budget says, so chestsRemaining
        // can fall below zero; the > 0 and < 1 tests in PlaceSecretChest read that as used up.
        if (c && (!runState().allZonesMode || levelState().chestsRemaining > 0)) spendChestOn(*c);
        // The higher level follows from the draw, not from the chest, so it holds even when no
        // chest was placed.
        level = variant == SecretVariant::B ? 2 : 4;
    }
    fillWith<Bat>(room, level);
}

void placeSkeletons(const RoomData& room) {
    const int32_t u = RandomIntInRange(0, 2);
    const int32_t v = RandomIntInRange(0, 3);
    // v is looked at first, so u = 0 with v = 0 still gives level 3. Of the twelve pairs, three
    // give level 3, three level 2 and six level 1.
    fillWith<Skeleton>(room, v == 0 ? 3 : u == 0 ? 2 : 1);
}

void placePack(SecretVariant variant, const RoomData& room) {
    // Draws of 0 to 30 bring bats, 31 to 35 skeletons and 36 to 75 loot; from 76 on the room stays
    // empty.
    const int32_t t = RandomIntInRange(0, 100);
    if (t < 31)
        placeBats(variant, room);
    else if (t <= 35)
        placeSkeletons(room);
    else if (t <= 75)
        PlaceSecretLoot(variant, room);
}

void placeGhost(SecretVariant variant, const RoomData& room) {
    const Ref<Point> c = SecretRoomPoint(room);
    if (!c) return;
    Ref<Enemy> ghost;
    if (variant == SecretVariant::C)
        ghost = New<Poltergeist>()->New(c->x, c->y, 1);
    else if (runState().currentZone == 3)
        ghost = New<Ghast>()->New(c->x, c->y, 1);
    else
        ghost = New<Wraith>()->New(c->x, c->y, runState().currentZone == 5 ? 2 : 1);
    ghost->secretRoomEnemy = true;
}

bool ghostAlreadyOnFloor() {
    const EnemyReferences& references = enemyReferences();
    return static_cast<bool>(references.poltergeist) || static_cast<bool>(references.floorCurseWraith);
}
}  // namespace

// Makes no draws, so the same arguments and run mode give the same recipe. With h = 3, a 3 by 3
// room gets crates, a 5 by 5 room the cross and a 3 by 5 room a chest.
SecretRecipe SecretRecipeOf(SecretVariant variant, const RoomData& room, int32_t h) {
    if (h <= 4)
        return smallRoom(room) ? SecretRecipe::Crates
               : bigRoom(room) ? SecretRecipe::Cross
                               : SecretRecipe::Chest;
    // Gives big rooms of variants B and C a sixth value of h for the cross; variant A stops at
    // five.
    if (h == 5)
        return variant != SecretVariant::A && bigRoom(room) ? SecretRecipe::Cross : SecretRecipe::Chest;
    if (runState().allZonesMode) {
        if (h <= 25) return SecretRecipe::Chest;
        return h <= 45 ? SecretRecipe::TrapRoom : SecretRecipe::Enemies;
    }
    if (h <= 50) return SecretRecipe::Chest;
    if (h <= 60) return SecretRecipe::TrapRoom;
    // The one band that depends on the variant: 61 to 65 means enemies for B and another trap room
    // for A and C.
    if (h <= 65) return variant == SecretVariant::B ? SecretRecipe::Enemies : SecretRecipe::TrapRoom;
    return SecretRecipe::Enemies;
}

Ref<Point> SecretRoomPoint(const RoomData& room) { return GetFreePointInRoomData(room, true); }

void PlaceSecretCoins(int32_t x, int32_t y) {
    // Grows with depth up to 3: 25 coins at depth 1, 35 at depth 2, and 45 from depth 3 on.
    const int32_t amount = 10 * std::min(runState().currentDepth, 3) + 15;
    New<Item>()->New(x, y, u"resource_coin0", false, amount, false);
}

void FillOrdinarySecretRoom(SecretVariant variant, const RoomData& room, int32_t h) {
    switch (SecretRecipeOf(variant, room, h)) {
        case SecretRecipe::Crates:
            PlaceSecretCrates(room);
            break;
        case SecretRecipe::Cross:
            PlaceSecretCross(variant, room);
            break;
        case SecretRecipe::Chest:
            PlaceSecretChest(variant, room);
            break;
        case SecretRecipe::TrapRoom:
            PlaceSecretTrapRoom(variant, room);
            break;
        case SecretRecipe::Enemies:
            PlaceSecretEnemies(variant, room, h);
            break;
    }
}

void PlaceSecretCrates(const RoomData& room) {
    // These are exactly the four inner cells of a 3 by 3 room, so no free-cell search is made.
    for (const auto& [a, b] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}})
        PlaceCrateOrTrapChestAt(room.x + a, room.y + b);
}

void PlaceSecretCross(SecretVariant variant, const RoomData& room) {
    // A limit of 1 leaves trap doors out of the draw and keeps bounce traps and spikes.
    const int32_t hi = variant == SecretVariant::B && zone5Narrow() ? 1 : 2;
    placeCrossTraps(RandomIntInRange(0, hi), room);
    const String prize =
        RandomIntInRange(0, 1) != 0
            ? Item::GetRandomItemInClass(u"", runState().currentLevel + 1, u"chestChance", false, u"", false)
            : Item::GetRandomFood();
    New<Item>()->New(room.x + 2, room.y + 2, prize, false, -1, false);
}

void PlaceSecretChest(SecretVariant variant, const RoomData& room) {
    const Ref<Point> c = SecretRoomPoint(room);
    if (!c) return;
    LevelState& level = levelState();
    // The draw comes before the flag test, so it is used up even after the floor has its crate.
    // The crate takes nothing from the chest budget.
    if (RandomIntInRange(0, 40) == 0 && !level.secretCratePlaced) {
        New<Crate>()->New(c->x, c->y, 2, u"no_item");
        level.secretCratePlaced = true;
        return;
    }
    // One draw in five ends here: it places the secret-room chest, or nothing once the budget is
    // used up.
    if (RandomIntInRange(0, 4) == 0) {
        if (level.chestsRemaining > 0) spendChestOn(*c);
        return;
    }
    // Drawn ahead of the budget test, so a room without a chest left still uses this number.
    const bool mimic = RandomIntInRange(0, 99) <= mimicLimit(runState().currentLevel);
    if (level.chestsRemaining < 1) return;
    if (mimic)
        New<TrapChest>()->New(c->x, c->y, mimicLevel(variant))->secretRoomEnemy = variant != SecretVariant::B;
    else
        New<Chest>()->New(c->x, c->y, u"no_item", false, false, true, 0);
    // A mimic costs the budget as much as a real chest.
    --level.chestsRemaining;
}

void PlaceSecretTrapRoom(SecretVariant variant, const RoomData& room) {
    const bool across = RandomIntInRange(0, 1) != 0;
    const int32_t far = room.w - 1;
    const int32_t low = room.h - 1;
    // The two bounce traps take diagonally opposite inner corners: in a 5 by 4 room, across gives
    // (4, 1) and (1, 3), otherwise (1, 1) and (4, 3).
    const std::array<Point, 2> corners = across ? std::array<Point, 2>{Point(far, 1), Point(1, low)}
                                                : std::array<Point, 2>{Point(1, 1), Point(far, low)};
    for (const Point& corner : corners) {
        const Ref<BounceTrap> trap =
            New<BounceTrap>()->New(room.x + corner.x, room.y + corner.y, kBounceFree);
        if (variant == SecretVariant::B) trap->replaceable = false;
    }
    // The two corners are taken off the count, so a 5 by 4 room gets up to 12 - 2 = 10 more traps.
    for (int32_t i = cellsOf(room) - 2; i > 0; --i)
        if (const Ref<Point> c = SecretRoomPoint(room)) placeTrapRoomTrap(variant, *c);
}

void PlaceSecretEnemies(SecretVariant variant, const RoomData& room, int32_t h) {
    const int32_t floor = runState().currentLevel;
    // Variant A leaves the room empty above 95 and gives loot from 81 to 95. Lower values give
    // loot up to floor 2 and a single wight on later floors.
    if (variant == SecretVariant::A) {
        if (h > 95) return;
        if (h > 80 || floor <= 2) {
            PlaceSecretLoot(variant, room);
        } else if (const Ref<Point> c = SecretRoomPoint(room)) {
            New<Wight>()->New(c->x, c->y, 1)->secretRoomEnemy = true;
        }
        return;
    }
    // A ghost needs h of 80 or less, a floor other than 1 or 2, and neither a poltergeist nor a
    // floor-curse wraith on record; all other cases go to the pack.
    if (h > 80 || floor == 1 || floor == 2 || ghostAlreadyOnFloor())
        placePack(variant, room);
    else
        placeGhost(variant, room);
}

void PlaceSecretLoot(SecretVariant variant, const RoomData& room) {
    const Ref<Point> c = SecretRoomPoint(room);
    if (!c) return;
    const int32_t r = RandomIntInRange(0, 100);
    // For A, draws of 0 to 44 give bomb_3 and 45 to 79 bomb; for the others the split lies at 35.
    // From 80 on, or with the run flag set, the cell gets coins.
    const int32_t bomb3Below = variant == SecretVariant::A ? 45 : 35;
    if ((runState().runFlags & kCoinsForBombsFlag) != 0 || r >= 80)
        PlaceSecretCoins(c->x, c->y);
    else
        New<Item>()->New(c->x, c->y, r < bomb3Below ? u"bomb_3" : u"bomb", false, -1, false);
}

}  // namespace ossar
