/*
 * Furnishes a shop room, carves a small medic's room with one good for sale, and places a ghost on
 * one chosen floor. PlaceShopItemsAt settles the monstrous look and the keeper first, then picks
 * the ordinary or the locked furnisher, and finishes with two passes over the tiles of the whole
 * floor. The helpers share the run state: its flags thin out the goods, a dead shopkeeper empties
 * the slots, and a locked shop marks the run so that later shops are ordinary. Random draws are
 * interleaved with these steps, so moving one changes what the later draws decide.
 */
#include "levellib/population/Shops.h"

#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Medic.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/ShopkeeperGhost.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/items/SaleChest.h"
#include "levellib/items/SaleItem.h"
#include "levellib/items/ShopItemChoice.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// With this bit set, a shop gets neither keeper nor goods, though its doors and walls are still
// made.
constexpr int32_t kNoGoods = 0x8000;
// A mask of five bits (0x80, 0x40, 0x10, 0x04, 0x02); one of them is enough to leave the middle
// slot empty.
constexpr int32_t kNoMiddleGood = 0xD6;
// One number serves two triggers: the hit trigger of a door and the destroy trigger of a shop
// wall.
constexpr int32_t kDoorTrigger = 3;

// The three slots of a shop whose corner is (x, y).
struct Slots {
    int32_t x;
    int32_t y;
    // A corner of (10, 20) puts the goods at (12, 25), (13, 25) and (14, 25), and the keeper at
    // (13, 23), two rows above the middle good.
    int32_t left() const { return x + 2; }
    int32_t middle() const { return x + 3; }
    int32_t right() const { return x + 4; }
    int32_t row() const { return y + 5; }
};

// True when at least one of the given bits is set, not when all are: run flags 0x10 already
// satisfy the mask 0xD6.
bool hasFlags(int32_t flags) { return (runState().runFlags & flags) != 0; }

// Sold means on offer here, not already bought.
bool middleGoodSold() { return !hasFlags(kNoMiddleGood); }

// The left good is a golden key on three floors, until the game has met that floor's NPC.
bool sellsGoldenKey() {
    const RunState& run = runState();
    if (run.allZonesMode || run.dancePadMode || run.levelModeFlag) return false;
    if (run.currentZone == 1 && run.currentLevel == 1) return !GameData::GetNpcFlag(u"beastmaster");
    if (run.currentZone == 1 && run.currentLevel == 3) return !GameData::GetNpcFlag(u"bossmaster");
    if (run.currentZone == 2 && run.currentLevel == 2) return !GameData::GetNpcFlag(u"weaponmaster");
    return false;
}

// Looks at the floor number alone, because sellsGoldenKey has already ruled out the other zones.
// Call it only after that function returned true; the default case stands for floor 3 of zone 1.
const char16_t* goldenKeyName() {
    switch (runState().currentLevel) {
        case 1:
            return u"misc_golden_key";
        case 2:
            return u"misc_golden_key3";
        default:
            return u"misc_golden_key2";
    }
}

Ref<Entity> saleItem(int32_t x, int32_t y, const String& name) {
    return New<SaleItem>()->New(x, y, name, false, -1.0f, nullptr);
}

Ref<Entity> saleChest(int32_t x, int32_t y, int32_t colour) {
    return New<SaleChest>()->New(x, y, u"no_item", false, false, false, colour);
}

Ref<Entity> shopGood(int32_t x, int32_t y) {
    return saleItem(x, y, ChooseShopItem(runState().currentLevel, u"shopChance"));
}

// A locked-shop good at half price; a hoard of gold is taken away at once.
void halfPriceGood(int32_t x, int32_t y) {
    const String name = ChooseShopItem(runState().currentLevel, u"lockedShopChance");
    Ref<SaleItem> good = New<SaleItem>()->New(x, y, name, false, -1.0f, nullptr);
    good->SetPriceFactor(0.5f);
    // The name is not chosen again, so the slot stays empty.
    if (name == u"resource_hoard_gold") good->Die();
}

// The caller's rectangle is copied. Without one, a rectangle of zero width and height stands for
// the single recorded door cell.
Ref<Rect> doorRect(const Rect* doors) {
    if (doors) return doors->Copy();
    const LevelState& level = levelState();
    return New<Rect>(level.shopDoorX, level.shopDoorY, 0, 0);
}

void makeDoor(const Point& p, int32_t type) {
    New<Tile>()->New(p.x, p.y, type, -1)->hitTrigger = kDoorTrigger;
}

void placeShopkeeper(const Slots& at, bool monstrous) {
    // A missing keeper does not cancel the monstrous look, which markShopWalls applies regardless.
    if (hasFlags(kNoGoods) || runState().shopkeeperDead) return;
    New<Shopkeeper>()->New(at.x + 3, at.y + 3, monstrous ? 5 : 1, false);
}

// A good of a shop whose keeper is dead goes at once.
void offer(const Ref<Entity>& good) {
    // The good is chosen and created before this test, so the item choice is made whether or not
    // the keeper lives.
    if (runState().shopkeeperDead) good->Die();
}

void furnishOrdinaryShop(const Slots& at, const Rect& doors, bool keyGood) {
    const RunState& run = runState();
    // The draw is made in all-zones mode only, where one shop in nine (0 out of 0..8) gets a metal
    // door. That door takes one random cell and the remaining door cells are left as they are,
    // while the other branch puts a door on each cell.
    if (run.allZonesMode && RandomIntInRange(0, 8) == 0) {
        makeDoor(*doors.RandomPoint(), kTileMetalDoor);
    } else {
        const StackEx2 cells = doors.GetAllPoints();
        for (const Ref<Point>& cell : cells) makeDoor(*cell, kTileDoor);
    }
    // Slots count from 1 and 0 means no chest. One shop in four has a chest, spread evenly over
    // three slots, so a given slot is chosen in one shop of twelve.
    int32_t chestSlot = RandomIntInRange(0, 3) == 0 ? RandomIntInRange(1, 3) : 0;
    // Drawn even when there is no chest, and before the early return, so that neither case shifts
    // the draws that follow.
    const int32_t colour = RandomIntInRange(1, 3);
    if (hasFlags(kNoGoods)) return;
    if (run.levelCode57Mode) chestSlot = 0;
    // The key takes the left slot outright: a chest drawn for slot 1 is dropped, not moved to
    // another slot.
    if (keyGood) {
        offer(saleItem(at.left(), at.row(), goldenKeyName()));
    } else {
        offer(chestSlot == 1 ? saleChest(at.left(), at.row(), colour) : shopGood(at.left(), at.row()));
    }
    if (middleGoodSold())
        offer(chestSlot == 2 ? saleChest(at.middle(), at.row(), colour) : shopGood(at.middle(), at.row()));
    offer(chestSlot == 3 ? saleChest(at.right(), at.row(), colour) : shopGood(at.right(), at.row()));
}

void furnishLockedShop(const Slots& at, const Rect& doors, bool keyGood) {
    RunState& run = runState();
    // One random cell of the door range becomes the cracked wall that serves as the way in; no
    // door tile is made.
    const Ref<Point> entrance = doors.RandomPoint();
    New<Tile>()->New(entrance->x, entrance->y, kTileCrackedShopWall, -1);
    // Raised before the goods are considered, so a shop without goods also asks for its bomb.
    levelState().lockedShopBombPending = true;
    if (!hasFlags(kNoGoods)) {
        if (keyGood) {
            // The key keeps its full price, unlike the goods around it.
            saleItem(at.left(), at.row(), goldenKeyName());
        } else {
            halfPriceGood(at.left(), at.row());
        }
        if (middleGoodSold()) halfPriceGood(at.middle(), at.row());
        halfPriceGood(at.right(), at.row());
        if (run.shopkeeperDead) {
            constexpr std::u16string_view removing =
                u"PlaceShopItemsAt: REMOVING items since shopkeeper is dead.";
            (void)removing;
            // The goods are already on the floor here, so they are found again by cell. The null
            // test covers a slot left empty, such as an unsold middle one or a hoard of gold that
            // was removed.
            for (int32_t slotX : {at.left(), at.middle(), at.right()})
                if (const Ref<Item> item = Item::GetItemAt(slotX, at.row(), nullptr)) item->Die();
        }
    }
    // PlaceShopItemsAt reads this before it allows a locked shop, which limits the run to one.
    run.altShopPlaced = true;
}

// Every shop wall of the floor gets its destroy trigger, and the dark images in a monstrous shop.
void markShopWalls(bool monstrous) {
    levelState().tileMap.ForEachInPlace([monstrous](Tile& tile) {
        // Must run after the furnishers, since the cracked entrance of a locked shop is laid there
        // and needs the trigger too.
        if (tile.type != kTileCrackedShopWall && tile.type != kTileShopWall) return;
        tile.destroyTrigger = kDoorTrigger;
        if (monstrous) tile.SetShopWallImage();
    });
}

// From depth 3, two shops in five hide a wall mimic in a shop wall away from the doors.
void placeWallMimic(bool monstrous) {
    if (runState().currentDepth < 3 || monstrous) return;
    if (RandomIntInRange(1, 5) > 2) return;
    std::vector<Point> walls;
    levelState().tileMap.ForEachInPlace([&walls](const Tile& tile) {
        if (tile.type == kTileShopWall && !IsNextToDoor(tile.x, tile.y)) walls.emplace_back(tile.x, tile.y);
    });
    // With no suitable wall the upper bound is -1, which is why a negative index is tested before
    // the list is read.
    const int32_t i = RandomIntInRange(0, static_cast<int32_t>(walls.size()) - 1);
    if (i < 0) return;
    const Point cell = walls[static_cast<size_t>(i)];
    // The mimic is an entity and not a tile, so the wall it replaces becomes floor beneath it.
    Level::SetTileAt(cell.x, cell.y, kTileFloor, -1);
    New<FakeWall>()->New(cell.x, cell.y, 2);
}
}  // namespace

void PlaceShopItemsAt(int32_t x, int32_t y, const Rect* doors) {
    const RunState& run = runState();
    const Slots at{x, y};
    // One shop in 161, as 0..160 has 161 values. On depth 1 outside all-zones mode the draw is
    // skipped altogether.
    const bool monstrous = (run.allZonesMode || run.currentDepth > 1) && RandomIntInRange(0, 160) == 0;
    placeShopkeeper(at, monstrous);
    const bool keyGood = sellsGoldenKey();
    // The draw stands first in the condition so that it is made on every call, even on floor 1 or
    // after the locked shop was placed. Testing the floor first would skip it there and shift the
    // later draws.
    const bool locked = RandomIntInRange(0, 3) == 0 && run.currentLevel >= 2 && !run.altShopPlaced;
    const Ref<Rect> doorCells = doorRect(doors);
    if (locked) {
        furnishLockedShop(at, *doorCells, keyGood);
    } else {
        furnishOrdinaryShop(at, *doorCells, keyGood);
    }
    markShopWalls(monstrous);
    placeWallMimic(monstrous);
}

void PlaceSecondarySpecialShop(bool free, bool wide) {
    constexpr std::u16string_view line = u"Placing Secondary Special Shop";
    (void)line;
    // The food shop asks for the width of 8, which matches its own room; the blood and glass shops
    // take 6.
    CreateRoomAt(-200, -207, wide ? 8 : 6, 8, 10, kTileDirtWall, 0, true);
    if (Tile* torch = Level::GetTileAt(-197, -207)) torch->AddTorch();
    const Ref<Medic> medic = New<Medic>()->New(-197, -205, 1, false);
    const String name =
        Item::GetRandomItemInClass(u"", runState().currentLevel + 3, u"shopChance", true, u"", false);
    const int32_t cost = Item::GetCoinCost(name);
    // The price is a tenth of the coin cost, divided as whole numbers before the cast: 57 coins
    // become 5, and a cost below 10 becomes 0.
    New<SaleItem>()->New(-197, -203, name, free, free ? 0.0f : static_cast<float>(cost / 10), medic);
    constexpr std::u16string_view done = u"Done Placing Secondary Special Shop";
    (void)done;
}

void PlaceShopkeeperGhostAt(int32_t x, int32_t y) {
    const RunState& run = runState();
    // Both numbers must match: with ghost floor 2 and ghost depth 3, floor 2 of depth 1 gets no
    // ghost.
    if (run.currentLevel != run.ghostFloor || run.currentDepth != run.ghostDepth) return;
    New<ShopkeeperGhost>()->New(x, y, 1);
}

}  // namespace ossar
