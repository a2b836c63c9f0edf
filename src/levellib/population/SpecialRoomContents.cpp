// What each special room holds: its NPC, its goods or prizes, and the step triggers of its floor.
#include <array>
#include <vector>

#include "levellib/enemies/Conjurer.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Pawnbroker.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/enemies/Transmogrifier.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/SaleItem.h"
#include "levellib/map/Level.h"
#include "levellib/population/Shops.h"
#include "levellib/population/Shrine.h"
#include "levellib/population/ShrineKinds.h"
#include "levellib/population/SpecialRooms.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// The row of the goods in both the blood shop and the glass shop.
constexpr int32_t kGoodsRow = -196;
constexpr size_t kGlassGoods = 3;

bool oneInTen() { return RandomIntInRange(0, 9) == 0; }

// Under these flags both shops leave out the middle good at x -197.
bool fewerGoods() { return AnyRunFlag0xD6(runState().runFlags); }

// One row of the table serves three rooms: the cell and the image are shared, and the room picks
// its trigger by column. The head slot, for example, gets trigger 11 for the transmogrifier but 38
// for the conjurer.
struct Slot {
    Point cell;
    const char16_t* image;
    std::array<int32_t, 3> triggers;  // transmogrifier, conjurer, pawnbroker
};

// The body and feet slots share a cell, which ends with the feet trigger.
const std::array<Slot, 7> kSlots{{
    {Point(-198, -197), u"level/tile_transmogrify_head.png", {11, 38, 45}},
    {Point(-198, -196), u"level/tile_transmogrify_body.png", {12, 39, 46}},
    {Point(-198, -196), u"level/tile_transmogrify_feet.png", {13, 40, 47}},
    {Point(-198, -195), u"level/tile_transmogrify_torch.png", {14, 41, 48}},
    {Point(-196, -195), u"level/tile_transmogrify_weapon.png", {15, 42, 49}},
    {Point(-196, -196), u"level/tile_transmogrify_shovel.png", {17, 44, 51}},
    {Point(-196, -197), u"level/tile_transmogrify_ring.png", {16, 43, 50}},
}};

void setSlotTiles(size_t column) {
    // The order of the rows matters where two share a cell: in column 0 the cell (-198, -196) is
    // first given 12 and then 13, while both images are added.
    for (const Slot& slot : kSlots) {
        Tile* tile = Level::GetTileAt(slot.cell.x, slot.cell.y);
        if (!tile) continue;
        tile->AddFloorOverlayImage(slot.image);
        tile->SetStepTrigger(slot.triggers[column]);
    }
}

void fillArena() {
    // Pairs of x and item category, one prize for each. The loop for the step triggers reads the
    // same table, so a prize that is moved takes its trigger along.
    static constexpr std::array<std::pair<int32_t, int32_t>, 3> kPrizes{{{-198, 1}, {-197, 3}, {-196, 2}}};
    // The prizes are drawn two levels above the floor: floor 3 asks for level 5.
    const int32_t level = runState().currentLevel + 2;
    for (const auto& [x, category] : kPrizes) {
        const String name = Item::GetRandomItem(u"", level, u"chestChance", category, false, u"", false);
        New<Item>()->New(x, -197, name, false, -1, false)->choiceItem = true;
    }
    for (const auto& prize : kPrizes)
        if (Tile* tile = Level::GetTileAt(prize.first, -197)) tile->SetStepTrigger(18);
}

void offerBloodGood(int32_t x, std::u16string_view requiredFlag) {
    const String name =
        Item::GetRandomItemInClass(requiredFlag, runState().currentLevel + 2, u"anyChest", true, u"", false);
    // When no real item is found the cell stays empty. The argument true makes the good free, as
    // in PlaceSecondarySpecialShop.
    if (Item::IsRealItem(name)) New<SaleItem>()->New(x, kGoodsRow, name, true, -1.0f, nullptr);
}

void fillBloodShop() {
    New<Shopkeeper>()->New(-197, -198, 2, false);
    // With fewer goods the left slot also loses its "isGold" requirement. A daily run drops that
    // requirement too, but keeps the middle good.
    if (fewerGoods()) {
        offerBloodGood(-198, u"");
    } else {
        offerBloodGood(-198, runState().dailyMode ? u"" : u"isGold");
        offerBloodGood(-197, u"");
    }
    offerBloodGood(-196, u"");
    // The second shop is free here, in keeping with the goods of this room; the glass and food
    // shops ask a price in theirs.
    if (oneInTen()) PlaceSecondarySpecialShop(true, false);
}

// Returns exactly three names: at most two of the fixed candidates, then random glass weapons for
// the rest. Candidates with no run count yet come before those that have one.
std::vector<String> glassGoods() {
    static constexpr std::array<const char16_t*, 4> kCandidates{u"armor_glass", u"shovel_glass",
                                                                u"torch_glass", u"feet_glass_slippers"};
    std::vector<String> unseen;
    std::vector<String> seen;
    for (const char16_t* name : kCandidates) {
        if (!Item::IsItemAllowed(*Item::GetItemNode(name))) continue;
        (Item::HasRunCountAtLeast(name, 1) ? seen : unseen).emplace_back(name);
    }
    // If the torch is new and the armor and shovel have been counted, the list becomes torch,
    // armor, shovel and is cut to torch and armor; one weapon then completes it. With no candidate
    // allowed, all three are random weapons.
    unseen.insert(unseen.end(), seen.begin(), seen.end());
    if (unseen.size() > kGlassGoods - 1) unseen.resize(kGlassGoods - 1);
    // The list holds at most two names here, so at least one weapon is drawn.
    do {
        unseen.push_back(Item::GetRandomItemInClass(u"isGlass", runState().currentLevel, u"anyChest", true,
                                                    u"weapon", false));
    } while (unseen.size() < kGlassGoods);
    return unseen;
}

void fillGlassShop() {
    // The keeper is made before the goods because each good is handed a reference to him.
    const Ref<Shopkeeper> keeper = New<Shopkeeper>()->New(-197, -198, 3, false);
    const std::vector<String> goods = glassGoods();
    // A step of 2 visits x -198 and -196 and skips the middle.
    const int32_t step = fewerGoods() ? 2 : 1;
    size_t next = 0;
    // The index into goods moves with the slots visited and not with x. With a step of 2 the shop
    // offers goods 0 and 1, and the third name is not used. An unreal item leaves its slot empty
    // without shifting the others.
    for (int32_t x = -198; x <= -196; x += step, ++next) {
        if (!Item::IsRealItem(goods[next])) continue;
        New<SaleItem>()->New(x, kGoodsRow, goods[next], false, -1.0f, keeper)->SetPriceFactor(0.5f);
    }
    if (oneInTen()) PlaceSecondarySpecialShop(false, false);
}

void fillFoodShop() {
    const Ref<Shopkeeper> keeper = New<Shopkeeper>()->New(-196, -197, 4, false);
    New<SaleItem>()->New(-197, -195, Item::GetRandomFood(), false, -1.0f, keeper);
    New<SaleItem>()->New(-195, -195, HeartContainerFor(RandomIntInRange(0, 100)), false, -1.0f, keeper);
    if (oneInTen()) PlaceSecondarySpecialShop(false, true);
}

void fillShrinerRoom() {
    const Ref<Shriner> shriner = New<Shriner>()->New(-197, -197, 1, false);
    // Kept in the shared references, as are the transmogrifier, the conjurer and the pawnbroker,
    // so that other code can reach this one NPC.
    enemyReferences().shriner = shriner;
    // Each pick excludes the earlier ones by hand, because the shrines made below do not mark
    // their kinds as used and the run state could not tell them apart. The fallback to glass is
    // the one way to get a repeat.
    const int32_t k1 = PickShrineKind(true, -1, -2);
    const int32_t k2 = PickShrineKind(true, k1, -2);
    const int32_t k3 = PickShrineKind(true, k1, k2);
    // The last two arguments make the shrine a good for sale and leave its kind unused, so that
    // being on display does not bar the kind from later floors.
    shriner->shrineA = New<Shrine>()->New(-198, -195, k1, nullptr, true, true);
    shriner->shrineB = New<Shrine>()->New(-197, -195, k2, nullptr, true, true);
    shriner->shrineC = New<Shrine>()->New(-196, -195, k3, nullptr, true, true);
}
}  // namespace

// Expects r in 0..100. The limits are inclusive and must be tested in rising order: of the 101
// values, 21 give the first container, 5 the second, 25 the third and 50 the last. So 25 still
// gives misc_heart_container2 and 26 gives misc_heart_container_empty2.
const char16_t* HeartContainerFor(int32_t r) {
    if (r <= 20) return u"misc_heart_container";
    if (r <= 25) return u"misc_heart_container2";
    if (r <= 50) return u"misc_heart_container_empty2";
    return u"misc_heart_container_empty";
}

// Requires the room to be carved already, since it looks up floor tiles to hang images, triggers
// and a label on; a cell without a tile is skipped. An unknown kind leaves the room empty.
void FillSpecialRoom(int32_t kind) {
    EnemyReferences& references = enemyReferences();
    switch (kind) {
        case kSpecialTransmogrifier:
            references.transmogrifier = New<Transmogrifier>()->New(-197, -196, 1, false);
            // The number is the column of triggers in kSlots: 0 here, 1 for the conjurer and 2 for
            // the pawnbroker.
            setSlotTiles(0);
            break;
        case kSpecialArena:
            fillArena();
            break;
        case kSpecialBloodShop:
            fillBloodShop();
            break;
        case kSpecialGlassShop:
            fillGlassShop();
            break;
        case kSpecialFoodShop:
            fillFoodShop();
            break;
        case kSpecialConjurer:
            references.conjurer = New<Conjurer>()->New(-198, -199, 1, false);
            setSlotTiles(1);
            break;
        case kSpecialShriner:
            fillShrinerRoom();
            break;
        case kSpecialPawnbroker:
            references.pawnbroker = New<Pawnbroker>()->New(-197, -199, 1, false);
            setSlotTiles(2);
            if (Tile* tile = Level::GetTileAt(-197, -198))
                tile->AddTextLabel(u"|124|SELL ONE OF YOUR ITEMS?|", 0, 0, 0.0f, false, false);
            break;
        default:
            break;
    }
}

}  // namespace ossar
