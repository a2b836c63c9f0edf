/*
 * Runs items on a floor from placement to removal. New copies an item's record into the entity,
 * merges coin amounts and appends the item to the shared level list, which the lookup, movement
 * and removal functions search. Die takes the item off that list, while ClaimAllCoins just marks
 * piles and leaves them listed. The origin fields let lookups pass over a dropped item while a
 * player still stands where it fell.
 */
#include "levellib/items/Item.h"

#include "levellib/enemies/Leprechaun.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Bomb.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemRecord.h"
#include "levellib/items/ItemRolls.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
constexpr std::u16string_view kGoldenLute = u"weapon_golden_lute";
constexpr int32_t kLeprechaunMoves = 8;

bool restingOnOrigin(const Item& item) { return item.originX == item.x && item.originY == item.y; }

bool isLive(const Item& item) { return !item.markedToDie && !item.deleted; }
}  // namespace

Ref<Item> Item::New(int32_t atX, int32_t atY, std::u16string_view itemName, bool dropped,
                    int32_t dataArgument, bool keep) {
    Entity::New();
    name = String(itemName);
    const ItemRecord* record = &GetItemRecord(name);
    // Name and record are replaced together, so the fields copied below match the fallback item.
    if (!record->valid) {
        name = u"food_1";
        record = &GetItemRecord(name);
    }
    data = dataArgument == -1 ? record->data : dataArgument;
    quantity = record->quantity;
    hideQuantity = record->hideQuantity;
    diamondCost = record->diamondCost;
    diamondDealable = record->diamondDealable;
    coinCost = record->coinCost;
    quantityYOff = record->quantityYOff;
    x = atX;
    y = atY;
    keepOnPickup = keep;
    if (dropped) {
        originX = atX;
        originY = atY;
        hasOrigin = true;
    }
    itemData = record->display;
    spriteXOffset = static_cast<float>(itemData->xOff);
    spriteYOffset = static_cast<float>(itemData->yOff);
    frames2 = itemData->frames2;
    // Coins take this branch first, so a coin gets no bouncer here even if its display data asks
    // for one.
    if (record->isCoin) {
        // The absorbed piles stay listed with their own amounts; removing them is the game's.
        for (const Ref<Item>& other : GetItemsAt(x, y, this)) {
            if (!other->HasFlag(u"isCoin")) continue;
            // Added as unsigned so that overflow wraps instead of being undefined. A pile of 10
            // placed on piles of 30 and 5 ends at 45, and the name follows the growing amount.
            data = static_cast<int32_t>(static_cast<uint32_t>(data) + static_cast<uint32_t>(other->data));
            name = CoinItemName(data);
        }
    } else if (name == kGoldenLute || itemData->bouncer) {
        bouncer = ossar::New<Bouncer>();
        bouncer->New(-2.5f, 0.0f, 1.5f, 40);
    }
    // A coin pile may have taken another coin's name above.
    if (GetItemRecord(name).isTorch || name == kGoldenLute) {
        // The data value sets the light radius: data 2 gives 2.5.
        const float radius = static_cast<float>(data + 0.5);
        brightness = 1.0f;
        MakeLightSource(radius, radius, 0.0f);
    }
    // Counted under the final name, which may be the fallback item or another coin's name.
    IncrementRunCount(name);
    Ref<Item> me = self<Item>();
    itemLists().levelItems.Add(me);
    return me;
}

void Item::Die() {
    // Taken off the list even if already deleted; the guard below just skips the entity's own
    // death in that case.
    itemLists().levelItems.RemoveAll(this);
    if (!deleted) DieAsEntity();
}

void Item::Update() {
    bool originTaken = false;
    for (const Ref<MobileEntity>& player : gameStatics().players) {
        if (player && !player->outOfPlay && player->x == originX && player->y == originY) originTaken = true;
    }
    // Once cleared, the origin is not restored here, so a player who steps back onto the tile
    // finds the item available.
    if (!originTaken) {
        originX = kNoOrigin;
        originY = kNoOrigin;
    }
    Entity::Update();
}

void Item::Move() {
    const bool coin = HasFlag(u"isCoin");
    if (coin && data > 49 && runState().currentLevel <= 3 && !Level::IsSolidEntityAt(x, y, false)) {
        // Counts qualifying moves in a row: from 8, the eighth call reaches 0 and the pile dies. A
        // move that fails the condition resets the count below.
        if (--leprechaunTimer <= 0) {
            ossar::New<Leprechaun>()->New();
            Die();
        }
        return;
    }
    leprechaunTimer = kLeprechaunMoves;
}

void Item::RemoveNearbyChoiceItems(const Item& taken) {
    if (taken.x < 150 && taken.y < 150 && playerQueries().AnyPlayerHasItem(u"ring_shadows")) return;
    // Compared by address, so the taken item stays even if it is a choice item itself. An item
    // exactly 5 away also stays. The loop searches afresh after each death because Die changes the
    // list.
    const auto nearby = [&](const Item& item) {
        return &item != &taken && item.choiceItem && GetDistance(item.x, item.y, taken.x, taken.y) < 5.0f;
    };
    while (Ref<Item> item = itemLists().levelItems.FindFirst(nearby)) item->Die();
}

void Item::MoveAllItems() {
    itemLists().levelItems.ForEach([](const Ref<Item>& item) {
        if (!dynamic_cast<Bomb*>(item.get())) item->Move();
    });
}

std::vector<Ref<Item>> Item::GetItemsAt(int32_t atX, int32_t atY, const Item* except) {
    std::vector<Ref<Item>> found;
    for (const Ref<Item>& item : itemLists().levelItems.ToArray()) {
        if (item->x == atX && item->y == atY && item.get() != except && isLive(*item) && item->pickable &&
            !restingOnOrigin(*item))
            found.push_back(item);
    }
    return found;
}

Ref<Item> Item::GetItemAt(int32_t atX, int32_t atY, const Item* except) {
    const ObjectList<Item>& items = itemLists().levelItems;
    // A coin wins over other items wherever it stands in the list; the except, pickable and origin
    // tests apply to the second search.
    if (Ref<Item> coin =
            items.FindFirst([&](const Item& i) { return i.x == atX && i.y == atY && i.HasFlag(u"isCoin"); }))
        return coin;
    return items.FindFirst([&](const Item& i) {
        return i.x == atX && i.y == atY && &i != except && i.pickable && !restingOnOrigin(i);
    });
}

int32_t Item::ClaimAllCoins() {
    // Unsigned, so a very large total wraps rather than overflowing a signed integer.
    uint32_t sum = 0;
    for (const Ref<Item>& item : itemLists().levelItems.ToArray()) {
        // Piles marked by an earlier call are not live, so they are not counted twice.
        if (!isLive(*item) || !item->pickable || !item->HasFlag(u"isCoin")) continue;
        item->markedToDie = true;
        sum += static_cast<uint32_t>(item->data);
    }
    return static_cast<int32_t>(sum);
}

}  // namespace ossar
